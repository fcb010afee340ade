/*
 * Finds where a segment first enters a box or a sphere, each in closed form. Both functions write
 * `fraction` and `normal` only on a hit, so after a false return the caller's values still stand.
 */
#include "RayShapes.h"

#include <cmath>

namespace sl::bt {

bool rayHitsBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                btScalar& fraction, btVector3& normal) {
    const btVector3 p = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - p;
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0; // the entry face's outward direction along `axis`: -1 or +1
    for (int i = 0; i < 3; ++i) {
        if (d[i] == btScalar(0)) {
            if (std::abs(p[i]) > half[i])
                return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar t0 = (-half[i] - p[i]) * inv, t1 = (half[i] - p[i]) * inv;
        if (t0 > t1)
            std::swap(t0, t1);
        // The slab entered last is the face that is hit; on a tie the lower axis keeps it. With
        // half = 1, p.x = -3 and d.x = 4, t0 is 0.5 and side is -1.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = d[i] > 0 ? btScalar(-1) : btScalar(1);
        }
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    // axis < 0: the segment has no length, or it lies inside every slab (starts inside).
    if (axis < 0 || enter < btScalar(0) || enter > btScalar(1))
        return false;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
}

bool rayHitsSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                   btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from, m = from - centre;
    const btScalar a = d.dot(d), b = d.dot(m), k = m.dot(m) - radius * radius;
    // Past this test both roots are non-negative, so the smaller is the entry. A unit sphere 3 m
    // ahead with d = 4 m gives a = 16, b = -12, k = 8, disc = 16, t = 0.5.
    if (a == btScalar(0) || k < btScalar(0) || b >= btScalar(0))
        return false; // no length, starts inside, or heads away
    const btScalar disc = b * b - a * k;
    if (disc < btScalar(0))
        return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < btScalar(0) || t > btScalar(1))
        return false;
    fraction = t;
    normal = (m + d * t).normalized();
    return true;
}

} // namespace sl::bt

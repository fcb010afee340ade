#pragma once
// Exact segment tests against boxes and spheres (internal to the physics module).
//
// Bullet casts a ray against a convex shape iteratively (GJK), with a tolerance that grows with the shape: against
// a 2 km ground box a quarter of all wheel rays missed outright, and thin long planks were missed too. Boxes and
// spheres make up nearly every level, so their rays are solved in closed form here; other shapes still go
// through Bullet. The closed forms also give the same answer on every processor, where the iteration did not.
//
// A segment runs from `from` (fraction 0) to `to` (fraction 1), in world space (m). A segment that starts inside
// the shape does not hit it: queries look for surfaces ahead, as a wheel looks for the ground below its hub.
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace sl::bt {

// A box of half extents `half` (m, including Bullet's margin) posed by `pose`. On a hit, `fraction` is where
// the segment enters it and `normal` the world normal of the face it enters through.
//
// Slab method, in the box's frame: with p = local start and d = local end - p, each axis i admits
// t in [(-h_i - p_i) / d_i, (h_i - p_i) / d_i] (ordered); the segment is inside the box on the intersection of
// the three intervals, [t_enter, t_exit]. It hits when t_enter <= t_exit and 0 <= t_enter <= 1. An axis with
// d_i = 0 admits every t when |p_i| <= h_i and none otherwise.
bool rayHitsBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                btScalar& fraction, btVector3& normal);

// A sphere of radius `radius` (m) at `centre`. |p + t d - c|^2 = r^2 is a quadratic in t:
// a t^2 + 2 b t + k = 0 with a = d.d, b = d.(p - c), k = |p - c|^2 - r^2; the entry is t = (-b - sqrt(b^2 - a k)) / a.
// It hits when the start is not inside (k >= 0) and 0 <= t <= 1.
bool rayHitsSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                   btScalar& fraction, btVector3& normal);

} // namespace sl::bt

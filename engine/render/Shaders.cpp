#include "Shaders.h"

namespace sl::shaders {

// Normals: for a model matrix M = R·S (rotation, per-axis scale, no shear) the normal matrix (M⁻¹)ᵀ = R·S⁻¹
// equals M·S⁻², and S² is the squared length of M's columns; this saves an inverse per vertex.
const char* const meshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_emissive;  // rgb glow, w = flags (1 unlit, 2 no shadows received)
layout(location = 9) in vec4 i_uv;        // offset.xy, scale.xy
layout(location = 10) in vec4 a_color;    // vertex colour (white when the mesh has none)
#if SL_SKINNED
layout(location = 11) in vec4 a_joints;   // bone indices as floats
layout(location = 12) in vec4 a_weights;
layout(std140) uniform Bones { mat4 u_bones[64]; };
#endif
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform float u_normalOffset;             // metres the shadow lookup moves along the normal
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_emissive;
out vec4 v_lightPos;
#if SL_SKINNED
// Linear blend skinning: the vertex follows the weighted sum of its bones' palette matrices.
mat4 skinMatrix() {
    return a_weights.x * u_bones[int(a_joints.x + 0.5)] + a_weights.y * u_bones[int(a_joints.y + 0.5)] +
           a_weights.z * u_bones[int(a_joints.z + 0.5)] + a_weights.w * u_bones[int(a_joints.w + 0.5)];
}
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
#if SL_SKINNED
    model = model * skinMatrix();
#endif
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m3 = mat3(model);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (a_normal / max(s2, vec3(1e-10))));
    v_worldPos = world.xyz;
    v_normal = n;
    v_uv = a_uv * i_uv.zw + i_uv.xy;
    v_color = i_color * a_color;
    v_emissive = i_emissive;
    v_lightPos = u_lightViewProj * vec4(world.xyz + n * u_normalOffset, 1.0);
    gl_Position = u_viewProj * world;
}
)";

const char* const decalVertex = R"(
layout(location = 0) in vec2 a_corner;    // -1 ... 1 on both axes
layout(location = 3) in vec4 i_centre;    // xyz
layout(location = 4) in vec4 i_axisU;     // half the width, across
layout(location = 5) in vec4 i_axisV;     // half the length, along
layout(location = 6) in vec4 i_normal;
layout(location = 7) in vec4 i_color;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform float u_normalOffset;
uniform vec4 u_uvTransform;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_emissive;
out vec4 v_lightPos;
void main() {
    vec3 world = i_centre.xyz + i_axisU.xyz * a_corner.x + i_axisV.xyz * a_corner.y;
    v_worldPos = world;
    v_normal = i_normal.xyz;
    v_uv = (a_corner * 0.5 + 0.5) * u_uvTransform.zw + u_uvTransform.xy;
    v_color = i_color;
    v_emissive = vec4(0.0);
    v_lightPos = u_lightViewProj * vec4(world + i_normal.xyz * u_normalOffset, 1.0);
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Lighting: hemisphere ambient (ground colour below, sky colour above, blended by the normal's height) plus one
// directional light with Lambert's cosine, the light scaled down in shadow by the shadow strength; then linear
// fog by distance: f = clamp((d − start) / (end − start), 0, 1), colour = mix(colour, fog colour, f).
// Shadows: one comparison tap with hardware filtering (it blends the 2 × 2 nearest texels' results), faded out near
// the map's edge. Software GL pays for every texel fetched, so the variant without a texture (SL_TEXTURED 0) does
// not sample one.
const char* const litFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_emissive;
in vec4 v_lightPos;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform float u_shadowStrength;
uniform int u_shadowsOn;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec3 u_fog;                       // start, end, on (1) or off (0)
layout(location = 0) out vec4 o_color;

float shadowLight() {
    vec3 p = v_lightPos.xyz / v_lightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float s = texture(u_shadowMap, vec3(p.xy, p.z - 0.0008));
    vec2 edge = min(p.xy, vec2(1.0) - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, s, fade);
}

void main() {
#if SL_TEXTURED
    vec4 base = texture(u_texture, v_uv) * v_color;
#else
    vec4 base = v_color;
#endif
    float flags = v_emissive.w;
    bool unlit = mod(flags, 2.0) > 0.5;
    bool noShadow = flags > 1.5;
    vec3 rgb;
    if (unlit) {
        rgb = base.rgb + v_emissive.rgb;
    } else {
        vec3 n = normalize(v_normal);
        float ndl = max(dot(n, u_toLight), 0.0);
        float lit = 1.0;
        if (u_shadowsOn == 1 && !noShadow && ndl > 0.0)
            lit = 1.0 - u_shadowStrength * (1.0 - shadowLight());
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        rgb = base.rgb * (ambient + u_lightColor * (ndl * lit)) + v_emissive.rgb;
    }
    if (u_fog.z > 0.5) {
        float d = distance(v_worldPos, u_cameraPos);
        float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
        rgb = mix(rgb, u_fogColor, f);
    }
    o_color = vec4(rgb, base.a);
}
)";

const char* const depthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
#if SL_SKINNED
layout(location = 11) in vec4 a_joints;
layout(location = 12) in vec4 a_weights;
layout(std140) uniform Bones { mat4 u_bones[64]; };
#endif
uniform mat4 u_lightViewProj;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
#if SL_SKINNED
    model = model * (a_weights.x * u_bones[int(a_joints.x + 0.5)] + a_weights.y * u_bones[int(a_joints.y + 0.5)] +
                     a_weights.z * u_bones[int(a_joints.z + 0.5)] + a_weights.w * u_bones[int(a_joints.w + 0.5)]);
#endif
    gl_Position = u_lightViewProj * (model * vec4(a_position, 1.0));
}
)";

const char* const depthFragment = R"(
void main() {}
)";

const char* const skyVertex = R"(
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = u_invViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = u_invViewProj * vec4(p, -1.0, 1.0);
    v_dir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane
}
)";

// Sky: above the horizon mix(horizon, top, √h) with h the height of the view direction; below it the
// horizon colour turns into the ground colour within a few degrees.
const char* const skyFragment = R"(
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
layout(location = 0) out vec4 o_color;
void main() {
    float h = normalize(v_dir).y;
    vec3 c = h >= 0.0 ? mix(u_horizon, u_top, sqrt(h)) : mix(u_horizon, u_ground, clamp(-h * 12.0, 0.0, 1.0));
    o_color = vec4(c, 1.0);
}
)";

const char* const screenVertex = R"(
layout(location = 0) in vec2 a_pos;       // pixels
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_slot;     // always 0: one texture per draw call
uniform vec2 u_screen;                    // pixels
uniform float u_flipY;                    // 1 when positions count from the top
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
void main() {
    vec2 p = a_pos / u_screen * 2.0 - 1.0;
    if (u_flipY > 0.5)
        p.y = -p.y;
    v_uv = a_uv;
    v_color = a_color;
    v_slot = int(a_slot + 0.5);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Level 0 sampling: screen pictures are drawn near their size. One texture per draw call (see the renderer).
const char* const screenFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_slot;
uniform sampler2D u_tex0;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = textureLod(u_tex0, v_uv, 0.0) * v_color;
}
)";

} // namespace sl::shaders

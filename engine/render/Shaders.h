#pragma once
// Shader bodies, in the common subset of GLSL 3.30 core and GLSL ES 3.00 (GlslDialect adds the first lines).
namespace sl::shaders {
extern const char* const meshVertex;   // instanced meshes, lit
extern const char* const decalVertex;  // instanced ground quads, lit
extern const char* const litFragment;  // shared by meshes and decals
extern const char* const depthVertex;  // shadow map
extern const char* const depthFragment;
extern const char* const skyVertex;    // full-screen triangle
extern const char* const skyFragment;
extern const char* const screenVertex; // 2D quads and triangle lists in pixels
extern const char* const screenFragment;
} // namespace sl::shaders

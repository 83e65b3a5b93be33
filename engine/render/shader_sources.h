#pragma once
// The GLSL ES 3.00 sources of the GLES renderer, one pair per pass.
//   mesh     instanced flat-shaded meshes: one sun with soft shadows, sky and ground ambient
//   depth    the same instances into the shadow map, depth only
//   line     world-space ribbons, unlit
//   overlay  the 2D layer: textured, tinted quads in screen pixels

namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

// Vertex attribute slots shared by the mesh and depth programs.
inline constexpr unsigned kPositionSlot = 0;
inline constexpr unsigned kModelSlot = 1;  // four columns: 1..4
inline constexpr unsigned kColorSlot = 5;

}  // namespace engine::shaders

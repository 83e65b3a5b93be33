/*
 * Holds the GLSL text of four passes as constant strings, each a vertex and a fragment shader that
 * are linked together, so the outputs of the one must match the inputs of the other in name and
 * type. The depth pass fills the shadow map from the light's view, and the mesh pass compares its
 * own light-space depth against that map, averaging nine lookups for a soft edge. Each string
 * begins with its #version line directly after the opening parenthesis, because GLSL ES accepts
 * nothing before it, not even a line break.
 */
#include "engine/render/shader_sources.h"

namespace engine::shaders {

// An attribute holds at most four floats, so the instance's matrix arrives as four columns and is
// put together here. The slots must agree with the constants in the header. The light-space
// position is passed on undivided; the fragment shader divides by w and maps -1..1 to 0..1 for the
// lookup.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_model0;
layout(location = 2) in vec4 a_model1;
layout(location = 3) in vec4 a_model2;
layout(location = 4) in vec4 a_model3;
layout(location = 5) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_world;
out vec3 v_color;
out vec4 v_shadow;
void main() {
  vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_color = a_color.rgb;
  v_shadow = u_lightViewProjection * world;
  gl_Position = u_viewProjection * world;
}
)";

// Normals come from the screen-space derivatives of the world position: one normal per face,
// the flat low-poly look, whatever the object's scale. Colours arrive linear.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision mediump sampler2DShadow;
in vec3 v_world;
in vec3 v_color;
in vec4 v_shadow;
uniform vec3 u_cameraPosition;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform float u_shadowStrength;
uniform vec2 u_shadowStep;
uniform bool u_hasShadows;
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;

float Sunlit(float facing) {
  if (!u_hasShadows) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.0025 * (1.0 - facing);
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowStep, p.z - bias));
  return sum / 9.0;
}

void main() {
  vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
  if (dot(n, u_cameraPosition - v_world) < 0.0) n = -n;
  float facing = max(dot(n, u_toLight), 0.0);
  float sun = facing > 0.0 ? 1.0 - u_shadowStrength * (1.0 - Sunlit(facing)) : 0.0;
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
  vec3 lit = v_color * (ambient + u_lightColor * facing * sun);
  o_color = vec4(pow(lit, vec3(1.0 / 2.2)), 1.0);
}
)";

// Position and matrix sit in the same slots as in the mesh shader, so the same buffers serve both.
// The light transform must also stay the same, or the stored depths would not match those compared
// later.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_model0;
layout(location = 2) in vec4 a_model1;
layout(location = 3) in vec4 a_model2;
layout(location = 4) in vec4 a_model3;
uniform mat4 u_lightViewProjection;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  gl_Position = u_lightViewProjection * model * vec4(a_position, 1.0);
}
)";

// Nothing is written here: the depth comes from the rasterizer, and the pass needs no colour.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Points are already in world space, so there is no model matrix.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The colour goes out as it came, alpha included, without the 1 / 2.2 power that the mesh shader
// applies to its linear result.
const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Textures are uploaded with their top row first, so v (from the bottom) is flipped here. The
// glyph atlas (u_atlasSize > 0) comes as texels from its top-left, and as coverage alone: white
// whose alpha is the texture's one channel.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
uniform float u_atlasSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = u_atlasSize > 0.0 ? a_uv / u_atlasSize : vec2(a_uv.x, 1.0 - a_uv.y);
  v_color = a_color;
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With coverage on, the tint gives the colour and the red channel scales its alpha: a tint alpha
// of 0.8 over a coverage of 0.5 gives 0.4. Otherwise all four channels of texel and tint are
// multiplied.
const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform bool u_coverage;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  o_color = v_color * (u_coverage ? vec4(1.0, 1.0, 1.0, t.r) : t);
}
)";

}  // namespace engine::shaders

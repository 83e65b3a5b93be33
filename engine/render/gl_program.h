#pragma once
// GlProgram: one linked GLSL ES 3.00 program and its uniform locations: the one program type of
// the engine's GL code (the GLES renderer's passes, the inspector's painter).

#include <GLES3/gl3.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// A byte offset into the bound vertex buffer, in the pointer form glVertexAttribPointer takes.
inline const void* BufferOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

class GlProgram {
 public:
  // Compiles and links; throws RenderError with the first line of the driver's log.
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);  // -1 when the program has no such uniform

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint, std::less<>> uniforms_;  // found by name without a copy
};

}  // namespace engine

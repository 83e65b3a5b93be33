/*
 * Compiles and links a vertex and fragment shader pair into one GL program, and looks up uniform
 * locations through a cache. Any failure becomes a RenderError carrying the first line of the
 * driver's log, after the GL objects made so far are deleted. A GL context must be current for all
 * of it, destruction included.
 */
#include "engine/render/gl_program.h"

#include <vector>

#include "engine/render/render_error.h"

namespace engine {
namespace {

// Drivers write several lines; the first error is the one that explains.
std::string FirstLine(std::string log) {
  while (!log.empty() && (log.front() == '\n' || log.front() == ' ')) log.erase(0, 1);
  if (auto end = log.find('\n'); end != std::string::npos) log.resize(end);
  return log.empty() ? "no reason given" : log;
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so the result is a valid empty string even when the driver reports
  // no log.
  std::vector<char> text(std::max(length, 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(std::max(length, 1));
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  // The log belongs to the shader object, so it is read before the object is deleted.
  std::string reason = FirstLine(ShaderLog(shader));
  glDeleteShader(shader);
  const char* kind = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  throw RenderError("the " + name + " " + kind + " shader does not compile: " + reason);
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource,
                     const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the vertex shader has
    // to be released here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Detached, the shader objects (source and compiled form) are freed now rather than kept
  // with the program for the rest of the run.
  glDetachShader(id_, vs);
  glDetachShader(id_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return;
  std::string reason = FirstLine(ProgramLog(id_));
  // Released by hand for the same reason, once its log has been read.
  glDeleteProgram(id_);
  id_ = 0;
  throw RenderError("the " + name + " shaders do not link: " + reason);
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(std::string_view(name));
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  // A name GL does not find is cached too, as -1, a location that glUniform calls silently ignore.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine

#pragma once
// ShadowMap: the depth texture the sun's view is drawn into, read back with hardware depth
// comparison (bilinear, so every tap is already a small blur). Internal to the GLES renderer.

#include <GLES3/gl3.h>

namespace engine {

class ShadowMap {
 public:
  explicit ShadowMap(int size);  // throws RenderError when the framebuffer is incomplete
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int size() const { return size_; }
  // Binds the map as the target and clears it; the caller restores the screen's framebuffer.
  void BeginWrite();
  void Bind(GLenum textureUnit) const;

 private:
  int size_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
};

}  // namespace engine

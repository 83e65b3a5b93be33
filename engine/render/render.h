#pragma once
// Rendering: what the player sees.
//   Camera            a perspective view; screen point -> ray, world -> viewport and screen
//   MeshDrawer        one built-in mesh (MeshData: box, sphere, capsule, cylinder, plane) in a
//                     flat colour, instanced by shape
//   LineRenderer      a world-space ribbon through points; a point may lie at infinity
//   DirectionalLight  the sun: direction, colour, sky and ground ambient, soft shadows
//   Canvas2D          the 2D layer over the scene: quads, sprites (Texture), text (Font)
//   Renderer          the seam to the GPU, one per World:
//     GlesRenderer      OpenGL ES 3.0 in an SdlWindow, with screenshots to PNG
//     NullRenderer      headless: no GPU, the same screen size, registrations and 2D layout
//   InstallRenderer   picks the backend for a World; RegisterRenderComponents for templates

#include "engine/render/camera.h"
#include "engine/render/canvas_2d.h"
#include "engine/render/directional_light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/render_setup.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

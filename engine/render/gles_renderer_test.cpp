// Drawing through the GPU. These need a display: scripts/smoke runs them under a virtual one,
// and without one they are skipped.

#include "engine/render/gles_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/component_registry.h"
#include "engine/assets/image_data.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/font.h"
#include "engine/render/gl_program.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_drawer.h"
#include "engine/render/render_error.h"
#include "engine/render/render_setup.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test starts from a fresh world with the real renderer installed, a black background, one
// camera, one sun and a pale ground. A test adds its own objects, calls Frame to run one tick and
// read the picture back, then samples it with At for screen points or AtWorld for scene points.
class GlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and the test body does not run, so world_ and camera_ may stay
    // null here.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Log::SetConsole(std::getenv("SR_TEST_LOG") != nullptr);
    WorldOptions o = Stage::SmallWindowOptions();
    world_ = std::make_unique<World>(o);
    // A fatal failure here also keeps the test body from running, so the tests can use the world
    // and the GL context without checking them.
    ASSERT_NO_THROW(InstallRenderer(*world_));
    RegisterRenderComponents(ComponentRegistry::Of(*world_));
    SceneObject* eye = world_->CreateObject("camera");
    eye->transform().SetPosition({0, 12, -8});
    eye->transform().SetEulerAngles({55, 0, 0});
    camera_ = eye->Add<Camera>();
    camera_->isMain = true;
    camera_->backgroundColor = Color(0, 0, 0, 1);
    SceneObject* sun = world_->CreateObject("sun");
    sun->transform().SetEulerAngles({60, 30, 0});
    sun->Add<DirectionalLight>();
    Drawer("ground", "plane", {0, 0, 0}, {30, 1, 30}, Color(0.9f, 0.9f, 0.9f, 1))->castShadows =
        false;
  }

  MeshDrawer* Drawer(const char* name, const char* mesh, Vec3 position, Vec3 scale, Color color) {
    SceneObject* o = world_->CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    auto* d = o->Add<MeshDrawer>();
    d->mesh = mesh;
    d->color = color;
    return d;
  }

  // Draws one frame and reads it back.
  ImageData Frame() {
    // The process id keeps test processes that run at the same time from reading each other's
    // picture.
    fs::path file = fs::temp_directory_path() / ("gles-test-" + std::to_string(getpid()) + ".png");
    // The request comes before the tick because the renderer takes the screenshot at the end of
    // the frame it draws.
    Renderer::Of(*world_).RequestScreenshot(file.string());
    world_->Tick(1.0f / 60);
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(file);
    auto image = ImageData::Decode(bytes);
    return image ? *image : ImageData{};
  }

  // The colour at a screen point (pixels from the bottom-left).
  static Vec3 At(const ImageData& image, Vec2 screen) {
    int x = std::clamp(int(screen.x), 0, image.width - 1);
    // Image rows run from the top and screen points from the bottom, so y is flipped: in a picture
    // 480 high, screen y 20 is row 459. The clamp keeps a point on or past the border inside the
    // pixel data.
    int y = std::clamp(image.height - 1 - int(screen.y), 0, image.height - 1);
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Vec3(p[0], p[1], p[2]);
  }

  // Depth is dropped, so this reads whatever is in front at that pixel. The point passed in has to
  // be on a surface the camera sees.
  Vec3 AtWorld(const ImageData& image, Vec3 world) const {
    return At(image, Vec2(camera_->WorldToScreenPoint(world)));
  }

  std::unique_ptr<World> world_;
  Camera* camera_ = nullptr;
};

TEST_F(GlesTest, DrawsEachShapeWhereTheCameraMathsPutsIt) {
  Drawer("red", "box", {-2, 0.5f, 2}, {1, 1, 1}, Color(0.9f, 0.1f, 0.1f, 1));
  Drawer("blue", "sphere", {2, 0.5f, 2}, {1, 1, 1}, Color(0.1f, 0.2f, 0.9f, 1));
  Drawer("green", "capsule", {0, 1, 5}, {1, 1, 1}, Color(0.1f, 0.8f, 0.2f, 1));
  ImageData image = Frame();
  ASSERT_EQ(image.width, 270);
  ASSERT_EQ(image.height, 480);
  // The samples are the tops of the shapes, which a camera looking down sees: the box and sphere
  // reach 0.5 + 0.5 = 1, the capsule 1 + 1 = 2. The ground sample lies in front of them, at z -2.
  Vec3 red = AtWorld(image, {-2, 1, 2}), blue = AtWorld(image, {2, 1, 2});
  Vec3 green = AtWorld(image, {0, 2, 5}), ground = AtWorld(image, {0, 0, -2});
  EXPECT_TRUE(red.r > 120 && red.g < 60 && red.b < 60) << red.r << " " << red.g << " " << red.b;
  EXPECT_TRUE(blue.b > 120 && blue.r < 80) << blue.r << " " << blue.g << " " << blue.b;
  EXPECT_TRUE(green.g > 120 && green.r < 80) << green.r << " " << green.g << " " << green.b;
  // The darkest channel is tested, so the ground must be bright in all three and not tinted by a
  // neighbour.
  EXPECT_GT(std::min({ground.r, ground.g, ground.b}), 170);
  // The three shapes and the ground from SetUp.
  EXPECT_EQ(Renderer::Of(*world_).lastFrame().instances, 4);
  // Two shadow casting shapes plus the ground: one draw per shape and pass.
  EXPECT_LE(Renderer::Of(*world_).lastFrame().drawCalls, 8);
}

TEST_F(GlesTest, ACasterShadowsTheGroundAwayFromTheSun) {
  MeshDrawer* pillar = Drawer("pillar", "box", {0, 2, 3}, {1, 4, 1}, Color(0.5f, 0.5f, 0.5f, 1));
  Vec3 away = world_->FindObject("sun")->transform().forward();
  // The sun is pitched 60 degrees, so the level part of its direction is cos 60 = 0.5 long and the
  // sample lies 1.5 from the pillar's axis. That is outside the pillar, whose half width is 0.5,
  // and inside its shadow: a top 4 high throws it 4 / tan 60, about 2.3.
  Vec3 shadowed = pillar->transform().position() + Vec3(away.x, 0, away.z) * 3.0f;
  shadowed.y = 0;
  // The mirrored point on the sunward side, equally far from the pillar, so the two samples differ
  // in shadow and not in distance.
  Vec3 open = pillar->transform().position() - Vec3(away.x, 0, away.z) * 3.0f;
  open.y = 0;
  ImageData image = Frame();
  float dark = AtWorld(image, shadowed).r, lit = AtWorld(image, open).r;
  EXPECT_LT(dark, lit - 30) << "shadowed " << dark << ", open " << lit;
}

TEST_F(GlesTest, LinesAndThe2DLayerDrawOverTheScene) {
  SceneObject* o = world_->CreateObject("line");
  auto* line = o->Add<LineRenderer>();
  line->SetPositionCount(2);
  // Raised 0.1 above the ground, so that the depth test does not hide the line behind it.
  line->SetPosition(0, {0, 0.1f, -3});
  line->SetPositionAtInfinity(1, {0, 0, 1});
  line->startWidth = line->endWidth = 0.4f;
  line->color = Color(1, 0, 1, 1);
  // Both canvas calls are made before Frame, whose tick draws them over the finished scene.
  Renderer::Of(*world_).canvas().DrawQuad({0, 0, 40, 40}, Color(0, 1, 0, 1));
  Renderer::Of(*world_).canvas().DrawText("Shield", {0, 400, 270, 80}, 40, Color(1, 1, 0, 1));
  ImageData image = Frame();
  Vec3 magenta = AtWorld(image, {0, 0.1f, 0});
  EXPECT_TRUE(magenta.r > 200 && magenta.b > 200 && magenta.g < 60)
      << magenta.r << " " << magenta.g << " " << magenta.b;
  // The middle of the 40 x 40 quad in the bottom-left corner. The match is exact because the quad
  // is opaque and the 2D layer is not lit.
  EXPECT_EQ(At(image, {20, 20}), Vec3(0, 255, 0));
  int yellow = 0;
  for (int x = 0; x < 270; ++x)
    for (int y = 400; y < 480; ++y) {
      // The scan covers the text's own rectangle, rows 400 to 479, and counts only strongly yellow
      // pixels, so blended glyph edges may fall out.
      Vec3 c = At(image, {float(x), float(y)});
      yellow += c.r > 200 && c.g > 200 && c.b < 80;
    }
  EXPECT_GT(yellow, 200) << "the text's pixels";
  // One quad for the green square and one for each of the six letters of "Shield".
  EXPECT_EQ(Renderer::Of(*world_).lastFrame().quads2D, 7);
}

// Glyphs that do not fit grow the atlas in the middle of a frame; the text laid out before the
// growth keeps its place in it.
TEST_F(GlesTest, TextDrawnBeforeTheGlyphAtlasGrowsShowsInTheSameFrame) {
  Canvas2D& canvas = Renderer::Of(*world_).canvas();
  auto yellowAtTop = [](const ImageData& image) {
    int yellow = 0;
    for (int x = 0; x < 270; ++x)
      for (int y = 400; y < 480; ++y) {
        Vec3 c = At(image, {float(x), float(y)});
        yellow += c.r > 200 && c.g > 200 && c.b < 80;
      }
    return yellow;
  };
  canvas.DrawText("Shield", {0, 400, 270, 80}, 40, Color(1, 1, 0, 1));
  // The baseline: the same text in a frame where nothing else is on the canvas.
  int alone = yellowAtTop(Frame());
  ASSERT_GT(alone, 200);
  int before = canvas.font().atlas().size();
  canvas.DrawText("Shield", {0, 400, 270, 80}, 40, Color(1, 1, 0, 1));
  // Ten sizes from 100 to 136 with three letters each ask for 30 new glyphs, after the yellow text
  // is already laid out. Their rectangle ends at y 300, below the counted rows, and their alpha of
  // 0.01 barely tints the picture.
  for (int size = 100; size < 140; size += 4)  // large glyphs, each size new to the atlas
    canvas.DrawText("MWQ", {0, 0, 270, 300}, float(size), Color(0, 0, 1, 0.01f));
  int grown = yellowAtTop(Frame());
  // Without this check the comparison below could pass with no growth at all.
  EXPECT_GT(canvas.font().atlas().size(), before);
  // The tolerance is a twentieth of the baseline: 1000 yellow pixels alone allow a difference of
  // 50.
  EXPECT_NEAR(grown, alone, alone / 20) << "the first text, sampled after the growth";
}

// Where the renderer is software, the 2x multisampling of settings.json is left out.
TEST_F(GlesTest, ASoftwareRendererDrawsWithoutMultisampling) {
  std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Starting at -1 makes both branches below fail if the query writes nothing.
  GLint samples = -1;
  glGetIntegerv(GL_SAMPLES, &samples);
  // These are the names of Mesa's software rasterizers.
  if (renderer.find("llvmpipe") != std::string::npos ||
      renderer.find("softpipe") != std::string::npos)
    EXPECT_EQ(samples, 0) << renderer;
  else
    EXPECT_GT(samples, 0) << renderer;
}

TEST_F(GlesTest, AShaderThatDoesNotCompileIsOneLineThatSaysWhich) {
  // Only the vertex shader is broken, by an undeclared name; the fragment shader is valid, so the
  // error has to name the vertex stage.
  const char* broken = "#version 300 es\nvoid main() { gl_Position = nope; }\n";
  const char* fragment = "#version 300 es\nprecision mediump float;\nvoid main() {}\n";
  try {
    GlProgram program("test", broken, fragment);
    FAIL() << "compiled";
  } catch (const RenderError& e) {
    std::string what = e.what();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The word "test" in it is the name given to the program.
    EXPECT_EQ(what.rfind("the test vertex shader does not compile: ", 0), 0u) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
}

// The renderer lets the driver's compiler go once its own programs are linked; a program made
// after that still compiles, links and draws.
TEST_F(GlesTest, AProgramMadeAfterTheRendererStartedStillLinksAndDraws) {
  // Vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
  // screen without any vertex buffer.
  const char* vertex =
      "#version 300 es\nvoid main() { gl_Position = vec4(vec2(gl_VertexID % 2, gl_VertexID / 2)"
      " * 4.0 - 1.0, 0.0, 1.0); }\n";
  const char* fragment =
      "#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(0, 1, 1, 1); "
      "}\n";
  std::unique_ptr<GlProgram> program;
  ASSERT_NO_THROW(program = std::make_unique<GlProgram>("late", vertex, fragment));
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  // Depth values already in the framebuffer must not reject the triangle.
  glDisable(GL_DEPTH_TEST);
  program->Use();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  uint8_t pixel[4] = {};
  // Read straight after the draw, with no tick or swap between, so the pixel comes from this
  // program.
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  EXPECT_EQ(Vec3(pixel[0], pixel[1], pixel[2]), Vec3(0, 255, 255));
}

}  // namespace
}  // namespace engine

// Hello, runtime: InstallEngine gives a World every system the engine has, and a headless World
// the backends that need no device.
#include <gtest/gtest.h>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "engine/render/null_renderer.h"
#include "engine/runtime/engine_runtime.h"
#include "engine/tasks/scheduler.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/pointer_router.h"

namespace engine {
namespace {

TEST(RuntimeHello, AHeadlessWorldGetsEverySystemAndTheNullBackends) {
  // Declared before the World, so it is destroyed after it and outlives the World that keeps its
  // data there.
  TempAssets dataDir;
  World world({.assetsDir = Stage::DefaultAssetsDir(), .dataDir = dataDir.dir()});
  EXPECT_EQ(world.System<Scheduler>(), nullptr) << "a bare World has none";
  InstallEngine(world);

  // System only looks a system up, whereas Scheduler::Of would install a missing scheduler on
  // first use and hide a gap in InstallEngine.
  EXPECT_NE(world.System<Resources>(), nullptr);
  EXPECT_NE(world.System<Scheduler>(), nullptr);
  EXPECT_NE(world.System<PhysicsWorld>(), nullptr);
  EXPECT_NE(world.System<PointerRouter>(), nullptr);
  EXPECT_NE(world.System<TweenSystem>(), nullptr);
  // The pointer form of dynamic_cast gives null for an unrelated renderer, so a wrong backend
  // fails the check instead of throwing.
  EXPECT_NE(dynamic_cast<NullRenderer*>(&Renderer::Of(world)), nullptr);
  EXPECT_STREQ(AudioBackend::Of(world).name(), "silent");
  for (const char* type : {"Camera", "MeshDrawer", "RigidBody", "BoxCollider", "Canvas", "Button",
                           "AnimationController", "AudioSource", "ParticleSystem"})
    EXPECT_NE(ComponentRegistry::Of(world).Find(type), nullptr) << type;

  Prefs& prefs = Prefs::Of(world);
  EXPECT_TRUE(prefs.SetInt("Gold", 250));
  // The second argument differs from 250, so a fallback value cannot pass for the stored one.
  EXPECT_EQ(prefs.GetInt("Gold", 0), 250);
}

}  // namespace
}  // namespace engine

#include "engine/runtime/engine_runtime.h"

#include "engine/anim/anim.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_setup.h"
#include "engine/core/allocation_count.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/physics/physics.h"
#include "engine/platform/prefs_folder.h"
#include "engine/platform/vibration.h"
#include "engine/render/particle_setup.h"
#include "engine/render/render_setup.h"
#include "engine/tasks/scheduler.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The program's heaps' work at each frame's end (allocation_count.h).
class HeapUpkeep : public WorldSystem {
 public:
  void FrameEnd(World&) override { RunHeapUpkeep(); }
};

}  // namespace

void InstallEngine(World& world) {
  Resources::Of(world);
  RegisterAnimComponents(ComponentRegistry::Of(world));
  Scheduler::Of(world);
  // Bodies, colliders and joints step in the fixed-step phase.
  PhysicsWorld::Of(world);
  RegisterPhysicsComponents(ComponentRegistry::Of(world));
  // A window with the GLES renderer, or the null renderer when headless.
  InstallRenderer(world);
  RegisterRenderComponents(ComponentRegistry::Of(world));
  RegisterParticleComponents(ComponentRegistry::Of(world));
  // Pointer events are routed in the input phase, tweens advance in their own phase.
  RegisterUiComponents(ComponentRegistry::Of(world));
  UiSystem::Of(world);
  PointerRouter::Of(world);
  TweenSystem::Of(world);
  InstallAudio(world);
  RegisterAudioComponents(ComponentRegistry::Of(world));
  // SDL's rumble with a window, the page's vibration in a browser, a recording one headless.
  InstallVibration(world);
  // prefs.sqlite in the data folder; in memory when there is no folder or it cannot be written.
  PrefsFolder::Install(world);
  world.Install(std::make_unique<HeapUpkeep>());
}

}  // namespace engine

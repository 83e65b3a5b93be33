/*
 * Shows the World's clock and its controls. Widgets edit local copies, and each change is handed
 * to the inspector as a deferred call that captures its values by copy, since the locals are gone
 * once Draw returns.
 */
#include "engine/inspector/time_panel.h"

#include <imgui.h>

#include "engine/core/world.h"
#include "engine/inspector/inspector.h"

namespace engine {

void TimePanel::Draw(Inspector& inspector, World& world) {
  World* w = &world;
  const Time& time = world.time();
  ImGui::Text("frame %ld   time %.2f s   unscaled %.2f s", time.frameCount, time.time,
              time.unscaledTime);
  float scale = time.timeScale;
  if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f"))
    inspector.Defer([w, scale] { w->time().timeScale = scale; });
  ImGui::SameLine();
  if (ImGui::Button("1x")) inspector.Defer([w] { w->time().timeScale = 1; });
  bool held = world.held();
  if (ImGui::Checkbox("pause", &held)) inspector.Defer([w, held] { w->SetHeld(held); });
  ImGui::SameLine();
  // Asks the World, not `held`, which a click has just flipped; BeginDisabled and EndDisabled must
  // see the same answer to stay paired.
  if (!world.held()) ImGui::BeginDisabled();
  if (ImGui::Button("step one frame")) inspector.Defer([w] { w->StepHeld(1); });
  if (!world.held()) ImGui::EndDisabled();
}

}  // namespace engine

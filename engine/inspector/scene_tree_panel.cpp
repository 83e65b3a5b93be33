/*
 * Draws the scenes' hierarchies as an ImGui tree and turns clicks into a selection. Both the
 * drawing and the search for a first object recurse from each scene's roots, parent before
 * children.
 */
#include "engine/inspector/scene_tree_panel.h"

#include <imgui.h>

#include <string>

#include "engine/core/world.h"
#include "engine/inspector/field_edit.h"

namespace engine {
namespace {

// Tests the object itself before its children, so the nearest ancestor wins; null means nothing in
// this subtree has described fields.
SceneObject* FirstDescribedIn(World& world, SceneObject& object) {
  for (auto& c : object.components())
    if (!FieldEdit::FieldsOf(world, *c).empty()) return &object;
  for (auto& child : object.children())
    if (SceneObject* found = FirstDescribedIn(world, *child)) return found;
  return nullptr;
}

}  // namespace

SceneObject* SceneTreePanel::FirstDescribed(World& world) {
  for (Scene* scene : world.scenes())
    for (auto& root : scene->roots())
      if (SceneObject* found = FirstDescribedIn(world, *root)) return found;
  return nullptr;
}

void SceneTreePanel::Draw(World& world, Ref<SceneObject>& selected) {
  for (Scene* scene : world.scenes()) {
    ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
    std::string label = scene->name() + " (" + std::to_string(scene->roots().size()) + ")";
    // The scene's address is the node's id, so scenes with equal labels stay apart. A closed node
    // pushes nothing, hence no TreePop on this path.
    if (!ImGui::TreeNode(scene, "%s", label.c_str())) continue;
    for (auto& root : scene->roots()) DrawObject(world, *root, selected);
    ImGui::TreePop();
  }
}

void SceneTreePanel::DrawObject(World& world, SceneObject& object, Ref<SceneObject>& selected) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  const bool greyed = !object.activeInHierarchy();
  if (greyed) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const std::string& layer = world.settings().LayerName(object.layer());
  bool open = ImGui::TreeNodeEx(&object, flags, "%s  [%s, %s]", object.name().c_str(),
                                object.tag().c_str(), layer.empty() ? "?" : layer.c_str());
  // Popped before the children are drawn, as each chooses its own colour.
  if (greyed) ImGui::PopStyleColor();
  // Refers to the last item submitted, so it must stay ahead of the children. A click that opens
  // or closes the node leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = &object;
  // Leaves count as open, so they too reach the TreePop below.
  if (!open) return;
  for (auto& child : object.children()) DrawObject(world, *child, selected);
  ImGui::TreePop();
}

}  // namespace engine

/*
 * Redraws the selected object's widgets from its live values every frame. A widget changes only a
 * local copy; the new value travels in a deferred closure with a Ref to its target and is applied
 * at the start of the next frame. Component fields pass through JSON, whose type picks the widget,
 * and FieldEdit::Apply accepts the result or returns a reason. Drafts, fields being typed in and
 * refusals outlive a frame, keyed by component and field name.
 */
#include "engine/inspector/object_panel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/inspector/field_edit.h"
#include "engine/inspector/inspector.h"

namespace engine {
namespace {

// The size must match exactly: [1, 2] passes for 2, while [1, "a"] or a list of five numbers
// passes for none of the sizes asked about and is edited as JSON text.
bool IsNumberList(const Json& j, size_t size) {
  if (!j.is_array() || j.size() != size) return false;
  for (const Json& e : j)
    if (!e.is_number()) return false;
  return true;
}

// Applies `edit` at the start of the next frame, to the object if it still exists then.
template <class T, class Edit>
void DeferOn(Inspector& inspector, const Ref<T>& ref, Edit edit) {
  // Both are captured by copy, because the caller's locals are gone by the time the closure runs.
  inspector.Defer([ref, edit] {
    if (ref) edit(*ref);
  });
}

}  // namespace

void ObjectPanel::Draw(Inspector& inspector, World& world, SceneObject* object) {
  if (!object) {
    ImGui::TextDisabled("pick an object in the Scene window");
    return;
  }
  // Scopes the widget ids to this object, so that open headers and active widgets are not shared
  // with the next object selected.
  ImGui::PushID(object);
  DrawObjectRows(inspector, world, *object);
  DrawTransform(inspector, *object);
  for (auto& c : object->components()) DrawComponent(inspector, world, *c);
  ImGui::PopID();
}

void ObjectPanel::DrawObjectRows(Inspector& inspector, World& world, SceneObject& object) {
  Ref<SceneObject> ref(&object);
  bool active = object.activeSelf();
  if (ImGui::Checkbox("##active", &active))
    DeferOn(inspector, ref, [active](SceneObject& o) { o.SetActive(active); });
  ImGui::SameLine();
  ImGui::TextUnformatted(object.name().c_str());
  const Settings& settings = world.settings();
  if (ImGui::BeginCombo("tag", object.tag().c_str())) {
    for (const std::string& tag : settings.tags())
      if (ImGui::Selectable(tag.c_str(), tag == object.tag()))
        DeferOn(inspector, ref, [tag](SceneObject& o) { o.SetTag(tag); });
    ImGui::EndCombo();
  }
  if (ImGui::BeginCombo("layer", settings.LayerName(object.layer()).c_str())) {
    for (int i = 0; i < Settings::kLayerCount; ++i) {
      const std::string& name = settings.LayerName(i);
      // Unnamed layers get no row, so the layer set is the index and not the row's place: with
      // names at 0 and 5 only, the second row sets layer 5.
      if (name.empty()) continue;
      if (ImGui::Selectable(name.c_str(), i == object.layer()))
        DeferOn(inspector, ref, [i](SceneObject& o) { o.SetLayer(i); });
    }
    ImGui::EndCombo();
  }
}

void ObjectPanel::DrawTransform(Inspector& inspector, SceneObject& object) {
  ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
  if (!ImGui::CollapsingHeader("Transform")) return;
  Ref<SceneObject> ref(&object);
  const Transform& t = object.transform();
  Vec3 position = t.localPosition(), euler = t.localEulerAngles(), scale = t.localScale();
  // DragFloat3 reads and writes three floats starting at x, so Vec3 must keep x, y and z side by
  // side. At 0.05 a pixel, a drag of 20 pixels moves a coordinate by about 1.
  if (ImGui::DragFloat3("position", &position.x, 0.05f))
    DeferOn(inspector, ref,
            [position](SceneObject& o) { o.transform().SetLocalPosition(position); });
  if (ImGui::DragFloat3("rotation", &euler.x, 0.5f))
    DeferOn(inspector, ref, [euler](SceneObject& o) { o.transform().SetLocalEulerAngles(euler); });
  if (ImGui::DragFloat3("scale", &scale.x, 0.01f))
    DeferOn(inspector, ref, [scale](SceneObject& o) { o.transform().SetLocalScale(scale); });
}

void ObjectPanel::DrawComponent(Inspector& inspector, World& world, Component& component) {
  // Two components of one type share a header text and field names; the address keeps their ids
  // apart.
  ImGui::PushID(&component);
  Ref<Component> ref(&component);
  bool enabled = component.enabled();
  if (ImGui::Checkbox("##enabled", &enabled))
    DeferOn(inspector, ref, [enabled](Component& c) { c.SetEnabled(enabled); });
  ImGui::SameLine();
  ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
  if (ImGui::CollapsingHeader(component.TypeName().c_str())) {
    const auto& fields = FieldEdit::FieldsOf(world, component);
    if (fields.empty()) ImGui::TextDisabled("no described fields");
    for (const FieldInfo& field : fields) DrawField(inspector, component, field);
  }
  ImGui::PopID();
}

void ObjectPanel::DrawField(Inspector& inspector, Component& component, const FieldInfo& field) {
  ImGui::PushID(field.name.c_str());
  const Json value = FieldEdit::Value(component, field);
  const char* label = field.name.c_str();
  const auto key = std::make_pair(static_cast<const Component*>(&component), field.name);
  std::optional<Json> edited;
  if (value.is_boolean()) {
    bool v = value.get<bool>();
    if (ImGui::Checkbox(label, &v)) edited = v;
  } else if (value.is_number_integer()) {
    // Tested before is_number, which is true for integers as well: 2 gets a whole-number drag, 2.0
    // the float one below.
    int v = value.get<int>();
    if (ImGui::DragInt(label, &v)) edited = v;
  } else if (value.is_number()) {
    float v = value.get<float>();
    // Equal minimum and maximum mean no limits to ImGui.
    if (ImGui::DragFloat(label, &v, 0.01f, 0, 0, "%.3f")) edited = v;
  } else if (value.is_string() && !field.choices.empty()) {
    const std::string current = value.get<std::string>();
    if (ImGui::BeginCombo(label, current.c_str())) {
      for (const std::string& choice : field.choices)
        if (ImGui::Selectable(choice.c_str(), choice == current)) edited = choice;
      ImGui::EndCombo();
    }
  } else if (IsNumberList(value, 2) || IsNumberList(value, 3) || IsNumberList(value, 4)) {
    float v[4] = {};
    for (size_t i = 0; i < value.size(); ++i) v[i] = value[i].get<float>();
    // The list keeps its length: [1, 2, 3] fills three of the four floats, and only those three
    // are written back.
    if (ImGui::DragScalarN(label, ImGuiDataType_Float, v, static_cast<int>(value.size()), 0.01f))
      edited = Json(std::vector<float>(v, v + value.size()));
  } else if (value.is_null() || (value.is_object() && value.contains("ref"))) {
    // References point into the object's own file: shown, not edited.
    std::string target = value.is_null() ? "none" : value["ref"].get<std::string>();
    // A null value contains nothing, so "none" stays as it is. A ref of "Door" with a component of
    // "Lever" reads "Door (Lever)".
    if (value.contains("component")) target += " (" + value["component"].get<std::string>() + ")";
    ImGui::LabelText(label, "%s", target.c_str());
  } else {
    // A text as it is, a list as JSON text; applied on Enter.
    std::string& draft = drafts_[key];
    // The draft follows the live value until the field is being typed in; from then on it is left
    // alone, or each frame would overwrite the typing. Leaving the field without Enter drops the
    // draft, as the next frame reloads it.
    if (!typing_.contains(key)) draft = value.is_string() ? value.get<std::string>() : value.dump();
    bool entered = ImGui::InputText(label, &draft, ImGuiInputTextFlags_EnterReturnsTrue);
    // Asks about the last widget drawn, so nothing may come between this and the InputText.
    if (ImGui::IsItemActive())
      typing_.insert(key);
    else
      typing_.erase(key);
    if (entered) {
      typing_.erase(key);
      // For a text field, 5 stays the text "5". Elsewhere the draft is parsed without exceptions,
      // so "[1, 2" comes back discarded and is refused with the live value unchanged.
      Json parsed = value.is_string() ? Json(draft) : Json::parse(draft, nullptr, false);
      if (parsed.is_discarded())
        refusals_[key] = "not JSON: " + draft;
      else
        edited = parsed;
    }
  }
  if (edited) {
    Ref<Component> ref(&component);
    World* world = &component.world();
    // Carries the field's name and looks the description up again when it runs; if the component
    // is gone or the field is not found, nothing happens. An empty answer from Apply means success
    // and clears an earlier refusal. The Inspector owns both this panel and the queue, so the
    // captured pointer is still good then.
    inspector.Defer([this, ref, world, key, v = *edited] {
      const FieldInfo* info = ref ? FieldEdit::Find(*world, *ref, key.second) : nullptr;
      if (!info) return;
      std::string why = FieldEdit::Apply(*ref, *info, v);
      if (why.empty()) {
        refusals_.erase(key);
        return;
      }
      refusals_[key] = why;
      Log::Warning("inspector: " + ref->TypeName() + "." + key.second + ": " + why);
    });
  }
  // A refusal stays under its field on every frame until a later edit is accepted. It is printed
  // through "%s" because it can hold typed text with percent signs.
  if (auto it = refusals_.find(key); it != refusals_.end())
    ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "%s", it->second.c_str());
  ImGui::PopID();
}

}  // namespace engine

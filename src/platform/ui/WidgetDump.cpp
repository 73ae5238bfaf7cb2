/*
 * Walks the active scene's transforms depth first, parents before children, and flattens the
 * widgets it meets into one JSON array. Registering stores only a callback, so values are read
 * when the section is written, not at registration.
 */
#include "platform/ui/WidgetDump.h"

#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"

namespace jk {

namespace {
void Collect(Transform& t, nlohmann::ordered_json& out) {
  GameObject& g = t.gameObject();
  // An object holding two widgets gives two records with the same path.
  for (auto& c : g.Components()) {
    nlohmann::ordered_json w;
    if (auto* toggle = dynamic_cast<Toggle*>(c.get())) {
      w = {{"path", g.Path()}, {"type", "Toggle"}, {"value", toggle->IsOn()}};
    } else if (auto* slider = dynamic_cast<Slider*>(c.get())) {
      w = {{"path", g.Path()}, {"type", "Slider"}, {"value", slider->Value()}};
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(c.get())) {
      int v = dropdown->Value();
      const auto& options = dropdown->Options();
      // An index outside the options, such as -1, gives an empty text instead of reading past the
      // list.
      w = {{"path", g.Path()}, {"type", "Dropdown"}, {"value", v},
           {"text", v >= 0 && v < static_cast<int>(options.size()) ? options[static_cast<size_t>(v)].text : ""},
           {"expanded", dropdown->IsExpanded()}};
    } else if (auto* field = dynamic_cast<InputField*>(c.get())) {
      w = {{"path", g.Path()}, {"type", "InputField"}, {"value", field->GetText()}};
    } else {
      continue;
    }
    w["active"] = g.ActiveInHierarchy();
    // A type added to the branches above must derive from Selectable, or this cast yields null.
    w["interactable"] = static_cast<Selectable*>(dynamic_cast<Selectable*>(c.get()))->Interactable();
    out.push_back(std::move(w));
  }
  for (Transform* child : t.Children()) Collect(*child, out);
}
}  // namespace

nlohmann::ordered_json WidgetsOfActiveScene() {
  // Made an array at once, so no scene or no widgets gives [] rather than null.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  if (Scene* s = SceneManager::Instance().ActiveScene())
    for (Transform* r : s->Roots()) Collect(*r, out);
  return out;
}

void RegisterWidgetDump() {
  Dump::RegisterSection("widgets", [](nlohmann::ordered_json& out) { out["widgets"] = WidgetsOfActiveScene(); });
}

}  // namespace jk

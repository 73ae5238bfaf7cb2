// Script verbs that work widgets by name: press, type, choose, slide. Each finds the
// top-most visible, interactable widget with that object name and plays real touches
// at its place on screen, so a covered or disabled widget does not react, as for a
// finger. Verbs that take several steps (open a list, then pick) carry on over the
// next frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ScriptCommands.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WidgetDump.h"

namespace jk {

namespace {

// ---- finding widgets ----------------------------------------------------------------

jk::Rect Intersect(const jk::Rect& a, const jk::Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The part of the object's rectangle on screen and inside its masks (bottom-left pixels).
jk::Rect VisiblePart(GameObject& g) {
  auto* rt = g.GetComponent<RectTransform>();
  if (!rt) return {};
  jk::Rect r = Intersect(rt->ScreenBounds(), {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
  for (Transform* p = g.transform().Parent(); p; p = p->Parent())
    if (auto* m = p->gameObject().GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled())
      r = Intersect(r, p->gameObject().GetComponent<RectTransform>()->ScreenBounds());
  return r;
}

template <class W>
W* TopMost(Transform& t, const std::string& name) {
  GameObject& g = t.gameObject();
  if (!g.ActiveInHierarchy()) return nullptr;
  const auto& children = t.Children();
  for (size_t i = children.size(); i-- > 0;)  // drawn last is on top
    if (W* w = TopMost<W>(*children[i], name)) return w;
  if (g.Name() != name) return nullptr;
  W* w = g.GetComponent<W>();
  if (!w || !w->IsInteractable()) return nullptr;
  jk::Rect v = VisiblePart(g);
  return v.width > 0 && v.height > 0 ? w : nullptr;
}

template <class W>
W* FindWidget(const std::string& name, const char* kind, std::string* error) {
  for (Canvas* c : Canvas::RootCanvasesTopFirst())
    if (W* w = TopMost<W>(c->transform(), name)) return w;
  *error = std::string("no visible, interactable ") + kind + " named '" + name + "'";
  return nullptr;
}

// Script points are top-left pixels of the game screen.
Vector2 ScriptPoint(Vector2 screen) { return {screen.x, static_cast<float>(Screen::Height()) - screen.y}; }

void TapAt(Vector2 screen) {
  Vector2 p = ScriptPoint(screen);
  TouchPlayer::Instance().Tap(p.x, p.y);
}

// ---- steps that span frames -----------------------------------------------------------

// Returns true when finished; runs once a frame after the UI has handled its events.
using Step = std::function<bool()>;
struct Pending {
  int line;
  Step step;
};
std::vector<Pending>& PendingSteps() {
  static std::vector<Pending> p;
  return p;
}
bool g_stageAdded = false;

void RunPending() {
  auto& list = PendingSteps();
  for (size_t i = 0; i < list.size();) {
    if (list[i].step()) list.erase(list.begin() + static_cast<long>(i));
    else ++i;
  }
}

void Later(int line, Step step) {
  if (!g_stageAdded) {
    Engine::Instance().AddStage(FrameStage::LateFrame, RunPending);
    g_stageAdded = true;
  }
  PendingSteps().push_back({line, std::move(step)});
}

void LateFailure(int line, const std::string& why) {
  // The line has already been accepted; what goes wrong afterwards is logged with it.
  Log::Error("script line " + std::to_string(line) + ": " + why);
  ScriptCommands::ReportLateFailure(line, why);
}

bool ToNumber(const std::string& s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

Vector2 Centre(const jk::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// ---- verbs ------------------------------------------------------------------------------

// Any widget a finger can press: a button clicks, a toggle flips, a drop-down opens, a
// text field takes the focus.
bool Press(const std::vector<std::string>& a, ScriptContext& ctx) {
  Selectable* w = FindWidget<Selectable>(a[0], "widget", &ctx.error);
  if (!w) return false;
  TapAt(Centre(VisiblePart(w->gameObject())));
  return true;
}

bool Type(const std::vector<std::string>& a, ScriptContext& ctx) {
  InputField* field = FindWidget<InputField>(a[0], "input field", &ctx.error);
  if (!field) return false;
  std::string text;
  for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
  TapAt(Centre(VisiblePart(field->gameObject())));
  Ref<InputField> ref(field);
  int stage = 0;
  int line = ctx.line;
  Later(line, [ref, text, stage, line]() mutable {
    InputField* f = ref.Get();
    if (!f) {
      LateFailure(line, "the input field went away");
      return true;
    }
    if (stage == 0) {
      if (TouchPlayer::Instance().Busy()) return false;
      if (!f->IsFocused()) {
        LateFailure(line, "the tap did not focus '" + f->gameObject().Name() + "' (covered?)");
        return true;
      }
      Input::QueueText(text.c_str());
      stage = 1;
      return false;
    }
    Input::QueueKey(KeyCode::Return, true);  // ends the edit, as the keyboard's done key
    Input::QueueKey(KeyCode::Return, false);
    return true;
  });
  return true;
}

bool Choose(const std::vector<std::string>& a, ScriptContext& ctx) {
  Dropdown* d = FindWidget<Dropdown>(a[0], "drop-down", &ctx.error);
  if (!d) return false;
  int index = std::atoi(a[1].c_str());
  if (index >= static_cast<int>(d->Options().size())) {
    ctx.error = "'" + a[0] + "' has " + std::to_string(d->Options().size()) + " entries, no entry " + a[1];
    return false;
  }
  TapAt(Centre(VisiblePart(d->gameObject())));
  Ref<Dropdown> ref(d);
  int line = ctx.line, scrolls = 0, waited = 0, gesture = -1;
  Vector2 from, to;
  Later(line, [ref, index, line, scrolls, waited, gesture, from, to]() mutable {
    Dropdown* dd = ref.Get();
    if (!dd) {
      LateFailure(line, "the drop-down went away");
      return true;
    }
    if (gesture >= 0) {
      // A careful finger: slide, hold still until the list stops, then lift, so the
      // list does not glide on and the entry stays where it was measured.
      constexpr int kMove = 12, kHold = 24;
      constexpr int kFinger = 9001;
      if (gesture == 0) Input::QueueTouch(Input::RawKind::Down, kFinger, from);
      else if (gesture <= kMove) Input::QueueTouch(Input::RawKind::Move, kFinger, 
                                 Vector2::Lerp(from, to, static_cast<float>(gesture) / kMove));
      else if (gesture == kMove + kHold) Input::QueueTouch(Input::RawKind::Up, kFinger, to);
      gesture = gesture == kMove + kHold + 1 ? -1 : gesture + 1;
      return false;
    }
    if (TouchPlayer::Instance().Busy()) return false;
    if (!dd->IsExpanded()) {
      if (++waited < 3) return false;
      LateFailure(line, "the tap did not open '" + dd->gameObject().Name() + "' (covered?)");
      return true;
    }
    ScrollRect* scroll = dd->ListScrollRect();
    if (scroll && scroll->Velocity().Magnitude() > 20) return false;  // let a glide settle
    RectTransform* item = dd->ItemRect(index);
    if (!item) {
      LateFailure(line, "the list has no entry " + std::to_string(index));
      return true;
    }
    jk::Rect seen = VisiblePart(item->gameObject());
    if (seen.height + 0.5f < item->ScreenBounds().height && scroll) {
      if (++scrolls > 20) {
        LateFailure(line, "entry " + std::to_string(index) + " of '" + dd->gameObject().Name() + "' never came into view");
        return true;
      }
      // Out of view: drag the list the way a finger would, and look again.
      jk::Rect view = VisiblePart(scroll->Viewport()->gameObject());
      float dy = Centre(view).y - Centre(item->ScreenBounds()).y;
      dy = std::clamp(dy, -view.height * 0.8f, view.height * 0.8f);
      from = Centre(view) - Vector2{0, dy * 0.5f};
      to = Centre(view) + Vector2{0, dy * 0.5f};
      gesture = 0;
      return false;
    }
    TapAt(Centre(seen));
    return true;
  });
  return true;
}

bool Slide(const std::vector<std::string>& a, ScriptContext& ctx) {
  Slider* s = FindWidget<Slider>(a[0], "slider", &ctx.error);
  if (!s) return false;
  double value = 0;
  ToNumber(a[1], &value);
  float range = s->MaxValue() - s->MinValue();
  float n = range != 0 ? Mathf::Clamp01((static_cast<float>(value) - s->MinValue()) / range) : 0;
  Vector2 to;
  if (!s->ScreenPointForNormalized(n, &to)) {
    ctx.error = "'" + a[0] + "' has no area to slide in";
    return false;
  }
  Vector2 from = to;
  if (RectTransform* h = s->HandleRect()) from = h->LocalPointToScreenPoint(h->GetRect().center());
  Vector2 f = ScriptPoint(from), t = ScriptPoint(to);
  TouchPlayer::Instance().Drag(f.x, f.y, t.x, t.y, 0.3f);
  return true;
}

}  // namespace

void RegisterUiScriptCommands() {
  RegisterWidgetDump();
  auto name = [](const char* usage, size_t min, size_t max) {
    return [usage, min, max](const std::vector<std::string>& a, std::string* e) {
      if (a.size() >= min && a.size() <= max) return true;
      *e = std::string("expected ") + usage;
      return false;
    };
  };
  ScriptCommands::Register("press", name("press NAME", 1, 1), Press);
  ScriptCommands::Register("type", name("type NAME TEXT", 2, 64), Type);
  ScriptCommands::Register(
      "choose",
      [](const std::vector<std::string>& a, std::string* e) {
        double d;
        if (a.size() == 2 && ToNumber(a[1], &d) && d >= 0 && d == static_cast<int>(d)) return true;
        *e = "expected choose NAME INDEX (a whole number from 0)";
        return false;
      },
      Choose);
  ScriptCommands::Register(
      "slide",
      [](const std::vector<std::string>& a, std::string* e) {
        double d;
        if (a.size() == 2 && ToNumber(a[1], &d)) return true;
        *e = "expected slide NAME VALUE";
        return false;
      },
      Slide);
}

}  // namespace jk

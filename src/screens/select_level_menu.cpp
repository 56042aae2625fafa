#include "screens/select_level_menu.h"

#include <algorithm>
#include <charconv>

#include "flow/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenTexture.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/WidgetPressSignal.h"
#include "screens/ScreenPointer.h"

fl::Ref<select_level_menu> select_level_menu::Current;

namespace {

// The lock is drawn: the level is still locked. A button without a renderer counts as locked.
bool LockHidden(const fl::SceneObject& o) {
  const fl::MeshRenderer* r = o.GetComponent<fl::MeshRenderer>();
  return r && !(r->Enabled() && r->visible);
}

}  // namespace

void select_level_menu::Describe(fl::ClassBuilder<select_level_menu>& c) {
  c.Field("loadingScreen", &select_level_menu::loadingScreen).State([](fl::Json& out) {
    select_level_menu* m = Current.Get();
    out["instance"] = m != nullptr;
    if (!m) return;
    out["openButtons"] = m->OpenButtons();
  });
}

std::optional<int> select_level_menu::LevelOfName(const std::string& name) {
  if (name.empty() || name.size() > 9 ||
      !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(name.data(), name.data() + name.size(), value);
  return value;
}

std::vector<int> select_level_menu::OpenButtons() const {
  std::vector<int> open;
  for (int i = 1; i <= kLevelCount; ++i)
    if (fl::SceneObject* o = Rt().Find(std::to_string(i)); o && LockHidden(*o)) open.push_back(i);
  return open;
}

void select_level_menu::Start() {
  fl::Runtime& rt = Rt();
  Current = this;
  Progress progress(rt.Store());
  progress.OpenFirstLevelIfNoneOpen();
  // The key is read again before each step. The scene has buttons up to level 20 only, so the
  // walk stops at 21: a damaged store with a huge "levelMax" must not spin the start for
  // billions of steps (or overflow at the last one).
  for (int i = 1; i <= kLevelCount + 1 && progress.IsOpen(i); ++i) {
    fl::SceneObject* button = rt.Find(std::to_string(i));
    if (!button) continue;  // "21" after the last level
    if (auto* r = button->GetComponent<fl::MeshRenderer>()) r->SetEnabled(false);
  }

  if (fl::SceneObject* screen = loadingScreen.Get()) {
    if (auto* e = screen->GetComponent<fl::ScreenTexture>()) {
      const int W = fl::Screen::Width(rt);
      const int H = fl::Screen::Height(rt);
      fl::Rect r = e->GetPixelInset();
      r.height = static_cast<float>(H);
      e->SetPixelInset(r);
      r = e->GetPixelInset();
      r.y = static_cast<float>(H / 2);
      e->SetPixelInset(r);
      r = e->GetPixelInset();
      r.width = static_cast<float>(W);
      e->SetPixelInset(r);
      r = e->GetPixelInset();
      r.x = static_cast<float>(W / 2);
      e->SetPixelInset(r);
    }
  }
}

void select_level_menu::Update() {
  fl::Runtime& rt = Rt();
  const fl::Input& in = rt.GetInput();

  // The pointer (on touch screens the platform feeds it the first finger too). No loading
  // screen on this path.
  if (in.GetMouseButtonDown(0)) {
    fl::RaycastHit hit;
    if (ScreenPointer::Cast(rt, in.MousePosition(), hit)) {
      if (fl::SceneObject* o = hit.object.Get()) {
        const std::string name = o->Name();
        if (LockHidden(*o)) {
          if (auto level = LevelOfName(name)) {
            fl::WidgetPressSignal::Send(rt);
            rt.LoadScene(*level);
          }
        }
        if (name == "undo") {
          fl::WidgetPressSignal::Send(rt);
          rt.LoadScene(kMainMenuScene);
        }
      }
    }
  }

  for (const fl::Touch& t : in.Touches()) {
    if (t.phase != fl::TouchPhase::Began) continue;
    fl::RaycastHit hit;
    if (!ScreenPointer::Cast(rt, t.position, hit)) continue;
    fl::SceneObject* o = hit.object.Get();
    if (!o || !LockHidden(*o)) continue;
    auto level = LevelOfName(o->Name());
    if (!level) continue;
    if (fl::SceneObject* screen = loadingScreen.Get()) screen->SetActive(true);
    fl::WidgetPressSignal::Send(rt);
    rt.LoadScene(*level);
  }

  if (in.GetKeyDown(fl::KeyCode::Escape)) rt.LoadScene(kMainMenuScene);
}

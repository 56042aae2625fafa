#pragma once
// A test runtime with the ad network and the ad behaviours, an overlay list standing in for the
// display, a canvas that records what is drawn, and a way to run real seconds (the game clock
// stands still while a full-screen advertisement is up, so game seconds would never pass).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdComponents.h"
#include "platform/render/Canvas.h"
#include "platform/services/AdNetwork.h"
#include "support/TestRuntime.h"

namespace fltest {

class RecordingCanvas : public fl::Canvas {
 public:
  RecordingCanvas(int w = 1280, int h = 720) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void FillRect(const fl::PixelRect& r, const fl::Color&) override { fills.push_back(r); }
  void DrawRect(const fl::PixelRect&, const fl::Color&, float) override {}
  void DrawText(float, float, const std::string& text, float, const fl::Color&) override {
    texts.push_back(text);
  }
  void DrawTextCentered(const fl::PixelRect&, const std::string& text, float, const fl::Color&) override {
    texts.push_back(text);
  }
  float MeasureText(const std::string& text, float sizePx) override {
    return static_cast<float>(text.size()) * sizePx * 0.5f;
  }
  bool Drew(const std::string& part) const {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
  }
  std::vector<std::string> texts;
  std::vector<fl::PixelRect> fills;

 private:
  int w_, h_;
};

class AdWorld {
 public:
  explicit AdWorld(fl::AdSettings settings = Quick()) {
    RegisterAdComponents(t->Registry());
    settings.attachOverlay = [this](fl::Overlay* o, bool add) {
      if (add)
        overlays.push_back(o);
      else
        std::erase(overlays, o);
    };
    net = &fl::AddAdModule(t.rt(), settings);
  }

  // Fixed half-second answers, so a test knows when each one comes.
  static fl::AdSettings Quick() {
    fl::AdSettings s;
    s.minLatencySeconds = s.maxLatencySeconds = 0.5;
    return s;
  }

  // Frames of 1/60 s until `seconds` of real time have passed.
  void RealSeconds(double seconds) {
    double end = t->RealTime() + seconds - 1e-9;
    while (t->RealTime() < end) t->Frame(1.0 / 60.0);
  }
  // Draws every attached overlay on a fresh canvas, in order.
  RecordingCanvas Draw(int w = 1280, int h = 720) {
    RecordingCanvas c(w, h);
    for (fl::Overlay* o : overlays) o->DrawOverlay(c);
    return c;
  }
  std::size_t LogCount(const std::string& line) { return t->Log().Count(line); }

  // The overlay list outlives the runtime: objects leaving at teardown take their banners off it.
  std::vector<fl::Overlay*> overlays;
  TestRuntime t;
  fl::AdNetwork* net = nullptr;
};

}  // namespace fltest

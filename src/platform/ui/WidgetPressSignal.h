#pragma once
// What the whole game hears when any widget is pressed, by the mouse, a touch or the menu focus
// (the menus' click sound). The game installs it as a module; without it a press is silent.

#include <functional>
#include <utility>

#include "platform/core/EngineModule.h"
#include "platform/core/Runtime.h"

namespace fl {

class WidgetPressSignal final : public EngineModule {
 public:
  explicit WidgetPressSignal(std::function<void()> onPress) : onPress_(std::move(onPress)) {}
  void Pressed() const {
    if (onPress_) onPress_();
  }
  // For the buttons of the older screens that are not widgets: a press they act on.
  static void Send(const Runtime& rt) {
    if (const auto* signal = rt.Module<WidgetPressSignal>()) signal->Pressed();
  }

 private:
  std::function<void()> onPress_;
};

}  // namespace fl

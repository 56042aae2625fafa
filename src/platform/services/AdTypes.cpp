/*
 * Gives names to ad positions and load states, resolves a smart banner's size against the window,
 * and reads a position from JSON after checking its type and range.
 */
#include "platform/services/AdTypes.h"

namespace fl {

const char* AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "top left";
    case AdPosition::TopRight:
      return "top right";
    case AdPosition::BottomLeft:
      return "bottom left";
    case AdPosition::BottomRight:
      return "bottom right";
    case AdPosition::Center:
      return "centre";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an unchecked number.
  return "?";
}

const char* AdLoadStateName(AdLoadState state) {
  switch (state) {
    case AdLoadState::None:
      return "none";
    case AdLoadState::Loading:
      return "loading";
    case AdLoadState::Loaded:
      return "loaded";
    case AdLoadState::Failed:
      return "failed";
  }
  return "?";
}

AdSize AdSize::On(int windowWidth, int windowHeight) const {
  if (!smart) return *this;
  // The usual smart-banner heights: short screens get a thin strip, tall ones a thicker one.
  int h = windowHeight <= 400 ? 32 : windowHeight <= 720 ? 50 : 90;
  // The smart flag is kept, so Text still says "smart" and On can be applied again for another
  // window. A 1280x720 window gives 1280x50; at a height of 721 the banner is 90 high.
  return {windowWidth, h, true};
}

std::string AdSize::Text() const {
  if (smart) return "smart";
  return std::to_string(width) + "x" + std::to_string(height);
}

void FieldCodec<AdPosition>::Set(AdPosition& m, const Json& v, LoadContext& ctx) {
  // The range is tested as long long, because a number such as 4294967298 could turn into 2 once
  // narrowed to int. The type test must come first, since get throws on a text.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 6)
    detail::FailType(ctx, "an ad position from 0 (top) to 6 (centre)", v);
  m = static_cast<AdPosition>(v.get<int>());
}

}  // namespace fl

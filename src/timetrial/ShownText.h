#pragma once
// Sets the text of whichever text component an object carries: a head-up display's ScreenText or
// a menu's UILabel. The time-trial texts live on both.

#include <string>

namespace fl {
class SceneObject;
}

// Sets the text when it changed; false when the object has no text to set.
bool SetShownText(fl::SceneObject& object, const std::string& text);

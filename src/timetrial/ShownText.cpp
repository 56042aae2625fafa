/*
 * Tries ScreenText first and UILabel only without one; true means a text component was found, even
 * if its text already matched.
 */
#include "timetrial/ShownText.h"

#include "platform/core/SceneObject.h"
#include "platform/render/ScreenText.h"
#include "platform/ui/UILabel.h"

bool SetShownText(fl::SceneObject& object, const std::string& text) {
  if (auto* t = object.GetComponent<fl::ScreenText>()) {
    if (t->Text() != text) t->SetText(text);
    return true;
  }
  if (auto* l = object.GetComponent<fl::UILabel>()) {
    if (l->Text() != text) l->SetText(text);
    return true;
  }
  return false;
}

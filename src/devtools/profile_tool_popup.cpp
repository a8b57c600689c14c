/*
 * Fills a list with one button per entry and runs the pressed button's action. Show rebuilds the
 * list and activates the object, and Set gives each button a closure that Click later runs.
 */
#include "devtools/profile_tool_popup.h"

#include "framework/utils/list_controller.h"
#include "host/widgets/label.h"

void GenericButton::Describe(Description<GenericButton>& d) {
  d.Base<SceneComponent>();
  d.Field("textField", &GenericButton::textField);
  d.Handler("Click", &GenericButton::Click);
}

void GenericButton::Set(const std::string& label, std::function<void()> action) {
  if (textField) textField->text = label;
  onClick = std::move(action);
}

void GenericButton::Click() {
  // The action may replace this button's entry.
  const std::function<void()> action = onClick;
  if (action) action();
}

void ProfileToolGenericPopup::Describe(Description<ProfileToolGenericPopup>& d) {
  d.Base<SceneComponent>();
  d.Field("textField", &ProfileToolGenericPopup::textField);
  d.Field("buttonList", &ProfileToolGenericPopup::buttonList);
  d.Handler("Hide", &ProfileToolGenericPopup::Hide);
}

void ProfileToolGenericPopup::Show(const std::string& text, const std::vector<ButtonEntry>& entries) {
  if (textField) textField->text = text;
  buttonList->ClearList();
  for (const ButtonEntry& entry : entries) {
    // The entry is captured by value, because the press comes after the caller's vector may be
    // gone.
    buttonList->AddElement().OnCreate<GenericButton>([this, entry](Ref<GenericButton> button) {
      if (!button) return;
      button->Set(entry.text, [this, entry] {
        // Hide follows the action, so an entry that asks a further question through this same
        // popup needs closePopup false.
        if (entry.onClick) entry.onClick();
        if (entry.closePopup) Hide();
      });
    });
  }
  Object().SetActive(true);
}

void ProfileToolGenericPopup::Hide() { Object().SetActive(false); }

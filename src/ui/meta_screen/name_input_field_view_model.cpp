/*
 * Keeps two copies of the display name: the text in the field, which the player edits, and the
 * user name in the shared player metrics. An edit refreshes the error text and the edit button,
 * while SetDisplayName stores the text if it passes the length check. Initialize fills the field
 * from the stored name, after making one up if there is none.
 */
#include "ui/meta_screen/name_input_field_view_model.h"

#include "base/text.h"
#include "ecs/meta.h"
#include "host/random.h"
#include "host/widgets/label.h"
#include "host/widgets/text_input.h"
#include "ui/kit/flying_object_helper.h"

namespace {

constexpr int kShortestName = 4;
constexpr int kLongestName = 20;

std::string& UserName() { return Contexts::sharedInstance().meta.playerMetrics().data.userName; }

int Utf16Length(const std::string& text) {
  int length = 0;
  // Code points above 0xFFFF take two UTF-16 units, so "Anna" and a pair of emoji such as U+1F600
  // both have length 4.
  for (const char32_t codePoint : Text::ToCodePoints(text)) length += codePoint > 0xFFFF ? 2 : 1;
  return length;
}

std::string ErrorFor(const std::string& name) {
  if (name.empty()) return "Display name can't be empty.";
  // The current name is let through here, since leaving it unchanged is no error to show.
  if (NameInputFieldViewModel::CheckDisplayNameLength(name, /*ignoreSame=*/true)) return "";
  return "Display name can be 4 to 20 characters long.";
}

}  // namespace

void NameInputFieldViewModel::Describe(Description<NameInputFieldViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("nameInputField", &NameInputFieldViewModel::nameInputField);
  d.Field("errorText", &NameInputFieldViewModel::errorText);
  d.Field("editTextButton", &NameInputFieldViewModel::editTextButton);
  d.Field("removeTextButton", &NameInputFieldViewModel::removeTextButton);
  d.Handler("SetDisplayName", &NameInputFieldViewModel::SetDisplayName);
  d.Handler("OnInputFieldEdit", &NameInputFieldViewModel::OnInputFieldEdit);
  d.Handler("OnEditTextButton", &NameInputFieldViewModel::OnEditTextButton);
  d.Handler("OnRemoveTextButton", &NameInputFieldViewModel::OnRemoveTextButton);
}

bool NameInputFieldViewModel::CheckDisplayNameLength(const std::string& newDisplayName, bool ignoreSame) {
  if (!ignoreSame && newDisplayName == UserName()) return false;

  const int length = Utf16Length(newDisplayName);
  return length >= kShortestName && length <= kLongestName;
}

void NameInputFieldViewModel::Initialize(const Value&) {
  nameInputField->placeholder->text = "Enter text!";
  // The made-up name passes the length check: 7 characters and 4 digits make 11.
  if (UserName().empty()) UserName() = "Player_" + std::to_string(Random::Range(1000, 9999));
  nameInputField->SetText(UserName());
  errorText->text = "";
}

void NameInputFieldViewModel::SetDisplayName() {
  // An unchanged name fails this check, so it is neither stored nor announced again. After a
  // failure the field keeps the text as typed, and the buttons below are set either way.
  if (CheckDisplayNameLength(nameInputField->Text(), /*ignoreSame=*/false)) {
    UserName() = nameInputField->Text();
    FlyingObjectHelper::ShowFlyingTextOnClick("Display name changed", {0, 1, 0});
  }
  editTextButton->SetActive(true);
  removeTextButton->SetActive(false);
}

void NameInputFieldViewModel::OnInputFieldEdit() {
  errorText->text = ErrorFor(nameInputField->Text());
  editTextButton->SetActive(!nameInputField->IsFocused());
}

void NameInputFieldViewModel::OnEditTextButton() { nameInputField->Focus(); }

void NameInputFieldViewModel::OnRemoveTextButton() { nameInputField->SetText(""); }

void NameInputFieldViewModel::HandleSetDisplayNameSuccess(const std::string& name) { nameInputField->SetText(name); }

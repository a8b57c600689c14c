// The field in which the player reads and changes their display name. The name stays on the device.
#pragma once

#include <string>

#include "framework/ui/view_model.h"

class Label;
class TextInput;

class NameInputFieldViewModel : public ViewModelBase {
 public:
  static void Describe(Description<NameInputFieldViewModel>& d);
  // Unless `ignoreSame` is set, the name that the player has already does not pass either.
  static bool CheckDisplayNameLength(const std::string& newDisplayName, bool ignoreSame);

  // Gives a name to a player who has none.
  void Initialize(const Value& arg) override;

  // When the editing ends.
  void SetDisplayName();
  // At every change of the text.
  void OnInputFieldEdit();
  void OnEditTextButton();
  void OnRemoveTextButton();
  void HandleSetDisplayNameSuccess(const std::string& name);
  void HandleSetDisplayNameFailure() {}

 private:
  Ref<TextInput> nameInputField;
  Ref<Label> errorText;
  Ref<SceneObject> editTextButton;
  Ref<SceneObject> removeTextButton;
};

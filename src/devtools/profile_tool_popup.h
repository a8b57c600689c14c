// A tiny question for developer tools: a text and a column of buttons, each with its own action and
// the choice whether it also closes the popup. A plain component, not a screen of the UI system.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/scene/scene_object.h"

class Label;
class ListController;

class GenericButton : public SceneComponent {
 public:
  static void Describe(Description<GenericButton>& d);

  void Set(const std::string& label, std::function<void()> action);
  // Its press.
  void Click();

  Ref<Label> textField;

 private:
  std::function<void()> onClick;
};

class ProfileToolGenericPopup : public SceneComponent {
 public:
  struct ButtonEntry {
    std::string text;
    // May be empty.
    std::function<void()> onClick;
    bool closePopup = false;
  };

  static void Describe(Description<ProfileToolGenericPopup>& d);

  // Replaces the buttons of an earlier showing.
  void Show(const std::string& text, const std::vector<ButtonEntry>& entries);
  void Hide();

  Ref<Label> textField;
  Ref<ListController> buttonList;
};

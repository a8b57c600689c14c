// The small popups of the home screen. Most of what they show comes from the view models in their
// templates.
#pragma once

#include <string>

#include "ecs/runtime/entity_handles.h"
#include "framework/ui/ui_frame.h"
#include "ui/kit/ui_views.h"

struct ConsoleTypeDeclarations;

class Label;
class UIRect;

// A title, a text and one button.
class GenericPopup : public UIPopup<GenericPopupProperties> {
 public:
  static void Describe(Description<GenericPopup>& d);
  static void ShowGenericPopupCommand(const std::string& title, const std::string& text, const std::string& buttonText);
  static ConsoleTypeDeclarations ConsoleDeclarations();

 private:
  void OnBeforeDisappear() override { CallIfSet(Properties().onBeforeDisappear); }

  Ref<Label> textField;
  Ref<SceneObject> buttonList;
};

// All the stats, and the button that buys an upgrade.
class StatsUpgradePopup : public UIPopup<> {};

// The one stat that has just risen.
class StatUpgradePopup : public UIPopup<StatUpgradePopupProperties> {
 public:
  static void Describe(Description<StatUpgradePopup>& d);

 private:
  void OnBeforeAppear() override;

  Ref<ViewModelBase> statViewModel;
  std::string statId;
  MetaEntityRef statEntity;
};

// The stat tokens among some rewards.
class LevelUpPopup : public UIPopup<LevelUpPopupProperties> {};

class FortuneWheelPopup : public UIPopup<> {};

class DailyRewardPopup : public UIPopup<> {};

class WorldUnlockedPopup : public UIPopup<WorldUnlockedPopupProperties> {
 public:
  static void Describe(Description<WorldUnlockedPopup>& d);

 private:
  void OnBeforeAppear() override;

  ConfigEntityRef worldEntity;
  ConfigEntityRef oldWorldEntity;
};

class TrainingCardPopup : public UIPopup<TrainingCardPopupProperties> {
 public:
  static void Describe(Description<TrainingCardPopup>& d);

 private:
  void OnBeforeAppear() override;

  MetaEntityRef trainingCardEntity;
  std::string trainingCardUniqueId;
  MetaEntityRef rewardedEntity;
};

// Lets authored events set the width or the height of its object.
class ResizeRectTransform : public SceneComponent {
 public:
  static void Describe(Description<ResizeRectTransform>& d);

  void ResizeX(float newSize);
  void ResizeY(float newSize);

 private:
  UIRect& Rectangle();

  Ref<UIRect> rectangle;
};

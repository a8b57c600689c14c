// The pages of the meta screen. All of them are shown and hidden with the screen; the one in view is
// also entered, which brings up its panels.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/transitions.h"
#include "host/scene/scene_object.h"

class AnimatedToggle;
class Label;
class PositionConstraint;
class ViewModelBase;

// Its object needs a CanvasGroup.
class MetaScreenPage : public SceneComponent {
 public:
  static void Describe(Description<MetaScreenPage>& d);

  const std::string& PageId() const { return pageId; }

  void Show(bool animate);
  void Hide(bool animate, const Callback& onComplete);
  void Enter();
  void Exit();

  void Validate(std::vector<std::string>& problems) const override;

 protected:
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnEnter() {}
  virtual void OnExit() {}

 private:
  std::string pageId;
  // The path of its base panels, or empty for none.
  std::string panels;
  std::unique_ptr<TransitionController> transitionController;
};

class MainMetaScreenPage : public MetaScreenPage {
 public:
  static void Describe(Description<MainMetaScreenPage>& d);

  // Asks for a run, unless one is under way or asked for already.
  void OnPlayButton();
  void OnDungeonsButton();
  void OnStatUpgradeButton();

 private:
  void OnShow() override;

  Ref<SceneObject> heroContainer;
};

class ShopMetaScreenPage : public MetaScreenPage {
 public:
  static void Describe(Description<ShopMetaScreenPage>& d);

 private:
  void OnShow() override;
  void OnHide() override { DestroyShop(); }
  void OnEnter() override;
  void OnExit() override { DestroyShop(); }
  void OnFrame() override;
  void InitializeShop();
  void DestroyShop();

  Ref<ViewModelBase> viewModel;
};

// Has no behaviour of its own: the switches work in the settings popup.
class SettingsMetaScreenPage : public MetaScreenPage {
 public:
  static void Describe(Description<SettingsMetaScreenPage>& d);

 private:
  Ref<AnimatedToggle> soundEffectsToggle;
  Ref<AnimatedToggle> musicToggle;
  Ref<AnimatedToggle> notificationToggle;
  Ref<AnimatedToggle> hapticToggle;
  Ref<Label> buildInfo;
  Ref<SceneObject> hapticContainer;
  Ref<SceneObject> musicContainer;
  Ref<SceneObject> audioContainer;
  Ref<SceneObject> notificationContainer;
};

// Follows another object sideways.
class AreaView : public SceneComponent {
 public:
  static void Describe(Description<AreaView>& d);

  // Null lets go.
  void SetConstraint(Ref<SceneObject> target);

 private:
  Ref<PositionConstraint> positionConstraint;
};

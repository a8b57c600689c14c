// Three small modules of the scene "UI", fetched with UIManager::GetModule.
#pragma once

#include <string>

#include "base/event.h"
#include "framework/ui/ui_manager.h"

class ClipPlayer;

// Holds the bars and marks that follow entities of the world.
class ContextUIModule : public UIModule {
 public:
  void Initialize() override {}
  void Destroy() override {}

  SceneObject& Parent() const { return Object(); }
};

// Swallows every touch while it has been asked to block more often than to unblock.
class InputBlockerUIModule : public UIModule {
 public:
  static void Describe(Description<InputBlockerUIModule>& d);

  void Initialize() override {}
  void Destroy() override {}

  void SetInputBlocked(bool block);

 private:
  Ref<SceneObject> inputBlocker;
  int inputBlock = 0;
};

// Covers the screen while the game changes state. Its object is inactive in between.
class GameStateTransitionUI : public UIModule {
 public:
  static void Describe(Description<GameStateTransitionUI>& d);

  void Initialize() override {}
  void Destroy() override {}

  void AnimateAppear(Callback onComplete);
  void AnimateDisappear(Callback onComplete);
  void Validate(std::vector<std::string>& problems) const override;

 private:
  void Play(const std::string& clipName, Callback onComplete);

  Ref<ClipPlayer> anim;
  std::string appearClipName;
  std::string disappearClipName;
  RoutineHandle waiting;
};

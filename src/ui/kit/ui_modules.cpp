/*
 * Implements a counted input blocker and a screen cover with one clip to appear and one to
 * disappear, whose completion is timed by the clip's length.
 */
#include "ui/kit/ui_modules.h"

#include "host/animation/clip_player.h"

void InputBlockerUIModule::Describe(Description<InputBlockerUIModule>& d) {
  d.Base<UIModule>();
  d.Field("inputBlocker", &InputBlockerUIModule::inputBlocker);
}

void InputBlockerUIModule::SetInputBlocked(bool block) {
  // Two blocks and one release leave 1, still blocked. Calls must pair up: a release too many
  // makes -1, and the next block only reaches 0.
  inputBlock += block ? 1 : -1;
  inputBlocker->SetActive(inputBlock > 0);
}

void GameStateTransitionUI::Describe(Description<GameStateTransitionUI>& d) {
  d.Base<UIModule>();
  d.Field("anim", &GameStateTransitionUI::anim);
  d.Field("appearClipName", &GameStateTransitionUI::appearClipName);
  d.Field("disappearClipName", &GameStateTransitionUI::disappearClipName);
}

void GameStateTransitionUI::AnimateAppear(Callback onComplete) {
  Object().SetActive(true);
  Play(appearClipName, std::move(onComplete));
}

void GameStateTransitionUI::AnimateDisappear(Callback onComplete) {
  // With no cover up there is nothing to play, but the caller still gets its completion.
  if (!Object().IsActive()) return CallIfSet(onComplete);

  Play(disappearClipName, [this, onComplete] {
    Object().SetActive(false);
    CallIfSet(onComplete);
  });
}

void GameStateTransitionUI::Validate(std::vector<std::string>& problems) const {
  for (const std::string& name : {appearClipName, disappearClipName}) {
    if (!anim || !anim->Find(name)) problems.push_back("there is no clip \"" + name + "\"");
  }
}

void GameStateTransitionUI::Play(const std::string& clipName, Callback onComplete) {
  // Drops the pending completion of the clip before, so that an old disappear can't switch the
  // object off under a new appear.
  waiting.Stop();
  anim->Play(clipName);
  waiting = StartRoutine(CallAfter(Wait::Seconds(anim->Length(clipName)), std::move(onComplete)));
}

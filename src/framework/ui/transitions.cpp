/*
 * Runs a group of transitions as one and reports a single completion. Animate blocks the canvas
 * group, cancels the previous run and starts every registered transition; each completion removes
 * its transition from activeTransitions, and the one that empties the list triggers Finish. The
 * easing transitions step a value frame by frame in a routine, while the clip transition starts a
 * player and waits. Registration must precede animation, because OnRegistered fetches the
 * components that the fade and slide write to.
 */
#include "framework/ui/transitions.h"

#include "base/collections.h"
#include "host/animation/clip_player.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/ui_rect.h"

TransitionController::TransitionController(SceneObject& object) : canvasGroup(object.GetComponent<CanvasGroup>()) {
  for (ITransition* transition : object.GetComponentsInChildren<ITransition>(Inactive::Include)) {
    if (!transition->ManualRegistration()) RegisterTransition(*transition);
  }
}

void TransitionController::RegisterTransition(ITransition& transition) {
  transitions.push_back(transition);
  transition.OnRegistered();
}

void TransitionController::UnregisterTransition(ITransition& transition) {
  std::erase(transitions, &transition);
  transition.OnUnregistered();
}

// The list is emptied before the cancelling starts, so a late completion finds nothing to remove
// and is ignored. The cancelled run's own callback is therefore never called.
void TransitionController::ClearActiveTransitions() {
  for (ITransition* transition : std::exchange(activeTransitions, {})) {
    if (transition) transition->CancelTransition();
  }
}

void TransitionController::Animate(void (ITransition::*start)(Callback), const Callback& onComplete) {
  canvasGroup->interactable = false;
  ClearActiveTransitions();
  // Drops the references to transitions that have since been destroyed.
  std::erase(transitions, nullptr);
  if (transitions.empty()) return Finish(onComplete);

  // All are listed before any starts, so that one which ends at once does not end the group.
  activeTransitions = transitions;
  // Iterates over a copy, since a completion may run inside the loop and register or unregister
  // transitions.
  for (ITransition* transition : std::vector(transitions)) {
    (transition->*start)([self = Ref(this), transition, onComplete] {
      // Ignores a completion that outlives the controller or belongs to a cancelled run. With
      // three transitions, the first two completions leave 2 and 1 entries, and the third leaves
      // none and finishes the group.
      if (!self || std::erase(self->activeTransitions, transition) == 0) return;
      if (self->activeTransitions.empty()) self->Finish(onComplete);
    });
  }
}

void TransitionController::Finish(const Callback& onComplete) {
  // Restored before the callback, which may start the next animation and block the controls again.
  canvasGroup->interactable = true;
  CallIfSet(onComplete);
}

float TransitionData::Shape(float fraction) const {
  switch (transitionType) {
    case TransitionType::Ease: return Easing::Ease(easeType, 0, 1, fraction);
    case TransitionType::Curve: return curve.Evaluate(fraction);
  }
  return 0;
}

template <class T>
void UIEaseTransition<T>::Describe(Description<UIEaseTransition>& d) {
  d.template Base<SceneComponent>();
  d.Field("isManualRegistration", &UIEaseTransition::isManualRegistration);
  d.Field("appear", &UIEaseTransition::appear);
  d.Field("appearStart", &UIEaseTransition::appearStart);
  d.Field("appearTarget", &UIEaseTransition::appearTarget);
  d.Field("appearData", &UIEaseTransition::appearData);
  d.Field("disappear", &UIEaseTransition::disappear);
  d.Field("disappearStart", &UIEaseTransition::disappearStart);
  d.Field("disappearTarget", &UIEaseTransition::disappearTarget);
  d.Field("disappearData", &UIEaseTransition::disappearData);
}

// With appear switched off, the value jumps to where the disappearance would start, the shown
// look. On an inactive object with appear on, the value is left untouched. Either way the
// completion comes at once, so the group is not held up.
template <class T>
void UIEaseTransition<T>::AnimateAppear(Callback onComplete) {
  if (appear && Object().IsActive()) {
    easing = StartRoutine(Ease(appearStart, appearTarget, appearData, std::move(onComplete)));
    return;
  }
  if (!appear) SetValue(disappearStart);
  CallIfSet(onComplete);
}

// Mirrors AnimateAppear: with disappear switched off, the value is set to the end of the
// appearance.
template <class T>
void UIEaseTransition<T>::AnimateDisappear(Callback onComplete) {
  if (disappear && Object().IsActive()) {
    easing = StartRoutine(Ease(disappearStart, disappearTarget, disappearData, std::move(onComplete)));
    return;
  }
  if (!disappear) SetValue(appearTarget);
  CallIfSet(onComplete);
}

// The data is copied into the routine's frame, as the routine outlasts the call that starts it.
template <class T>
Routine UIEaseTransition<T>::Ease(T start, T target, TransitionData data, Callback onComplete) {
  // Set before the delay, so the object waits in its starting look.
  SetValue(start);
  co_await Wait::RealSeconds(data.delay);
  // A duration of 0 skips the loop, and with it the division. With a duration of 0.5, an elapsed
  // time of 0.25 gives the fraction 0.5.
  for (float elapsed = 0; elapsed < data.duration;) {
    SetValue(CalculateNewValue(start, target, data.Shape(elapsed / data.duration)));
    elapsed += Time::UnscaledDelta();
    co_await Wait::NextFrame();
  }
  // The last frame rarely falls exactly on the duration, and a curve need not end at 1, so the
  // target is set outright.
  SetValue(target);
  CallIfSet(onComplete);
}

// The member templates are defined only in this source file, so another T needs a line here and an
// extern declaration in the header.
template class UIEaseTransition<float>;
template class UIEaseTransition<Vector2>;
template class UIEaseTransition<Vector3>;

void UIFadeTransition::OnRegistered() { canvasGroup = GetComponent<CanvasGroup>(); }

void UIFadeTransition::SetValue(float alpha) { canvasGroup->alpha = alpha; }

void UISlideTransition::OnRegistered() { rect = GetComponent<UIRect>(); }

void UISlideTransition::SetValue(Vector2 position) { rect->SetAnchoredPosition(position); }

void UIAnimationTransition::Describe(Description<UIAnimationTransition>& d) {
  d.Base<SceneComponent>();
  d.Field("isManualRegistration", &UIAnimationTransition::isManualRegistration);
  d.Field("anim", &UIAnimationTransition::anim);
  d.Field("appearClipName", &UIAnimationTransition::appearClipName);
  d.Field("disappearClipName", &UIAnimationTransition::disappearClipName);
}

void UIAnimationTransition::Validate(std::vector<std::string>& problems) const {
  for (const std::string& name : {appearClipName, disappearClipName}) {
    // An empty name is allowed and means that there is no clip to play.
    if (!name.empty() && !(anim && anim->Find(name))) problems.push_back("there is no clip \"" + name + "\"");
  }
}

void UIAnimationTransition::Play(const std::string& clipName, Callback onComplete) {
  // An inactive object runs no routine, and its frame would wait for ever.
  if (clipName.empty() || !Object().IsActive()) return CallIfSet(onComplete);

  anim->Play(clipName);
  // The end is timed by the clip's length, not reported by the player. Cancelling stops this wait
  // and leaves the player alone.
  waiting = StartRoutine(CallAfter(Wait::Seconds(anim->Length(clipName)), std::move(onComplete)));
}

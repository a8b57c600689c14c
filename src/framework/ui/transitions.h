// How frames come and go. A controller starts all the transitions on and below an object together,
// keeps the object's controls from answering meanwhile, and reports when the last has ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/easing.h"
#include "base/event.h"
#include "host/animation/curve.h"
#include "host/scene/scene_object.h"

class CanvasGroup;
class ClipPlayer;
class UIRect;

class ITransition {
 public:
  // A controller does not pick such a transition up by itself.
  virtual bool ManualRegistration() const = 0;
  virtual void OnRegistered() {}
  virtual void AnimateAppear(Callback onComplete) = 0;
  virtual void AnimateDisappear(Callback onComplete) = 0;
  // The completion never comes.
  virtual void CancelTransition() = 0;
  virtual void OnUnregistered() {}

 protected:
  ~ITransition() = default;
};

class TransitionController : public Tracked {
 public:
  // The object needs a CanvasGroup.
  explicit TransitionController(SceneObject& object);

  void RegisterTransition(ITransition& transition);
  void UnregisterTransition(ITransition& transition);
  // Each cancels whatever is still running.
  void AnimateAppear(const Callback& onComplete) { Animate(&ITransition::AnimateAppear, onComplete); }
  void AnimateDisappear(const Callback& onComplete) { Animate(&ITransition::AnimateDisappear, onComplete); }
  void ClearActiveTransitions();

 private:
  void Animate(void (ITransition::*start)(Callback), const Callback& onComplete);
  void Finish(const Callback& onComplete);

  Ref<CanvasGroup> canvasGroup;
  std::vector<Ref<ITransition>> transitions;
  std::vector<Ref<ITransition>> activeTransitions;
};

enum class TransitionType { Ease, Curve };
BOOST_DESCRIBE_ENUM(TransitionType, Ease, Curve)

struct TransitionData {
  // How far the change has come at a fraction of its duration.
  float Shape(float fraction) const;

  float duration = 0;
  float delay = 0;
  TransitionType transitionType = TransitionType::Ease;
  Easing::EaseType easeType = Easing::EaseType::Lerp;
  Curve curve;
};
BOOST_DESCRIBE_STRUCT(TransitionData, (), (duration, delay, transitionType, easeType, curve))

// Eases one value in real time, so it goes on while the game is paused. T is float, Vector2 or Vector3.
template <class T>
class UIEaseTransition : public SceneComponent, public ITransition {
 public:
  static void Describe(Description<UIEaseTransition>& d);

  bool ManualRegistration() const override { return isManualRegistration; }
  void AnimateAppear(Callback onComplete) override;
  void AnimateDisappear(Callback onComplete) override;
  void CancelTransition() override { easing.Stop(); }

 protected:
  virtual T CalculateNewValue(T start, T target, float ease) const { return start + (target - start) * ease; }
  virtual void SetValue(T value) = 0;

 private:
  Routine Ease(T start, T target, TransitionData data, Callback onComplete);

  bool isManualRegistration = false;
  bool appear = true;
  T appearStart{};
  T appearTarget{};
  TransitionData appearData;
  bool disappear = true;
  T disappearStart{};
  T disappearTarget{};
  TransitionData disappearData;
  RoutineHandle easing;
};

extern template class UIEaseTransition<float>;
extern template class UIEaseTransition<Vector2>;
extern template class UIEaseTransition<Vector3>;

class UIFadeTransition : public UIEaseTransition<float> {
 public:
  void OnRegistered() override;

 private:
  void SetValue(float alpha) override;

  Ref<CanvasGroup> canvasGroup;
};

class UIScaleTransition : public UIEaseTransition<Vector3> {
 private:
  void SetValue(Vector3 scale) override { Object().SetLocalScale(scale); }
};

class UISlideTransition : public UIEaseTransition<Vector2> {
 public:
  void OnRegistered() override;

 private:
  void SetValue(Vector2 position) override;

  Ref<UIRect> rect;
};

// Plays a clip and waits out its length in scaled time, so it stands still while the game is paused.
class UIAnimationTransition : public SceneComponent, public ITransition {
 public:
  static void Describe(Description<UIAnimationTransition>& d);

  bool ManualRegistration() const override { return isManualRegistration; }
  void AnimateAppear(Callback onComplete) override { Play(appearClipName, std::move(onComplete)); }
  void AnimateDisappear(Callback onComplete) override { Play(disappearClipName, std::move(onComplete)); }
  void CancelTransition() override { waiting.Stop(); }
  void Validate(std::vector<std::string>& problems) const override;

 private:
  void Play(const std::string& clipName, Callback onComplete);

  bool isManualRegistration = false;
  Ref<ClipPlayer> anim;
  std::string appearClipName;
  std::string disappearClipName;
  RoutineHandle waiting;
};

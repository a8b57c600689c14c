// Small animations that screens carry: a sliding switch, a text that pops in letter by letter, a bar
// that runs through levels, a pulse and a fade. All of them run on scaled time.
#pragma once

#include <functional>
#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "host/animation/curve.h"
#include "host/animation/tween.h"
#include "host/scene/authored_event.h"
#include "host/scene/scene_object.h"

class Button;
class CanvasGroup;
class Image;
class Label;
class UIRect;

// An on/off switch. Its object needs a Button, and its knob is anchored by its left side.
class AnimatedToggle : public SceneComponent {
 public:
  using ChangeEvent = Event<bool>;

  static void Describe(Description<AnimatedToggle>& d);

  bool IsOn() const { return isOn; }
  // Raises nothing.
  void SetValue(bool on);
  void OnClicked();
  // Follows the authored "onChange".
  ChangeEvent& OnChange() { return changed; }
  void Validate(std::vector<std::string>& problems) const override { onChange.Validate(problems); }

 private:
  void OnCreate() override;
  void OnEnable() override { Place(); }
  void OnDestroy() override;
  void Place();
  Routine Slide();
  void MoveKnob(float x);
  float TargetX() const;

  Ref<Image> backgroundImage;
  Color onColor;
  Color offColor;
  Ref<UIRect> toggleImage;
  float animationSpeed = 600;
  bool isOn = false;
  AuthoredEvent onChange;

  ChangeEvent changed;
  Ref<Button> button;
  RoutineHandle sliding;
};

// Tweens of one character of a label, which die with the label.
namespace CharacterTweens {
// Gives the label a pose for each character, all of this scale, and returns how many there are.
int Reset(Label& label, float scale);
Tween Scale(Label& label, int index, float from, float to, float seconds);
Tween OffsetY(Label& label, int index, float from, float to, float seconds);
}  // namespace CharacterTweens

class AnimatedText : public SceneComponent {
 public:
  static void Describe(Description<AnimatedText>& d);

  void Appear(Callback onComplete);
  void Disappear(Callback onComplete);

 private:
  int Restart(float scale);

  Ref<Label> target;
  TweenSequence sequence;
};

// Runs a value across a series of rising limits, such as experience across levels, and reports the
// segment that it is in. The segment before the first limit has the left index -1.
class UIAnimatedProgressBar : public SceneComponent {
 public:
  enum class SourceType { Array, Func };

  static void Describe(Description<UIAnimatedProgressBar>& d);

  // With `repeatLast` the last step goes on for ever; that takes two limits at least.
  void Initialize(std::vector<float> limits, bool repeatLastStep);
  void Initialize(std::function<float(int)> getLimit, int limitCount);

  // The limit at an index. Throws before Initialize.
  float operator[](int index) const;
  bool IsAnimating() const { return isAnimating; }
  void SetValue(float value, bool animated);
  // How far the value is through its segment.
  float FindPosition(float value, int& leftLimit) const;
  void SetPosition(float value);

  // The left and the right index.
  Event<int, int> OnLimitsChanged;
  // The value within its segment, the segment's length, and the share.
  Event<float, float, float> OnValueChanged;
  Event<> OnAnimationStarted;
  Event<> OnAnimationEnded;

 private:
  void OnFrame() override;

  // Segments a second.
  float speed = 1;

  std::optional<SourceType> sourceType;
  int maxIndex = 0;
  std::vector<float> cumulativeLimits;
  bool repeatLast = false;
  std::function<float(int)> getLimitFunc;
  int currentLeftIndex = 0;
  int currentRightIndex = 1;
  bool isAnimating = false;
  float start = 0;
  float target = 0;
  float currentValue = 0;
  float currentDuration = 0;
  float duration = 0;
};

// Scales its target along two curves, and leaves it at its natural size.
class ScaleAnimation : public SceneComponent {
 public:
  static void Describe(Description<ScaleAnimation>& d);

  void Play();
  void Stop();

 private:
  void OnEnable() override;
  void OnDisable() override;
  Routine Run();

  Ref<SceneObject> target;
  Curve xCurve;
  Curve yCurve;
  bool loop = false;
  bool cancelOnReplay = true;
  bool playOnEnable = false;
  RoutineHandle running;
};

// Fades a group in or out. One fade takes over from another where that one stands.
class FadeAnimation : public SceneComponent {
 public:
  static void Describe(Description<FadeAnimation>& d);

  void FadeIn() { FadeTo(1, fadeInDuration, false); }
  void FadeOut() { FadeTo(0, fadeOutDuration, disableOnFadeOut); }

 private:
  void FadeTo(float to, float fullDuration, bool deactivate);
  Routine Fade(float from, float to, float duration, bool deactivate);

  Ref<CanvasGroup> canvasGroup;
  float fadeInDuration = 0;
  float fadeOutDuration = 0;
  bool disableOnFadeOut = false;
  RoutineHandle fading;
};

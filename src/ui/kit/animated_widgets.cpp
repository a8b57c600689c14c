/*
 * Drives the widgets' animations in two ways: routines and OnFrame advance a value by the frame's
 * time, while the text effects hand their timing to tween sequences. Starting an animation first
 * stops or redirects the one under way, so two of them don't write to the same widget. The toggle,
 * the pulse and the fade each keep a routine handle for this, and the text keeps its sequence. The
 * progress bar has no routine: SetValue sets a start and a target, OnFrame moves between them, and
 * SetPosition turns the value into events.
 */
#include "ui/kit/animated_widgets.h"

#include <climits>
#include <limits>

#include "base/math.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/controls.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"

void AnimatedToggle::Describe(Description<AnimatedToggle>& d) {
  d.Base<SceneComponent>();
  d.Field("backgroundImage", &AnimatedToggle::backgroundImage);
  d.Field("onColor", &AnimatedToggle::onColor);
  d.Field("offColor", &AnimatedToggle::offColor);
  d.Field("toggleImage", &AnimatedToggle::toggleImage);
  d.Field("animationSpeed", &AnimatedToggle::animationSpeed);
  d.Field("isOn", &AnimatedToggle::isOn);
  d.Field("onChange", &AnimatedToggle::onChange);
  d.Handler("SetValue", &AnimatedToggle::SetValue);
}

void AnimatedToggle::OnCreate() {
  button = GetComponent<Button>();
  button->clicked.Add(this, &AnimatedToggle::OnClicked);
}

void AnimatedToggle::OnDestroy() {
  if (button) button->clicked.Remove(this, &AnimatedToggle::OnClicked);
}

// isOn has its new value before either event is raised, so listeners can read it back.
void AnimatedToggle::OnClicked() {
  SetValue(!isOn);
  onChange.Invoke(isOn);
  changed.Raise(isOn);
}

// An inactive object gets its final look at once instead of a routine, and OnEnable places it
// again when it is shown.
void AnimatedToggle::SetValue(bool on) {
  isOn = on;
  sliding.Stop();
  if (!Object().IsActive()) return Place();
  sliding = StartRoutine(Slide());
}

void AnimatedToggle::Place() {
  backgroundImage->color = isOn ? onColor : offColor;
  MoveKnob(TargetX());
}

Routine AnimatedToggle::Slide() {
  backgroundImage->color = isOn ? onColor : offColor;
  const float targetX = TargetX();
  for (float x = toggleImage->AnchoredPosition().x; x != targetX;) {
    co_await Wait::NextFrame();
    const float step = animationSpeed * Time::Delta();
    // Clamping the target to what one step can reach makes the knob land on it exactly, which the
    // loop's end test needs. With a step of 12, a knob going from 5 to 45 passes 17, 29 and 41,
    // then stops at 45.
    x = Clamp(targetX, x - step, x + step);
    MoveKnob(x);
  }
}

void AnimatedToggle::MoveKnob(float x) { toggleImage->SetAnchoredPosition({x, toggleImage->AnchoredPosition().y}); }

// Gives the knob's left edge. With a background 100 wide and a knob of 40, it is 5 when off and
// 100 - 40 - 5 = 55 when on.
float AnimatedToggle::TargetX() const {
  constexpr float kMargin = 5;
  return isOn ? UIRect::AreaOf(backgroundImage->Object()).size.x - toggleImage->Width() - kMargin : kMargin;
}

// Old tweens are killed before the poses are replaced. One left running would overwrite the new
// scale, or index past the end if the text has become shorter.
int CharacterTweens::Reset(Label& label, float scale) {
  Tweens::KillAll(label);
  label.poses.assign(label.CharacterCount(), {.scale = Vector2(scale)});
  return label.CharacterCount();
}

Tween CharacterTweens::Scale(Label& label, int index, float from, float to, float seconds) {
  return Tweens::Between(label, from, to, seconds,
                         [&label, index](float scale) { label.poses.at(index).scale = Vector2(scale); });
}

Tween CharacterTweens::OffsetY(Label& label, int index, float from, float to, float seconds) {
  return Tweens::Between(label, from, to, seconds, [&label, index](float y) { label.poses.at(index).offset.y = y; });
}

void AnimatedText::Describe(Description<AnimatedText>& d) {
  d.Base<SceneComponent>();
  d.Field("target", &AnimatedText::target);
}

int AnimatedText::Restart(float scale) {
  sequence.Kill();
  const int count = CharacterTweens::Reset(*target, scale);
  sequence = Tweens::Sequence(*target);
  return count;
}

// Letters start hidden at scale 0 and their starts are spread over the sweep. Five letters start
// at 0, 0.1, 0.2, 0.3 and 0.4 s, the last is done at 0.65 s, and the callback follows the hold at
// 1.15 s. An empty text has just the hold.
void AnimatedText::Appear(Callback onComplete) {
  constexpr float kSweepSeconds = 0.6f;
  constexpr float kLetterSeconds = 0.25f;
  constexpr float kHoldSeconds = 0.5f;

  const int count = Restart(0);
  for (int i = 0; i < count; ++i) {
    sequence.Insert(kSweepSeconds * i / (count + 1),
                    CharacterTweens::Scale(*target, i, 0, 1, kLetterSeconds).SetEase(Tweens::BackOut(5)));
  }
  sequence.AppendInterval(kHoldSeconds).OnComplete(std::move(onComplete));
}

// Four letters start to shrink at 0, 0.2, 0.4 and 0.6 s, and the callback comes at 0.75 s, with no
// hold.
void AnimatedText::Disappear(Callback onComplete) {
  constexpr float kSweepSeconds = 1;
  constexpr float kLetterSeconds = 0.15f;

  const int count = Restart(1);
  for (int i = 0; i < count; ++i) {
    sequence.Insert(kSweepSeconds * i / (count + 1),
                    CharacterTweens::Scale(*target, i, 1, 0, kLetterSeconds).SetEase(Tweens::BackIn(5)));
  }
  sequence.OnComplete(std::move(onComplete));
}

void UIAnimatedProgressBar::Describe(Description<UIAnimatedProgressBar>& d) {
  d.Base<SceneComponent>();
  d.Field("speed", &UIAnimatedProgressBar::speed);
}

// Two limits are needed because the repeated step is the difference of the last two. The check
// precedes the assignments, so a rejected call leaves the bar as it was.
void UIAnimatedProgressBar::Initialize(std::vector<float> limits, bool repeatLastStep) {
  if (repeatLastStep && limits.size() < 2) throw std::invalid_argument("Repeating the last step takes two limits");

  sourceType = SourceType::Array;
  cumulativeLimits = std::move(limits);
  repeatLast = repeatLastStep;
  maxIndex = repeatLast ? INT_MAX : static_cast<int>(cumulativeLimits.size());
}

// The function must also accept -1, which FindPosition asks for when the value lies below the
// first limit.
void UIAnimatedProgressBar::Initialize(std::function<float(int)> getLimit, int limitCount) {
  sourceType = SourceType::Func;
  getLimitFunc = std::move(getLimit);
  maxIndex = limitCount;
}

float UIAnimatedProgressBar::operator[](int index) const {
  if (!sourceType) throw std::logic_error("Animated progressbar is not initialized");
  if (sourceType == SourceType::Func) return getLimitFunc(index);

  const int count = static_cast<int>(cumulativeLimits.size());
  if (index < 0) return 0;
  if (index < count) return cumulativeLimits[index];
  if (!repeatLast) return std::numeric_limits<float>::max();

  const float last = cumulativeLimits.back();
  // With limits 10, 30 and 60 the last step is 30, so index 3 gives 90 and index 4 gives 120.
  return last + (last - cumulativeLimits[count - 2]) * (index - count + 1);
}

// Stops at the first limit above the value, so the limits must rise. With 10, 30 and 60, a value
// of 25 has left index 0 and share 15 / 20 = 0.75, and a value of exactly 30 opens the next
// segment. The search ends at the last limit, so 75 stays in the last segment with a share of 1.5.
float UIAnimatedProgressBar::FindPosition(float value, int& leftLimit) const {
  const UIAnimatedProgressBar& limits = *this;
  int right = 0;
  while (right < maxIndex - 1 && limits[right] <= value) ++right;

  leftLimit = right - 1;
  return (value - limits[leftLimit]) / (limits[right] - limits[leftLimit]);
}

// OnValueChanged is raised at each call, OnLimitsChanged only when the segment differs from the
// stored one. That one starts at index 0, so a first value in segment 0 raises no OnLimitsChanged.
void UIAnimatedProgressBar::SetPosition(float value) {
  const UIAnimatedProgressBar& limits = *this;
  int left = 0;
  const float share = FindPosition(value, left);
  OnValueChanged.Raise(value - limits[left], limits[left + 1] - limits[left], share);
  if (left == currentLeftIndex) return;

  currentLeftIndex = left;
  currentRightIndex = left + 1;
  OnLimitsChanged.Raise(currentLeftIndex, currentRightIndex);
}

// An animated call starts from the value now shown, so a new target in mid-run causes no jump, and
// OnAnimationStarted is raised again. A direct call ends a running animation and raises
// OnAnimationEnded after the new position.
void UIAnimatedProgressBar::SetValue(float value, bool animated) {
  const bool wasAnimating = std::exchange(isAnimating, animated);
  if (!animated) currentValue = value;
  start = currentValue;
  target = value;
  // Measured in units of the value, not in seconds.
  duration = std::abs(target - start);
  currentDuration = 0;
  if (animated) return OnAnimationStarted.Raise();

  SetPosition(value);
  if (wasAnimating) OnAnimationEnded.Raise();
}

void UIAnimatedProgressBar::OnFrame() {
  if (!isAnimating) return;

  // Scaling by the segment's length makes each segment take about the same time. At speed 2, a
  // segment 20 long is crossed at 40 units a second, in half a second.
  const float segment = std::abs((*this)[currentRightIndex] - (*this)[currentLeftIndex]);
  currentDuration += Time::Delta() * segment * speed;
  if (currentDuration < duration) {
    currentValue = Easing::Lerp(start, target, currentDuration / duration);
  } else {
    isAnimating = false;
    currentValue = target;
    // Listeners hear of the end before the last OnValueChanged, which SetPosition raises below.
    OnAnimationEnded.Raise();
  }
  SetPosition(currentValue);
}

void ScaleAnimation::Describe(Description<ScaleAnimation>& d) {
  d.Base<SceneComponent>();
  d.Field("target", &ScaleAnimation::target);
  d.Field("xCurve", &ScaleAnimation::xCurve);
  d.Field("yCurve", &ScaleAnimation::yCurve);
  d.Field("loop", &ScaleAnimation::loop);
  d.Field("cancelOnReplay", &ScaleAnimation::cancelOnReplay);
  d.Field("playOnEnable", &ScaleAnimation::playOnEnable);
  d.Handler("Play", &ScaleAnimation::Play);
  d.Handler("Stop", &ScaleAnimation::Stop);
}

void ScaleAnimation::OnEnable() {
  if (playOnEnable) Play();
}

void ScaleAnimation::OnDisable() { Stop(); }

// While a run is under way, a new call restarts it or, without cancelOnReplay, is ignored.
void ScaleAnimation::Play() {
  if (!Object().IsActive() || (running && !cancelOnReplay)) return;

  if (!target) target = Object();
  running.Stop();
  running = StartRoutine(Run());
}

// A run that is cut short leaves the target in mid-pulse, hence the reset. The target may still be
// null if Play has not run.
void ScaleAnimation::Stop() {
  running.Stop();
  if (target) target->SetLocalScale({1, 1, 1});
}

Routine ScaleAnimation::Run() {
  const float duration = std::max(xCurve.Length(), yCurve.Length());
  do {
    for (float elapsed = 0; elapsed < duration;) {
      target->SetLocalScale({xCurve.Evaluate(elapsed), yCurve.Evaluate(elapsed), 1});
      elapsed += Time::Delta();
      co_await Wait::NextFrame();
    }
    target->SetLocalScale({1, 1, 1});
  } while (loop && duration > 0);
}

void FadeAnimation::Describe(Description<FadeAnimation>& d) {
  d.Base<SceneComponent>();
  d.Field("canvasGroup", &FadeAnimation::canvasGroup);
  d.Field("fadeInDuration", &FadeAnimation::fadeInDuration);
  d.Field("fadeOutDuration", &FadeAnimation::fadeOutDuration);
  d.Field("disableOnFadeOut", &FadeAnimation::disableOnFadeOut);
  d.Handler("FadeIn", &FadeAnimation::FadeIn);
  d.Handler("FadeOut", &FadeAnimation::FadeOut);
}

void FadeAnimation::FadeTo(float to, float fullDuration, bool deactivate) {
  const float from = fading ? canvasGroup->alpha : 1 - to;
  fading.Stop();
  canvasGroup->Object().SetActive(true);
  fading = StartRoutine(Fade(from, to, fullDuration * std::abs(to - from), deactivate));
}

Routine FadeAnimation::Fade(float from, float to, float duration, bool deactivate) {
  for (float elapsed = 0; elapsed < duration;) {
    canvasGroup->alpha = Lerp(from, to, elapsed / duration);
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  // The loop stops short of the end value, so it is set here. A duration of zero comes straight to
  // this line.
  canvasGroup->alpha = to;
  if (deactivate) canvasGroup->Object().SetActive(false);
}

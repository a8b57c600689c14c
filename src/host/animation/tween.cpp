/*
 * Runs tweens from one shared runner, which moves each forward in the animation phase and sweeps
 * out the ended ones after the loop. A handle shares the tween's state with the runner and changes
 * it in place. A sequence is a tween whose parts are other tweens: the runner skips those, and the
 * sequence passes them its own time less their start. Ending a tween merely marks it, so callbacks
 * may kill tweens while the runner is still walking the list.
 */
#include "host/animation/tween.h"

#include <limits>
#include <numbers>

#include "base/process_state.h"
#include "host/host.h"
#include "host/log.h"
#include "host/scene/scene_object.h"
#include "host/time.h"

struct TweenState {
  struct Part {
    float start;
    std::shared_ptr<TweenState> tween;
  };

  bool IsActive() const { return !isOver && life.IsAlive(); }
  // A delay of 0.5 with three loops of 1 second gives 3.5. A negative count never ends by time.
  float Span() const { return loops < 0 ? std::numeric_limits<float>::infinity() : delay + duration * loops; }
  float ShareAt(float played) const;
  // Shows the tween as it is so many seconds after its start. Time only moves on.
  void MoveTo(float seconds);
  void End();

  const Tracked* target = nullptr;
  Lifetime life;
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool isRealTime = false;
  EaseFunction ease;
  Callback begin;
  std::function<void(float)> apply;
  Callback onUpdate;
  Callback onComplete;

  std::vector<Part> parts;
  float lastAppended = 0;

  float elapsed = 0;
  bool isInSequence = false;
  bool isOver = false;
};

float TweenState::ShareAt(float played) const {
  // Testing the duration first also keeps a zero one out of the division below.
  const bool isDone = duration <= 0 || played + delay >= Span();
  const int loop = isDone ? loops - 1 : FloorToInt(played / duration);
  float share = isDone ? 1 : played / duration - loop;
  // Odd loops run backwards: with a duration of 1, 1.25 seconds played is loop 1 at 0.25, which
  // becomes 0.75. Two finished loops therefore end at 0.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) share = 1 - share;
  // The ends skip the easing, so a tween lands exactly even if its easing does not give 0 and 1
  // there.
  if (share <= 0 || share >= 1) return Clamp01(share);
  return ease ? ease(share) : Easing::QuadOut(0, 1, share);
}

void TweenState::MoveTo(float seconds) {
  if (!IsActive() || seconds < delay) return;
  const bool isDone = seconds >= Span();
  // Infinity carries every part past its end, whatever rounding did to the sum of their times.
  const float played = isDone ? std::numeric_limits<float>::infinity() : seconds - delay;
  // Taken out before the call, so it runs once. It must come before `apply`, since Tweens::To
  // reads its starting value here.
  CallIfSet(std::exchange(begin, {}));
  if (apply) apply(ShareAt(played));
  for (size_t i = 0; i < parts.size() && IsActive(); ++i) {
    // A copy, because a callback may add parts and move the vector's contents. A part that starts
    // at 0.5 gets 0.7 when the sequence is at 1.2.
    const Part part = parts[i];
    part.tween->MoveTo(played - part.start);
  }
  if (IsActive()) CallIfSet(onUpdate);
  if (!isDone || !IsActive()) return;
  // Ended before the callback, which thus finds the tween inactive and cannot complete it twice.
  End();
  CallIfSet(std::exchange(onComplete, {}));
}

void TweenState::End() {
  isOver = true;
  for (const Part& part : parts) part.tween->End();
}

namespace {

class Runner : public Tracked {
 public:
  Runner() { Host::On(Phase::Animation).Add(this, &Runner::Advance); }
  ~Runner() override {
    for (const auto& tween : tweens) Release(*tween);
  }

  std::shared_ptr<TweenState> Add(const Tracked& target) {
    return tweens.emplace_back(std::make_shared<TweenState>(TweenState{&target, Lifetime::Of(&target)}));
  }

  void KillAll(const Tracked& target) {
    for (const auto& tween : tweens) {
      if (tween->target == &target) tween->End();
    }
  }

 private:
  // A callback may hold the tween's own handle, which would keep both alive for good.
  static void Release(TweenState& tween) { tween = {.isOver = true}; }

  void Advance() {
    // What a callback starts waits for the next frame.
    for (size_t i = 0, count = tweens.size(); i < count; ++i) {
      // The state is held by pointer, so this reference survives callbacks that add tweens to the
      // list.
      TweenState& tween = *tweens[i];
      if (tween.isInSequence) continue;
      tween.elapsed += tween.isRealTime ? Time::UnscaledDelta() : Time::Delta();
      // Ending a sequence whose target died also ends its parts, which would otherwise stay in the
      // list, as nothing else moves them.
      if (!Log::Guard([&] { tween.MoveTo(tween.elapsed); }) || !tween.IsActive()) tween.End();
    }
    std::erase_if(tweens, [](const auto& tween) {
      if (tween->isOver) Release(*tween);
      return tween->isOver;
    });
  }

  std::vector<std::shared_ptr<TweenState>> tweens;
};

Tween TransformTo(SceneObject& object, Vector3 (SceneObject::*get)() const, void (SceneObject::*set)(Vector3),
                  Vector3 to, float seconds) {
  return Tweens::To(object, std::bind_front(get, &object), std::bind_front(set, &object), to, seconds);
}

}  // namespace

Tween Tween::SetEase(Easing::EaseType type) const {
  return SetEase([type](float share) { return Easing::Ease(type, 0, 1, share); });
}

Tween Tween::SetEase(EaseFunction ease) const {
  if (IsActive()) state->ease = std::move(ease);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (IsActive()) state->delay = seconds;
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  // A sequence has no `apply`, so it keeps its single loop.
  if (!IsActive() || !state->apply) return *this;
  state->loops = count == 0 ? 1 : count;
  state->loopType = type;
  return *this;
}

Tween Tween::InRealTime() const {
  if (IsActive()) state->isRealTime = true;
  return *this;
}

Tween Tween::OnUpdate(Callback callback) const {
  if (IsActive()) state->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(Callback callback) const {
  if (IsActive()) state->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const { return state && state->IsActive(); }

void Tween::Kill() const {
  if (state) state->End();
}

void Tween::Complete() const {
  // The copy keeps the state alive if a callback drops the handle this was called on.
  if (const std::shared_ptr<TweenState> kept = state) kept->MoveTo(std::numeric_limits<float>::infinity());
}

TweenSequence TweenSequence::Append(const Tween& tween) const {
  // Join inserts at this mark, so moving it to the present end puts the tween after everything.
  // Later joins start there too.
  if (IsActive()) state->lastAppended = state->duration;
  return Join(tween);
}

TweenSequence TweenSequence::Join(const Tween& tween) const { return Insert(state ? state->lastAppended : 0, tween); }

TweenSequence TweenSequence::Insert(float seconds, const Tween& tween) const {
  if (!IsActive() || !tween.IsActive()) return *this;
  tween.state->isInSequence = true;
  state->parts.push_back({seconds, tween.state});
  // A part may outlast those added after it, so the longer end is kept.
  state->duration = std::max(state->duration, seconds + tween.state->Span());
  return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const {
  if (!IsActive()) return *this;
  // A tween joined after an interval starts with the interval, not after it.
  state->lastAppended = state->duration;
  state->duration += seconds;
  return *this;
}

TweenSequence TweenSequence::AppendCallback(Callback callback) const {
  // The callback is the completion of a tween of no length, so it fires when the sequence reaches
  // that point.
  return IsActive() ? Append(Tweens::Run(*state->target, 0, {}).OnComplete(std::move(callback))) : *this;
}

namespace Tweens {

Tween Run(const Tracked& target, float seconds, std::function<void(float)> apply, Callback begin) {
  const std::shared_ptr<TweenState> state = ProcessState<Runner>().Add(target);
  // A negative time counts as zero, and such a tween completes on its first step unless delayed.
  state->duration = std::max(seconds, 0.0f);
  state->apply = std::move(apply);
  state->begin = std::move(begin);
  return Tween(state);
}

TweenSequence Sequence(const Tracked& target) { return TweenSequence(ProcessState<Runner>().Add(target)); }

void KillAll(const Tracked& target) { ProcessState<Runner>().KillAll(target); }

Tween MoveTo(SceneObject& object, Vector3 worldPosition, float seconds) {
  return TransformTo(object, &SceneObject::Position, &SceneObject::SetPosition, worldPosition, seconds);
}

Tween LocalMoveTo(SceneObject& object, Vector3 position, float seconds) {
  return TransformTo(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, position, seconds);
}

Tween ScaleTo(SceneObject& object, Vector3 scale, float seconds) {
  return TransformTo(object, &SceneObject::LocalScale, &SceneObject::SetLocalScale, scale, seconds);
}

Tween RotateTo(SceneObject& object, Vector3 localAngles, float seconds) {
  return TransformTo(object, &SceneObject::LocalAngles, &SceneObject::SetLocalAngles, localAngles, seconds);
}

EaseFunction BackIn(float overshoot) {
  // Starts by backing below 0: an overshoot of 2 gives -0.125 at half time, and still 1 at the
  // end.
  return [overshoot](float t) { return t * t * ((overshoot + 1) * t - overshoot); };
}

EaseFunction BackOut(float overshoot) {
  // BackIn turned around, so the same overshoot of 2 gives 1.125 at half time.
  return [in = BackIn(overshoot)](float t) { return 1 - in(1 - t); };
}

EaseFunction ElasticOut(float amplitude, float period) {
  // Below 1, the arcsine of `1 / amplitude` would not be a number.
  amplitude = std::max(amplitude, 1.0f);
  return [amplitude, period](float t) {
    // The shift makes the sine term exactly -1 at time 0, whatever the amplitude, so the curve
    // starts at 0.
    const float angle = t / period * 2 * std::numbers::pi_v<float> - std::asin(1 / amplitude);
    return 1 + amplitude * std::exp2(-10 * t) * std::sin(angle);
  };
}

}  // namespace Tweens

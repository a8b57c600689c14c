// A tween eases a value over time. It starts by itself with the frame's animation phase, and dies
// with its target. Unless told otherwise it eases with QuadOut and runs on scaled time.
//
//   Tweens::ScaleTo(card, Vector3(1.2f), 0.5f).SetEase(Easing::EaseType::BackOut).OnComplete([this] { Settle(); });
//   Tweens::Between(*this, 0, 10, 0.3f, [this](int count) { SetCount(count); });
//   Tweens::Sequence(card).Append(Tweens::ScaleTo(card, big, 0.5f)).AppendInterval(0.5f).AppendCallback(done);
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "base/easing.h"
#include "base/event.h"
#include "base/math.h"

class SceneObject;
struct TweenState;

// Maps the share of the time that has passed to the share of the way.
using EaseFunction = std::function<float(float)>;

enum class LoopType { Restart, Yoyo };

// A handle. Dropping it lets the tween run on; on an empty or ended one every call does nothing.
class Tween {
 public:
  static constexpr int kForever = -1;

  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state(std::move(state)) {}

  Tween SetEase(Easing::EaseType type) const;
  Tween SetEase(EaseFunction ease) const;
  Tween SetDelay(float seconds) const;
  // There and back is two loops.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  Tween InRealTime() const;
  Tween OnUpdate(Callback callback) const;
  Tween OnComplete(Callback callback) const;

  bool IsActive() const;
  // Stops where it is, without completing.
  void Kill() const;
  // Jumps to the end and completes.
  void Complete() const;

 protected:
  friend class TweenSequence;
  std::shared_ptr<TweenState> state;
};

// Tweens on one timeline. A tween that is added takes its clock, and its end, from the sequence; set
// its delay and loops first. A sequence itself plays once.
class TweenSequence : public Tween {
 public:
  using Tween::Tween;

  // After everything so far.
  TweenSequence Append(const Tween& tween) const;
  // Together with the one appended last.
  TweenSequence Join(const Tween& tween) const;
  TweenSequence Insert(float seconds, const Tween& tween) const;
  TweenSequence AppendInterval(float seconds) const;
  TweenSequence AppendCallback(Callback callback) const;
};

namespace Tweens {

// Calls `apply` with the eased share of the way; `begin`, if any, runs once before it, after the delay.
Tween Run(const Tracked& target, float seconds, std::function<void(float)> apply, Callback begin = {});
TweenSequence Sequence(const Tracked& target);
void KillAll(const Tracked& target);

// From whatever `get` gives when the tween begins. Whole numbers are rounded.
template <class T, class Get, class Set>
Tween To(const Tracked& target, Get get, Set set, T to, float seconds) {
  auto from = std::make_shared<T>();
  const auto apply = [from, to, set](float share) {
    if constexpr (std::is_integral_v<T>) {
      set(SaturatingCast<T>(RoundHalfToEven(*from + (static_cast<double>(to) - *from) * share)));
    } else {
      set(share == 1 ? to : LerpUnclamped(*from, to, share));
    }
  };
  return Run(target, seconds, apply, [from, get] { *from = get(); });
}

template <class T, class Set>
Tween Between(const Tracked& target, T from, T to, float seconds, Set set) {
  return To(
      target, [from] { return from; }, set, to, seconds);
}

Tween MoveTo(SceneObject& object, Vector3 worldPosition, float seconds);
Tween LocalMoveTo(SceneObject& object, Vector3 position, float seconds);
Tween ScaleTo(SceneObject& object, Vector3 scale, float seconds);
Tween RotateTo(SceneObject& object, Vector3 localAngles, float seconds);

// Easings with their strength set by hand.
EaseFunction BackIn(float overshoot);
EaseFunction BackOut(float overshoot);
EaseFunction ElasticOut(float amplitude, float period);

}  // namespace Tweens

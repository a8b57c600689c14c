/*
 * Moves icons across the screen along curves with one control point, one routine for each kind of
 * icon. A flight prepares its object and then steps a loop once a frame: elapsed time over
 * duration is eased into a share, Bend turns the share into a point, and the object is placed
 * there. A duration of zero skips the loop, so nothing is ever divided by it. After the loop
 * onReached is called; kinds with particles then wait for them to die, so their routine outlasts
 * the arrival. PopAndSpin and Hop hold the loops that several kinds share, and take the object as
 * a parameter because those motion classes are not components.
 */
#include "ui/kit/icon_flights.h"

#include <numbers>

#include "base/math.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "framework/utils/number_extensions.h"
#include "framework/utils/random_utils.h"
#include "host/draw/particles.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "ui/kit/object_preview.h"
#include "ui/kit/sprite_loader.h"

namespace {

using Easing::EaseType;

// A swoop first dives towards a point this far below its start, and up to this far aside.
constexpr float kSwoopDepth = 700;
// In the currency flight this is multiplied by the data's scale, so an icon at scale 0.5 strays at
// most 75 to either side.
constexpr float kSwoopSway = 150;

// Maps a fraction of the time to a share of the way, with 0 and 1 as the ends of the easing.
float Eased(EaseType type, float fraction) { return Easing::Ease(type, 0, 1, fraction); }

// The share is clamped, so an easing that overshoots cannot carry the icon past either end. The
// points are handed to Bezier with the destination first.
Vector2 Bend(Vector2 from, Vector2 control, Vector2 to, float share) {
  return Easing::Bezier(Clamp01(share), to, control, from);
}

// Subtracts the sway as well as the depth: from (100, 900) with a sway of 50 the control point is
// (50, 200). A negative sway bends the path to the other side.
Vector2 Swoop(Vector2 from, Vector2 to, float sway, float share) {
  return Bend(from, from - Vector2{sway, kSwoopDepth}, to, share);
}

// Rises from 0 to 1 and falls back.
float Hump(float share) { return std::sin(std::numbers::pi_v<float> * share); }

// Adds to the present angles, so the turn builds up from frame to frame and its speed does not
// depend on the frame rate.
void Turn(SceneObject& object, float degreesASecond) {
  object.SetLocalAngles(object.LocalAngles() + Vector3{0, 0, degreesASecond * Time::Delta()});
}

// The list is taken by value, so the suspended routine keeps its own copy. Waiting for the
// emitters one after another still ends only when each has been seen empty, and an empty list ends
// at once.
Routine WaitForParticles(ParticleSystems systems) {
  for (const Ref<ParticleEmitter>& system : systems) {
    while (system->ParticleCount() > 0) co_await Wait::NextFrame();
  }
}

}  // namespace

void CurrencyFlyingObject::Describe(Description<CurrencyFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("canvasGroup", &CurrencyFlyingObject::canvasGroup);
  d.Field("fadeInDuration", &CurrencyFlyingObject::fadeInDuration);
  d.Field("spreadRadius", &CurrencyFlyingObject::spreadRadius);
  d.Field("spreadSpeed", &CurrencyFlyingObject::spreadSpeed);
  d.Field("minDelay", &CurrencyFlyingObject::minDelay);
  d.Field("maxDelay", &CurrencyFlyingObject::maxDelay);
  d.Field("speed", &CurrencyFlyingObject::speed);
  d.Field("easeType", &CurrencyFlyingObject::easeType);
}

// Three stages follow one another: a random wait while invisible, a slow drift to a random point
// nearby, and the swoop from that point. The fade is started but not awaited, so it runs alongside
// the drift.
Routine CurrencyFlyingObject::Fly(Data data, Callback onReached) {
  Object().SetLocalScale(Vector3(data->scale));
  canvasGroup->alpha = 0;
  co_await Wait::Seconds(Random::Range(minDelay, maxDelay));
  StartRoutine(FadeIn());

  const Vector2 start = data->StartCanvasPosition;
  // With no radius the spread point is the start itself, and the drift has no distance to cover.
  const Vector2 spread = spreadRadius > 0 ? start + Random::InsideUnitCircle() * spreadRadius : start;
  const float spreadDuration = Duration(start, spread, spreadSpeed);
  for (float elapsed = 0; elapsed < spreadDuration;) {
    MoveTo(Lerp(start, spread, elapsed / spreadDuration));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }

  const float duration = Duration(spread, data->EndCanvasPosition, speed);
  // Picked once for the whole flight; a new value each frame would make the path jitter.
  const float sway = Random::Range(-kSwoopSway, kSwoopSway) * data->scale;
  for (float elapsed = 0; elapsed < duration;) {
    // The destination is read from the data again each frame, but the duration stays as it was
    // worked out before the loop.
    MoveTo(Swoop(spread, data->EndCanvasPosition, sway, Eased(easeType, elapsed / duration)));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  onReached();
}

Routine CurrencyFlyingObject::FadeIn() {
  for (float elapsed = 0; elapsed < fadeInDuration;) {
    canvasGroup->alpha = elapsed / fadeInDuration;
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  // The loop leaves off before the fraction reaches 1, so full opacity is set here. It also covers
  // a fade of zero length, where the loop never runs.
  canvasGroup->alpha = 1;
}

void NewCurrencyFlyingObject::Describe(Description<NewCurrencyFlyingObject>& d) {
  d.Base<CurrencyFlyingObject>();
  d.Field("image", &NewCurrencyFlyingObject::image);
}

Routine NewCurrencyFlyingObject::Fly(Data data, Callback onReached) {
  // This is an ordinary function that returns the base class's routine, not a coroutine itself, so
  // the sprite is set during the call. The id has to be read before the data is moved on.
  image->sprite = SpriteLoader::GetSprite(ConfigManager::GetConfig(data->currencyId)->info().image);
  return CurrencyFlyingObject::Fly(std::move(data), std::move(onReached));
}

void BezierFlyingObject::Describe(Description<BezierFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("image", &BezierFlyingObject::image);
  d.Field("speed", &BezierFlyingObject::speed);
  d.Field("easeType", &BezierFlyingObject::easeType);
  d.Field("particleSystems", &BezierFlyingObject::particleSystems);
}

// The image is optional: a flight may consist of particles alone. It is shown again at the start
// because the end of a flight hides it.
Routine BezierFlyingObject::Fly(Data data, Callback onReached) {
  if (image) image->SetEnabled(true);

  const float duration = Duration(data->StartCanvasPosition, data->EndCanvasPosition, speed);
  const float sway = Random::Range(-kSwoopSway, kSwoopSway);
  for (float elapsed = 0; elapsed < duration;) {
    MoveTo(Swoop(data->StartCanvasPosition, data->EndCanvasPosition, sway, Eased(easeType, elapsed / duration)));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }

  // The icon vanishes on arrival, while the particles it left behind are given time to fade before
  // the routine ends.
  if (image) image->SetEnabled(false);
  onReached();
  co_await WaitForParticles(particleSystems);
}

void CurvedFlyingObject::Describe(Description<CurvedFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("images", &CurvedFlyingObject::images);
  d.Field("startingScale", &CurvedFlyingObject::startingScale);
  d.Field("endingScale", &CurvedFlyingObject::endingScale);
  d.Field("easeType", &CurvedFlyingObject::easeType);
  d.Field("flySpeed", &CurvedFlyingObject::flySpeed);
  d.Field("rotateSpeed", &CurvedFlyingObject::rotateSpeed);
  d.Field("particleSystems", &CurvedFlyingObject::particleSystems);
  d.Field("minDuration", &CurvedFlyingObject::minDuration);
  d.Field("midPointOffset", &CurvedFlyingObject::midPointOffset);
  d.Field("midPointOffsetY", &CurvedFlyingObject::midPointOffsetY);
  d.Field("rotateTarget", &CurvedFlyingObject::rotateTarget);
  d.Field("shadow", &CurvedFlyingObject::shadow);
}

// Both ends are read once here, the far one only after the pause, so a target that moves during
// the pause is still met but a later move is not followed.
Routine CurvedFlyingObject::Fly(Data data, Callback onReached) {
  constexpr float kPauseBeforeFlight = 0.1f;

  const Vector2 start = data->StartCanvasPosition;
  Object().SetLocalAngles({});
  MoveTo(start);
  for (const Ref<Image>& image : images) image->SetEnabled(true);
  co_await Wait::Seconds(kPauseBeforeFlight);

  const Vector2 end = data->EndCanvasPosition;
  // The offsets are subtracted from the midpoint. From (0, 0) to (400, 200) with the default
  // offsets of 250 and 0, the control point is (200 - 250, 100) = (-50, 100), so the arc bulges to
  // the left.
  const Vector2 control = (start + end) / 2.0f - Vector2{midPointOffset, midPointOffsetY};
  // The lower bound keeps a flight between two close points from being over in a frame or two.
  const float duration = std::max(Duration(start, end, flySpeed), minDuration);
  for (float elapsed = 0; elapsed < duration;) {
    const float share = Eased(easeType, elapsed / duration);
    MoveTo(Bend(start, control, end, share));
    // The scale is not clamped as the position is, so an easing that swings past 1 makes the icon
    // overshoot its final size while it stays on the path.
    Object().SetLocalScale(LerpUnclamped(startingScale, endingScale, share));
    Spin(share);
    // Progress is the plain fraction of time, not the eased share, and is reported before the
    // step, so it stays below 1 here.
    data->ReportProgress(elapsed / duration);
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }

  // The last frame of the loop falls short of the end, so the final scale is set outright, and the
  // final position below.
  Object().SetLocalScale(endingScale);
  onReached();
  MoveTo(end);
  for (const Ref<Image>& image : images) image->SetEnabled(false);
  co_await WaitForParticles(particleSystems);
}

// The shadow copies the turn and drifts away from the icon and back. Halfway it stands at the full
// (40, -60); at a quarter of the way the hump is about 0.71, which gives about (28, -42). At both
// ends the offset is zero. The shadow is optional, the turning target is not.
void CurvedFlyingObject::Spin(float share) {
  constexpr Vector3 kFarthestShadow{40, -60, 0};

  Turn(*rotateTarget, rotateSpeed);
  if (!shadow) return;
  shadow->SetLocalAngles(rotateTarget->LocalAngles());
  shadow->SetLocalPosition(kFarthestShadow * Hump(share));
}

// Progress is reported during the flight only, not while the icon pops up.
Routine PopAndSpinMotion::PopAndSpin(Ref<SceneObject> object, FlyingObjectDataPtr data, Vector3 endScale) {
  // The last of the wobble is too faint to wait for.
  constexpr float kSkippedWobble = 0.2f;
  constexpr float kOvershoot = 1.7f;

  const Vector2 start = data->StartCanvasPosition;
  object->SetLocalAngles({});
  object->SetLocalPosition(ToVector3(start));
  // The easing is still measured against the whole scaleUpDuration, but the loop leaves 0.2
  // seconds early: with a duration of 1 it stops at 0.8 and the scale snaps to maxScale. A
  // duration of 0.2 or less skips the pop.
  for (float elapsed = 0; elapsed < scaleUpDuration - kSkippedWobble;) {
    object->SetLocalScale(maxScale * Eased(EaseType::ElasticOut, elapsed / scaleUpDuration));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  object->SetLocalScale(maxScale);

  const Vector2 end = data->EndCanvasPosition;
  // The control point lies beyond the target on the horizontal axis. From x = 0 to x = 100 it is
  // at 50 + 170 = 220, so the icon swings wide before it comes in. When both ends share one x the
  // offset is zero and the path is straight.
  const Vector2 control = (start + end) / 2.0f + Vector2{kOvershoot * (end.x - start.x), 0};
  const float duration = FlyingObjectBase::Duration(start, end, flySpeed);
  for (float elapsed = 0; elapsed < duration;) {
    const float fraction = elapsed / duration;
    // The size changes evenly with time while the position eases in, so the icon has done half its
    // scaling after only a quarter of its way along the curve's share.
    object->SetLocalScale(Lerp(maxScale, endScale, fraction));
    object->SetLocalPosition(ToVector3(Bend(start, control, end, Eased(EaseType::QuadIn, fraction))));
    Turn(*object, rotateSpeed);
    elapsed += Time::Delta();
    // Reported after the step, so the last value is 1 or a little more: with a duration of 0.5 and
    // frames of 0.2 the reports are 0.4, 0.8 and 1.2.
    data->ReportProgress(elapsed / duration);
    co_await Wait::NextFrame();
  }
}

void StarFlyingObject::Describe(Description<StarFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  // The motion is not declared as a base of the description, so its fields, the particle systems
  // among them, are added through its own template.
  DescribeMotion(d);
  d.Field("starImage", &StarFlyingObject::starImage);
}

Routine StarFlyingObject::Fly(Data data, Callback onReached) {
  starImage->SetEnabled(true);
  // The star settles towards its natural size and is then hidden by switching off its image, which
  // leaves the particles running.
  co_await PopAndSpin(Object(), data, Vector3(1));
  onReached();
  starImage->SetEnabled(false);
  co_await WaitForParticles(particleSystems);
}

void StatTokenFlyingObject::Describe(Description<StatTokenFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
  d.Field("viewModel", &StatTokenFlyingObject::viewModel);
}

Routine StatTokenFlyingObject::Fly(Data data, Callback onReached) {
  viewModel->Initialize(data->id);
  // An end scale of zero makes the token shrink away as it flies, so there is no image to switch
  // off.
  co_await PopAndSpin(Object(), data, Vector3(0));
  onReached();
  co_await WaitForParticles(particleSystems);
}

void RemainingMoveFlyingObject::Describe(Description<RemainingMoveFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("speed", &RemainingMoveFlyingObject::speed);
  d.Field("easeType", &RemainingMoveFlyingObject::easeType);
  d.Field("trail", &RemainingMoveFlyingObject::trail);
  d.Field("hitParticle", &RemainingMoveFlyingObject::hitParticle);
  d.Field("particleSystems", &RemainingMoveFlyingObject::particleSystems);
}

Routine RemainingMoveFlyingObject::Fly(Data data, Callback onReached) {
  constexpr int kLeastBend = 100;
  constexpr int kMostBend = 300;

  hitParticle->SetActive(false);
  const Vector2 way = data->EndCanvasPosition - data->StartCanvasPosition;
  // The perpendicular of the way, pointing to a random side. For a way of (300, 0) it is (0, 1) or
  // (0, -1), and a bend of 200 puts the control point at 200 above or below the midpoint.
  const Vector2 side = Normalized(Vector2{-way.y, way.x}) * static_cast<float>(RandomUtils::Sign());
  const Vector2 bend = side * static_cast<float>(Random::Range(kLeastBend, kMostBend));
  const float duration = Duration(data->StartCanvasPosition, data->EndCanvasPosition, speed);
  for (float elapsed = 0; elapsed < duration;) {
    const Vector2 start = data->StartCanvasPosition;
    const Vector2 end = data->EndCanvasPosition;
    // The ends are read each frame, so the curve follows them if they move, while the bend keeps
    // the side and size it got at the start.
    MoveTo(Bend(start, (start + end) / 2.0f + bend, end, Eased(easeType, elapsed / duration)));
    elapsed += Time::Delta();
    data->ReportProgress(elapsed / duration);
    co_await Wait::NextFrame();
  }

  // The caller hears of the arrival first. Then the burst is shown, and it is switched off only
  // after the trail and the particles have run out.
  onReached();
  hitParticle->SetActive(true);
  while (trail->PointCount() > 0) co_await Wait::NextFrame();
  co_await WaitForParticles(particleSystems);
  hitParticle->SetActive(false);
}

// The callback receives the eased share and is held by value, so it lives as long as the suspended
// routine.
Routine HopMotion::Hop(Ref<SceneObject> object, FlyingObjectDataPtr data, std::function<Vector3(float)> scaleAt) {
  constexpr Vector2 kHop{150, 150};

  const Vector2 start = data->StartCanvasPosition;
  const Vector2 end = data->EndCanvasPosition;
  // The cap makes long hops faster rather than longer. A maxDuration left at its default of 0
  // skips the movement altogether.
  const float duration = std::min(maxDuration, FlyingObjectBase::Duration(start, end, speed));
  for (float elapsed = 0; elapsed < duration;) {
    const float share = Eased(easeType, elapsed / duration);
    // The control point depends on the start alone. From (0, 0) to (400, 0) it is (150, 150), and
    // at half the share the icon is at (175, 75).
    object->SetLocalPosition(ToVector3(Bend(start, start + kHop, end, share)));
    object->SetLocalScale(scaleAt(share));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
}

void TrainingCardFlyingObject::Describe(Description<TrainingCardFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
  d.Field("viewModel", &TrainingCardFlyingObject::viewModel);
}

Routine TrainingCardFlyingObject::Fly(Data data, Callback onReached) {
  viewModel->Initialize(data->entity->uniqueId().id);
  // Starts from nothing, and the hop lets width and height grow with the share.
  Object().SetLocalScale({});
  co_await Hop(Object(), data, [](float share) { return Vector3(share, share, 0); });
  onReached();
}

void ItemFlyingObject::Describe(Description<ItemFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
}

Routine ItemFlyingObject::Fly(Data data, Callback onReached) {
  constexpr float kSwell = 1.5f;
  // Swells from 1 to 2.5 halfway and shrinks back to 1 on landing.
  co_await Hop(Object(), data, [](float share) { return Vector3(1 + kSwell * Hump(share)); });
  onReached();
}

void BoardFlyingObject::Describe(Description<BoardFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
  d.Field("objectPreview", &BoardFlyingObject::objectPreview);
  d.Field("text", &BoardFlyingObject::text);
  d.Field("scale", &BoardFlyingObject::scale);
}

Routine BoardFlyingObject::Fly(Data data, Callback onReached) {
  objectPreview->SetObjectID(data->objectId);
  // The label is optional, and an amount of zero or less leaves it blank.
  if (text) text->text = data->amount > 0 ? "x" + NumberExtensions::FormatNumber(data->amount) : "";
  co_await Hop(Object(), data, [this](float share) { return Vector3(1 + scale * Hump(share)); });
  onReached();
  // The data carries a callback of its own, which runs after the one passed in.
  CallIfSet(data->onReached);
}

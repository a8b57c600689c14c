/*
 * Animates texts and pictures that fly across the screen or the world. Each Fly is a routine that
 * fills its widgets from the data, plays the motion and calls onReached last. The damage and
 * resource texts take their rising motion from helpers they share, the score travels between two
 * points along authored curves, and the new area banner moves its letters one by one.
 */
#include "ui/kit/text_flights.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "framework/utils/number_extensions.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "ui/kit/animated_widgets.h"
#include "ui/kit/sprite_loader.h"

namespace {

// The letter tweens and the waits in NewAreaTextFlyingObject::Fly both use these times, so a
// change here keeps them in step.
constexpr float kLetterDelay = 0.05f;
constexpr float kLetterInSeconds = 0.7f;
constexpr float kLetterOutSeconds = 0.4f;

void SpringLettersIn(Label& label) {
  constexpr float kPeriod = 0.6f;

  const int count = CharacterTweens::Reset(label, 0);
  for (int i = 0; i < count; ++i) {
    // Staggers the letters into a wave: the tenth has index 9, starts after 0.45 seconds and
    // settles at 1.15.
    const float delay = i * kLetterDelay;
    CharacterTweens::OffsetY(label, i, -1, 0, kLetterInSeconds).SetEase(Tweens::ElasticOut(1, kPeriod)).SetDelay(delay);
    CharacterTweens::Scale(label, i, 0, 1, kLetterInSeconds).SetEase(Tweens::ElasticOut(2, kPeriod)).SetDelay(delay);
  }
}

void ShrinkLetters(Label& label) {
  for (int i = 0; i < label.CharacterCount(); ++i) {
    // The back easing makes a letter swell a little before it shrinks away.
    CharacterTweens::Scale(label, i, 1, 0, kLetterOutSeconds).SetEase(Tweens::BackIn(2)).SetDelay(i * kLetterDelay);
  }
}

}  // namespace

void DamageFlyingObject::Describe(Description<DamageFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
  d.Field("scaleCurve", &DamageFlyingObject::scaleCurve);
}

Routine DamageFlyingObject::Fly(Data data, Callback onReached) {
  text->text = data->text;
  text->color = data->color;
  const Vector2 start = data->worldPosition;
  co_await Rise([this, start](float height, float elapsed) {
    // The height is added to the fixed starting point, not to the current position, so the steps
    // don't accumulate.
    Object().SetPosition({start.x, start.y + height, 0});
    Object().SetLocalScale(Vector3(scaleCurve.Evaluate(elapsed)));
  });
  onReached();
}

void DamageTextFlyingObject::Describe(Description<DamageTextFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
}

Routine DamageTextFlyingObject::Fly(Data data, Callback onReached) {
  const bool isPlayer = data->damageData.isPlayer;
  // Damage marked isPlayer stands out: fully opaque and at twice the size, against 0.7 and normal
  // size for the rest.
  const float opacity = isPlayer ? 1 : 0.7f;
  text->text = NumberExtensions::FormatNumber(data->damageData.value);
  Object().SetLocalScale(Vector3(isPlayer ? 2 : 1));
  co_await RiseFrom(Object(), data->StartCanvasPosition, opacity);
  onReached();
}

void ExtraResourceFlyingObject::Describe(Description<ExtraResourceFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
  d.Field("image", &ExtraResourceFlyingObject::image);
}

Routine ExtraResourceFlyingObject::Fly(Data data, Callback onReached) {
  text->text = fmt::format("+{}", data->amount);
  // A resource whose configured image path is empty shows no sprite, and nothing is logged.
  image->sprite = SpriteLoader::GetSprite(ConfigManager::GetConfig(data->resourceId)->info().image);
  co_await RiseFrom(Object(), data->StartCanvasPosition);
  onReached();
}

void ScoreFlyingObject::Describe(Description<ScoreFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("text", &ScoreFlyingObject::text);
  d.Field("speed", &ScoreFlyingObject::speed);
  d.Field("movementCurve", &ScoreFlyingObject::movementCurve);
  d.Field("scaleCurve", &ScoreFlyingObject::scaleCurve);
}

Routine ScoreFlyingObject::Fly(Data data, Callback onReached) {
  text->text = std::to_string(data->score);
  const float duration = Duration(data->StartCanvasPosition, data->EndCanvasPosition, speed);
  // A duration of 0 skips the loop, so the division is never by zero and onReached follows at
  // once.
  for (float elapsed = 0; elapsed < duration;) {
    const float fraction = elapsed / duration;
    Object().SetLocalScale(Vector3(scaleCurve.Evaluate(fraction)));
    // Unclamped, so that the curve may overshoot: a value of 1.1 on a path from 0 to 100 gives
    // 110.
    MoveTo(LerpUnclamped(data->StartCanvasPosition, data->EndCanvasPosition, movementCurve.Evaluate(fraction)));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  onReached();
}

void NewAreaTextFlyingObject::Describe(Description<NewAreaTextFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("textGroup", &NewAreaTextFlyingObject::textGroup);
  d.Field("canvasGroup", &NewAreaTextFlyingObject::canvasGroup);
  d.Field("confetti", &NewAreaTextFlyingObject::confetti);
}

Routine NewAreaTextFlyingObject::Fly(Data data, Callback onReached) {
  constexpr float kPauseBeforeBanner = 0.3f;

  // Off during the pause, so that the confetti starts together with the banner.
  confetti->SetActive(false);
  MoveTo(data->StartCanvasPosition);
  canvasGroup->alpha = 0;
  co_await Wait::Seconds(kPauseBeforeBanner);

  confetti->SetActive(true);
  for (const Ref<Label>& label : textGroup) {
    label->text = " New Area \n <size=170>" + data->text + "</size> ";
    SpringLettersIn(*label);
  }
  co_await Wait::EndOfFrame();

  // Shown after the frame in which the letter tweens were set up, so that the text isn't seen at
  // full size before they take hold.
  canvasGroup->alpha = 1;
  // The labels carry the same text, so the first one's length serves for the group, which must not
  // be empty. With 20 characters the sweep is 1 second and the wait 1.7, while the last letter
  // settles at 0.95 + 0.7 = 1.65.
  const float sweep = textGroup.at(0)->CharacterCount() * kLetterDelay;
  co_await Wait::Seconds(sweep + kLetterInSeconds);

  for (const Ref<Label>& label : textGroup) ShrinkLetters(*label);
  // Waits for the last letter to vanish before reporting: for 20 characters 1.4 seconds, against
  // 0.95 + 0.4 = 1.35.
  co_await Wait::Seconds(sweep + kLetterOutSeconds);
  onReached();
}

/*
 * Runs an effect from Show to Completed. VFXView takes its duration from a clip or particles,
 * waits out its delay, activates its object and completes when the time is up, unless it loops.
 * DamageTextVfxView runs a tween instead and calls Cancel at its end. Both ways meet in Complete,
 * which switches the object off, detaches it and then raises Completed.
 */
#include "core/effects/vfx_views.h"

#include "base/number_format.h"
#include "core/effects/vfx_service.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/number_extensions.h"
#include "host/animation/clip_player.h"
#include "host/draw/particles.h"
#include "host/draw/sprite_renderer.h"

namespace {

constexpr double kFirstShortenedDamage = 100;
constexpr float kNumberSeconds = 0.5f;
constexpr Vector3 kNumberRise{0, 0.75f, 0};
constexpr Color kHeroDamageColor{1, 0, 0, 1};

std::string DamageText(double value) {
  // Below 100 the number keeps at most one decimal, so 12.34 reads 12.3.
  return value < kFirstShortenedDamage ? NumberFormat::Format(value, "0.#") : NumberExtensions::FormatNumber(value);
}

}  // namespace

void VFXView::Describe(Description<VFXView>& d) {
  d.Base<SceneComponent>();
  d.Field("delay", &VFXView::delay);
}

void VFXView::Show(int effectId, const VFXData&) {
  id = effectId;
  loop = false;
  // Without a clip or particles this stays 0, and the effect completes after a wait of no length.
  float duration = 0;

  if (const Ref<ClipPlayer> player = GetComponent<ClipPlayer>()) {
    const Clip& clip = Require(player->DefaultClip(), "An effect's clip");
    loop = clip.wrap == WrapMode::Loop;
    duration = clip.length;
  } else if (const Ref<ParticleEmitter> particles = GetComponent<ParticleEmitter>()) {
    loop = particles->loop;
    duration = particles->duration;
  }

  if (delay <= 0) return Begin(duration);

  // The object is inactive until then, so it cannot do the waiting itself.
  delayedStart = AppServices::Lifecycle().AttachRoutine(CallAfter(Wait::Seconds(delay), [view = Ref(this), duration] {
    if (view) view->Begin(duration);
  }));
}

void VFXView::Begin(float duration) {
  // Activation comes first, because an inactive object cannot run the waiting routine.
  Object().SetActive(true);
  if (!loop) waiting = StartRoutine(WaitAndComplete(duration));
}

Routine VFXView::WaitAndComplete(float duration) {
  co_await Wait::Seconds(duration);
  Complete();
}

void VFXView::Cancel() {
  // Either stage may be pending. A delayed start left running would switch the object on again
  // after it went back to the pool.
  delayedStart.Stop();
  waiting.Stop();
  Complete();
}

void VFXView::Complete() {
  // For a damage number this also runs OnDisable, which kills the tween, so a cancelled one does
  // not complete a second time.
  Object().SetActive(false);
  Object().SetParent(nullptr);
  waiting = {};
  // Raised last, because VFXService answers by giving the object back to the pool.
  Completed.Raise(*this);
}

void DamageTextVfxView::Describe(Description<DamageTextVfxView>& d) {
  d.Base<VFXView>();
  d.Field("text", &DamageTextVfxView::text);
}

// Replaces the base Show entirely, so the template's delay, clip and particles play no part.
void DamageTextVfxView::Show(int effectId, const VFXData& data) {
  using Easing::EaseType;

  id = effectId;
  // Data of another type than DamageVFXData makes this cast throw std::bad_cast.
  const DamageData& damage = dynamic_cast<const DamageVFXData&>(data).damageData;
  Object().SetActive(true);
  text->text = DamageText(damage.value);
  // Setting the whole colour also restores the alpha that an earlier run faded to 0.
  text->color = damage.isPlayer ? kHeroDamageColor : Color::White();
  // Starts from nothing, replacing the scale that VFXService has just set; the tween grows it to
  // data.scale.
  Object().SetLocalScale({});

  const auto setAlpha = [this](float alpha) { text->color.a = alpha; };
  animation =
      Tweens::Sequence(*this)
          .Append(
              Tweens::MoveTo(Object(), Object().Position() + kNumberRise, kNumberSeconds).SetEase(EaseType::QuadOut))
          .Join(Tweens::ScaleTo(Object(), data.scale, kNumberSeconds).SetEase(EaseType::ElasticOut))
          .Join(Tweens::Between(*this, 1.0f, 0.0f, kNumberSeconds, setAlpha).SetEase(EaseType::ExpoIn))
          .OnComplete([this] { Cancel(); });
}

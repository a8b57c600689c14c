/*
 * Animates a target's scale on press and release, and on release adds the sound and the
 * first-session event. Both pointer handlers share one routine handle, so a new scaling stops the
 * one under way and two never write the scale together. Sound and event need the game services and
 * are skipped until these are initialized.
 */
#include "ui/kit/ui_button.h"

#include "base/math.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/app_services.h"
#include "host/assets.h"
#include "host/time.h"
#include "host/widgets/controls.h"

void UIButton::Describe(Description<UIButton>& d) {
  d.Base<SceneComponent>();
  d.Field("target", &UIButton::target);
  d.Field("downScale", &UIButton::downScale);
  d.Field("downTime", &UIButton::downTime);
  d.Field("downEasing", &UIButton::downEasing);
  d.Field("upTime", &UIButton::upTime);
  d.Field("upEasing", &UIButton::upEasing);
  d.Field("effectType", &UIButton::effectType);
}

void UIButton::OnCreate() {
  // Falls back to the button's own object, since OnEnable and Scale use the target without a test.
  if (!target) target = Object();
}

void UIButton::OnPointerDown(const PointerEvent&) {
  scaling.Stop();
  isDown = true;
  scaling = StartRoutine(Scale({1, 1, 1}, downScale, downTime, downEasing));
}

void UIButton::OnPointerUp(const PointerEvent&) {
  scaling.Stop();
  if (!isDown) return;

  scaling = StartRoutine(Scale(downScale, {1, 1, 1}, upTime, upEasing));
  if (!GameServices::IsInitialized()) return;

  GameServices::EffectHandler().PlayStandartEffect(effectType, 1, 1);
  if (AppServices::Analytics().GetSessionIndex() == 1) {
    GameServices::AnalyticsHandler().SendFTUEEvent(ClickName() + "_clicked");
  }
}

void UIButton::Validate(std::vector<std::string>& problems) const {
  if (!effectType.empty() && !Assets::Find(effectType, ".wav")) {
    problems.push_back("there is no sound \"" + effectType + "\"");
  }
}

Routine UIButton::Scale(Vector3 from, Vector3 to, float duration, Easing::EaseType easing) {
  for (float elapsed = 0; elapsed < duration;) {
    const float eased = Easing::Ease(easing, 0, 1, elapsed / duration);
    // Unclamped because an elastic easing overshoots: from 0.9 to 1, an eased value of 1.2 gives
    // 1.02.
    target->SetLocalScale(ToVector3(LerpUnclamped(Vector2(from), Vector2(to), eased), 1));
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
  // Lands exactly on the end scale whatever the last frame's step was, and is all that happens for
  // a duration of zero.
  target->SetLocalScale(to);
}

std::string UIButton::ClickName() const {
  const Ref<Button> button = GetComponent<Button>();
  const std::string handler = button && !button->onClick.IsEmpty() ? button->onClick.HandlerNames().front() : "";
  // The first bound handler names the event. With no handler, or with "select", the object's name
  // is used, so an object "Play" reports "Play_clicked".
  return handler.empty() || handler == "select" ? Object().Name() : handler;
}

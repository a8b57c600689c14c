/*
 * Carries values from a view model to widgets: Refresh reads the bound properties through the base
 * class, converts them and writes the result. A value of an unsuitable type has a fallback that
 * differs by binder, either a default such as white or zero, or leaving the widget alone. The
 * Describe methods tie authored field names to members, so those names must match the authored
 * data. The position binder also handles announcements itself, so that a change to one property
 * moves only the axes bound to it.
 */
#include "framework/ui/value_binders.h"

#include "base/collections.h"
#include "host/draw/particles.h"
#include "host/draw/sprite.h"
#include "host/widgets/controls.h"
#include "host/widgets/image.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"

namespace {

Color ColorOrWhite(const Value& value) {
  const Color* color = value.As<Color>();
  return color ? *color : Color::White();
}

SpriteRef SpriteOrNone(const Value& value) {
  // A sprite may be held as a reference or as either kind of pointer, so each form is asked for in
  // turn.
  if (const auto* sprite = value.As<SpriteRef>()) return *sprite;
  if (const auto* sprite = value.As<const Sprite*>()) return *sprite;
  if (const auto* sprite = value.As<Sprite*>()) return *sprite;
  return {};
}

}  // namespace

void UITextBinder::Describe(Description<UITextBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("bindProperties", &UITextBinder::bindProperties);
  d.Field("format", &UITextBinder::format);
}

void UITextBinder::UpdateText() { GetComponent<Label>()->text = ReadFormatted(format, bindProperties); }

void UILookBinder::Describe(Description<UILookBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("spriteBindingProperty", &UILookBinder::spriteBindingProperty);
}

void UITextColorBinder::Refresh() { GetComponent<Label>()->color = ColorOrWhite(Read(spriteBindingProperty)); }

void UIImageColorBinder::Refresh() { GetComponent<Image>()->color = ColorOrWhite(Read(spriteBindingProperty)); }

void UIImageSpriteBinder::Refresh() { GetComponent<Image>()->sprite = SpriteOrNone(Read(spriteBindingProperty)); }

void UIRatioBinder::Describe(Description<UIRatioBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("currentBindingProperty", &UIRatioBinder::currentBindingProperty);
  d.Field("maxBindingProperty", &UIRatioBinder::maxBindingProperty);
}

void UIImageFillBinder::Refresh() { GetComponent<Image>()->SetFillAmount(Ratio()); }

void UISliderBinder::Refresh() { GetComponent<Slider>()->SetValue(Ratio()); }

void UIImageNormalizedFillBinder::Describe(Description<UIImageNormalizedFillBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("normalizedBindingProperty", &UIImageNormalizedFillBinder::normalizedBindingProperty);
}

void UIImageNormalizedFillBinder::Refresh() {
  const Value fill = Read(normalizedBindingProperty);
  // The type test also guards the dereference, since AsNumber gives an optional. The number is
  // passed on as the share itself, with no maximum to divide by: 0.25 asks for a fill of 0.25.
  if (fill.As<float>() || fill.As<double>()) GetComponent<Image>()->SetFillAmount(static_cast<float>(*fill.AsNumber()));
}

void UIParticleColorBinder::Describe(Description<UIParticleColorBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("colorBindingProperty", &UIParticleColorBinder::colorBindingProperty);
}

void UIParticleColorBinder::Refresh() {
  const Value value = Read(colorBindingProperty);
  const auto* colors = value.As<std::vector<Color>>();
  // The emitter takes a list, so a single colour becomes a list of one; a value that is neither
  // form becomes one white entry.
  GetComponent<ParticleEmitter>()->colors = colors ? *colors : std::vector{ColorOrWhite(value)};
}

void UIValueChangedBinder::Describe(Description<UIValueChangedBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("valueBindingProperty", &UIValueChangedBinder::valueBindingProperty);
  d.Field("onChanged", &UIValueChangedBinder::onChanged);
}

void UIValueChangedBinder::Validate(std::vector<std::string>& problems) const {
  UIBinderBase::Validate(problems);
  onChanged.Validate(problems);
}

void UIValueChangedBinder::Refresh() {
  // Only presence is tested. The value is not compared with an earlier one, so announcing the same
  // value twice invokes the event twice.
  if (Read(valueBindingProperty).HasValue()) onChanged.Invoke();
}

void UIEulerAngleBinder::Describe(Description<UIEulerAngleBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("target", &UIEulerAngleBinder::target);
  d.Field("zProperty", &UIEulerAngleBinder::zProperty);
}

void UIEulerAngleBinder::Refresh() {
  // The present angles are read first so that x and y survive the write; a z that is not a number
  // becomes 0.
  Vector3 angles = target->Angles();
  angles.z = static_cast<float>(Read(zProperty).AsNumber().value_or(0));
  target->SetAngles(angles);
}

void UINormalizedPositionBinder::Describe(Description<UINormalizedPositionBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("target", &UINormalizedPositionBinder::target);
  d.Field("xProperty", &UINormalizedPositionBinder::xProperty);
  d.Field("yProperty", &UINormalizedPositionBinder::yProperty);
}

void UINormalizedPositionBinder::ViewModelBaseOnPropertyChanged(AViewModel&, const PropertyChangedEventArgs& e) {
  // Two separate tests, not an else, so one property bound to both axes moves both.
  if (e.propertyName == xProperty.name) Place(0);
  if (e.propertyName == yProperty.name) Place(1);
}

void UINormalizedPositionBinder::Refresh() {
  Place(0);
  Place(1);
}

void UINormalizedPositionBinder::Place(int axis) {
  const Value value = Read(axis == 0 ? xProperty : yProperty);
  const float* fraction = value.As<float>();
  if (!fraction) return;

  const Ref<UIRect> parent = Require(target->Object().Parent(), "The target's parent").GetComponent<UIRect>();
  Vector2 position = target->AnchoredPosition();
  // With a fraction of 0.25 and a parent size of 400 on this axis, the position becomes 100. There
  // is no clamp, so 1.5 gives 600. The other axis keeps the value read above.
  position[axis] = *fraction * parent->SizeDelta()[axis];
  target->SetAnchoredPosition(position);
}

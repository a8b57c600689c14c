#include "framework/ui/flying_object.h"

#include "base/math.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"

Vector2 FlyingObjectData::ViewportToCanvasPoint(const UIRect& canvas, Vector3 viewportPosition) {
  return (Vector2(viewportPosition) - 0.5f) * canvas.Size();
}

void FlyingObjectData::UpdateCanvasPositions(const UIRect& canvas) {
  StartCanvasPosition = ViewportToCanvasPoint(canvas, startViewportPosition);
  EndCanvasPosition = ViewportToCanvasPoint(canvas, endViewportPosition);
}

void FlyingObjectData::ReportProgress(float fraction) {
  if (fraction > xPercent && !std::exchange(isXPercentReached, true)) CallIfSet(onXPercentReached);
}

void FlyingObjectBase::Describe(Description<FlyingObjectBase>& d) {
  d.Base<SceneComponent>();
  d.Field("reached", &FlyingObjectBase::reached);
}

Routine FlyingObjectBase::StartFlying(FlyingObjectDataPtr data, Callback onReached) {
  const Ref<SceneObject> object = Object();
  object->SetActive(true);

  const Callback arrive = [this, data, onReached] {
    reached.Invoke();
    CallIfSet(onReached);
    CallIfSet(data->onReached);
  };
  const RoutineHandle flight = StartRoutine(FlyAny(data, arrive));
  co_await flight;

  // The instance of a cancelled flight may be showing another one by now.
  if (object && !data->isDestroyed) object->SetActive(false);
}

float FlyingObjectBase::Duration(Vector2 from, Vector2 to, float speed) {
  return speed > 0 ? glm::distance(from, to) / speed : 0;
}

void DefaultFlyingObject::Describe(Description<DefaultFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  d.Field("speed", &DefaultFlyingObject::speed);
  d.Field("easeType", &DefaultFlyingObject::easeType);
}

Routine DefaultFlyingObject::Fly(Data data, Callback onReached) {
  const float duration = Duration(data->StartCanvasPosition, data->EndCanvasPosition, speed);
  for (float elapsed = 0; elapsed < duration;) {
    const float eased = Easing::Ease(easeType, 0, 1, elapsed / duration);
    MoveTo(LerpUnclamped(data->StartCanvasPosition, data->EndCanvasPosition, eased));
    elapsed += Time::Delta();
    data->ReportProgress(elapsed / duration);
    co_await Wait::NextFrame();
  }
  onReached();
}

Routine RisingMotion::Rise(std::function<void(float, float)> show, float opacity) {
  const float duration = std::max(movementCurve.Length(), alphaCurve.Length());
  for (float elapsed = 0; elapsed < duration;) {
    show(movementCurve.Evaluate(elapsed) * movementScale, elapsed);
    canvasGroup->alpha = alphaCurve.Evaluate(elapsed) * opacity;
    elapsed += Time::Delta();
    co_await Wait::NextFrame();
  }
}

Routine RisingMotion::RiseFrom(SceneObject& object, Vector2 start, float opacity) {
  return Rise(
      [&object, start](float height, float) {
        object.SetLocalPosition({start.x, start.y + height, 0});
      },
      opacity);
}

void TextFlyingObject::Describe(Description<TextFlyingObject>& d) {
  d.Base<FlyingObjectBase>();
  DescribeMotion(d);
}

Routine TextFlyingObject::Fly(Data data, Callback onReached) {
  text->text = data->text;
  co_await RiseFrom(Object(), KeptInside(data->StartCanvasPosition));
  onReached();
}

// A tap by an edge of the screen would start a text half outside it: the text moves in, far enough that
// all of it stays in sight up to the end of its rise. Its start is from the centre of the canvas it flies
// on, the first box above it.
Vector2 TextFlyingObject::KeptInside(Vector2 start) const {
  const SceneObject* canvas = Object().Parent();
  while (canvas && !canvas->FindComponent<UIRect>()) canvas = canvas->Parent();
  if (!canvas) return start;

  // Canvas units kept clear between the words and the edge.
  constexpr float kMargin = 24;
  const Vector2 screen = UIRect::AreaOf(*canvas).size / 2.0f - kMargin;
  const Rect own = UIRect::AreaOf(Object());
  const Vector2 half = glm::min(text->ContentSize(own.size.x), own.size) / 2.0f;
  const float rise = movementCurve.Evaluate(movementCurve.Length()) * movementScale;
  const Vector2 lowest = -screen + half - Vector2{0, std::min(rise, 0.0f)};
  const Vector2 highest = screen - half - Vector2{0, std::max(rise, 0.0f)};
  // A text wider than the screen is centred on it.
  return {lowest.x <= highest.x ? std::clamp(start.x, lowest.x, highest.x) : 0,
          lowest.y <= highest.y ? std::clamp(start.y, lowest.y, highest.y) : 0};
}

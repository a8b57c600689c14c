// A flight is a small object that crosses the screen: an icon on its way to a counter, or a text that
// rises and fades. Its data says where it goes; the component on its template says how.
#pragma once

#include <memory>
#include <string>

#include "base/easing.h"
#include "base/event.h"
#include "host/animation/curve.h"
#include "host/scene/authored_event.h"
#include "host/scene/scene_object.h"

class CanvasGroup;
class Label;
class UIRect;

class FlyingObjectData {
 public:
  static constexpr char kDefaultLayer[] = "Default";

  virtual ~FlyingObjectData() = default;

  // From the centre of the canvas.
  static Vector2 ViewportToCanvasPoint(const UIRect& canvas, Vector3 viewportPosition);
  void UpdateCanvasPositions(const UIRect& canvas);
  // Calls `onXPercentReached` the first time that the fraction is past `xPercent`.
  void ReportProgress(float fraction);

  std::string assetPath;
  // The module computes these two.
  Vector2 StartCanvasPosition{};
  Vector2 EndCanvasPosition{};
  Vector3 startViewportPosition{};
  Vector3 endViewportPosition{};
  // Anchors, which replace the viewport points if they exist.
  std::string startId;
  std::string targetId;
  bool isReached = false;
  bool isDestroyed = false;
  Ref<SceneObject> instance;
  Callback onReached;
  std::string layer = kDefaultLayer;
  float xPercent = 0;
  bool isXPercentReached = false;
  Callback onXPercentReached;
};

using FlyingObjectDataPtr = std::shared_ptr<FlyingObjectData>;

struct TextFlyingObjectData : FlyingObjectData {
  TextFlyingObjectData() { assetPath = "Prefabs/UI/FlyingObjects/DefaultFlyingText"; }

  std::string text;
};

class IFlyingObject {
 public:
  // May run on after the arrival.
  virtual Routine StartFlying(FlyingObjectDataPtr data, Callback onReached) = 0;

 protected:
  ~IFlyingObject() = default;
};

// All of a flight component that does not depend on the class of its data.
class FlyingObjectBase : public SceneComponent, public IFlyingObject {
 public:
  static void Describe(Description<FlyingObjectBase>& d);
  // Without a speed the flight takes no time, rather than for ever.
  static float Duration(Vector2 from, Vector2 to, float speed);

  Routine StartFlying(FlyingObjectDataPtr data, Callback onReached) override;
  void Validate(std::vector<std::string>& problems) const override { reached.Validate(problems); }

 protected:
  void MoveTo(Vector2 canvasPoint) { Object().SetLocalPosition(ToVector3(canvasPoint)); }

 private:
  virtual Routine FlyAny(const FlyingObjectDataPtr& data, Callback onReached) = 0;

  AuthoredEvent reached;
};

// Data of another class fails the flight with std::bad_cast.
template <class T = FlyingObjectData>
class FlyingObject : public FlyingObjectBase {
 protected:
  using Data = std::shared_ptr<T>;

  virtual Routine Fly(Data data, Callback onReached) = 0;

 private:
  Routine FlyAny(const FlyingObjectDataPtr& data, Callback onReached) final {
    return Fly(Data(data, &dynamic_cast<T&>(*data)), std::move(onReached));
  }
};

// A straight, eased move.
class DefaultFlyingObject : public FlyingObject<> {
 public:
  static void Describe(Description<DefaultFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  float speed = 0;
  Easing::EaseType easeType = Easing::EaseType::Lerp;
};

// The motion of every text that rises and fades. It ends when both curves have run out.
class RisingMotion {
 protected:
  template <class T>
  static void DescribeMotion(Description<T>& d) {
    d.Field("text", &RisingMotion::text);
    d.Field("canvasGroup", &RisingMotion::canvasGroup);
    d.Field("movementScale", &RisingMotion::movementScale);
    d.Field("movementCurve", &RisingMotion::movementCurve);
    d.Field("alphaCurve", &RisingMotion::alphaCurve);
  }

  // Calls `show` once a frame with the height above the start and the seconds since it.
  Routine Rise(std::function<void(float height, float elapsed)> show, float opacity = 1);
  Routine RiseFrom(SceneObject& object, Vector2 start, float opacity = 1);

  Ref<Label> text;
  Ref<CanvasGroup> canvasGroup;
  float movementScale = 0;
  Curve movementCurve;
  Curve alphaCurve;
};

// Starts where asked, moved in from an edge as far as it takes to keep the whole text on the screen.
class TextFlyingObject : public FlyingObject<TextFlyingObjectData>, public RisingMotion {
 public:
  static void Describe(Description<TextFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;
  Vector2 KeptInside(Vector2 start) const;
};

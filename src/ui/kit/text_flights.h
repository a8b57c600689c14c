// The game's flights that carry a number or a line of text.
#pragma once

#include <vector>

#include "ui/kit/flying_object_data.h"

class Image;

// Rises from a point of the world.
class DamageFlyingObject : public FlyingObject<DamageFlyingObjectData>, public RisingMotion {
 public:
  static void Describe(Description<DamageFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Curve scaleCurve;
};

// Large for the hero's wounds, faint for others'.
class DamageTextFlyingObject : public FlyingObject<DamageTextFlyingObjectData>, public RisingMotion {
 public:
  static void Describe(Description<DamageTextFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;
};

class ExtraResourceFlyingObject : public FlyingObject<ExtraResourceFlyingObjectData>, public RisingMotion {
 public:
  static void Describe(Description<ExtraResourceFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<Image> image;
};

// Its curves run over the share of the flight, from 0 to 1.
class ScoreFlyingObject : public FlyingObject<ScoreFlyingObjectData> {
 public:
  static void Describe(Description<ScoreFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<Label> text;
  float speed = 0;
  Curve movementCurve;
  Curve scaleCurve;
};

// A banner for a new area, whose letters spring in and out one by one.
class NewAreaTextFlyingObject : public FlyingObject<TextFlyingObjectData> {
 public:
  static void Describe(Description<NewAreaTextFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  std::vector<Ref<Label>> textGroup;
  Ref<CanvasGroup> canvasGroup;
  Ref<SceneObject> confetti;
};

// The ways in which icons cross the screen. Which one a template carries is authored; it must take the
// class of data that the caller creates.
#pragma once

#include <vector>

#include "ui/kit/flying_object_data.h"

class Image;
class ObjectPreview;
class ParticleEmitter;
class Trail;
class ViewModelBase;

using ParticleSystems = std::vector<Ref<ParticleEmitter>>;

// Fades in after a random delay, drifts apart from its fellows, and swoops to the counter.
class CurrencyFlyingObject : public FlyingObject<CurrencyFlyingObjectData> {
 public:
  static void Describe(Description<CurrencyFlyingObject>& d);

 protected:
  Routine Fly(Data data, Callback onReached) override;

 private:
  Routine FadeIn();

  Ref<CanvasGroup> canvasGroup;
  float fadeInDuration = 0.1f;
  float spreadRadius = 10;
  float spreadSpeed = 10;
  float minDelay = 0;
  float maxDelay = 0.5f;
  float speed = 800;
  Easing::EaseType easeType = Easing::EaseType::QuartInOut;
};

// The same, with the picture of the currency's configuration.
class NewCurrencyFlyingObject : public CurrencyFlyingObject {
 public:
  static void Describe(Description<NewCurrencyFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<Image> image;
};

// The swoop alone.
class BezierFlyingObject : public FlyingObject<> {
 public:
  static void Describe(Description<BezierFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<Image> image;
  float speed = 800;
  Easing::EaseType easeType = Easing::EaseType::QuartInOut;
  ParticleSystems particleSystems;
};

// A spinning arc over a shadow.
class CurvedFlyingObject : public FlyingObject<> {
 public:
  static void Describe(Description<CurvedFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;
  void Spin(float share);

  std::vector<Ref<Image>> images;
  Vector3 startingScale{};
  Vector3 endingScale{};
  Easing::EaseType easeType = Easing::EaseType::QuadIn;
  float flySpeed = 0;
  float rotateSpeed = 0;
  ParticleSystems particleSystems;
  float minDuration = 0.5f;
  float midPointOffset = 250;
  float midPointOffsetY = 0;
  Ref<SceneObject> rotateTarget;
  Ref<SceneObject> shadow;
};

// Pops in, then spins off in a wide bend.
class PopAndSpinMotion {
 protected:
  template <class T>
  static void DescribeMotion(Description<T>& d) {
    d.Field("maxScale", &PopAndSpinMotion::maxScale);
    d.Field("scaleUpDuration", &PopAndSpinMotion::scaleUpDuration);
    d.Field("flySpeed", &PopAndSpinMotion::flySpeed);
    d.Field("rotateSpeed", &PopAndSpinMotion::rotateSpeed);
    d.Field("particleSystems", &PopAndSpinMotion::particleSystems);
  }

  Routine PopAndSpin(Ref<SceneObject> object, FlyingObjectDataPtr data, Vector3 endScale);

  Vector3 maxScale{};
  float scaleUpDuration = 0;
  float flySpeed = 0;
  float rotateSpeed = 0;
  ParticleSystems particleSystems;
};

class StarFlyingObject : public FlyingObject<>, public PopAndSpinMotion {
 public:
  static void Describe(Description<StarFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<Image> starImage;
};

// Its view model is initialised with the token's id.
class StatTokenFlyingObject : public FlyingObject<StatTokenFlyingObjectData>, public PopAndSpinMotion {
 public:
  static void Describe(Description<StatTokenFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<ViewModelBase> viewModel;
};

// A streak that bends to either side and bursts on arrival.
class RemainingMoveFlyingObject : public FlyingObject<> {
 public:
  static void Describe(Description<RemainingMoveFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  float speed = 0;
  Easing::EaseType easeType = Easing::EaseType::Lerp;
  Ref<Trail> trail;
  Ref<SceneObject> hitParticle;
  ParticleSystems particleSystems;
};

// A short hop up and to the right.
class HopMotion {
 protected:
  template <class T>
  static void DescribeMotion(Description<T>& d) {
    d.Field("speed", &HopMotion::speed);
    d.Field("maxDuration", &HopMotion::maxDuration);
    d.Field("easeType", &HopMotion::easeType);
  }

  Routine Hop(Ref<SceneObject> object, FlyingObjectDataPtr data, std::function<Vector3(float share)> scaleAt);

  float speed = 0;
  float maxDuration = 0;
  Easing::EaseType easeType = Easing::EaseType::Lerp;
};

// Its view model is initialised with the card's unique id.
class TrainingCardFlyingObject : public FlyingObject<TrainingCardFlyingObjectData>, public HopMotion {
 public:
  static void Describe(Description<TrainingCardFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<ViewModelBase> viewModel;
};

class ItemFlyingObject : public FlyingObject<ItemFlyingObjectData>, public HopMotion {
 public:
  static void Describe(Description<ItemFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;
};

class BoardFlyingObject : public FlyingObject<BoardFlyingObjectData>, public HopMotion {
 public:
  static void Describe(Description<BoardFlyingObject>& d);

 private:
  Routine Fly(Data data, Callback onReached) override;

  Ref<ObjectPreview> objectPreview;
  Ref<Label> text;
  // How much it swells on the way.
  float scale = 1.5f;
};

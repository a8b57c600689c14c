// Sparks, dust, smoke and streaks. Both components work in the world and under a canvas; their
// lengths are in their object's own units. Ranges are [least, most], drawn anew for each particle.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "host/animation/curve.h"
#include "host/draw/draw_list.h"
#include "host/draw/renderer.h"
#include "host/draw/sprite.h"

class ParticleEmitter : public Renderer {
 public:
  static void Describe(Description<ParticleEmitter>& d);

  // Starts emitting from the beginning.
  void Play();
  // Emits no more; the particles live on.
  void Stop() { isEmitting = false; }
  void Clear() { particles.clear(); }
  void Emit(int count);
  bool IsEmitting() const { return isEmitting; }
  int ParticleCount() const { return static_cast<int>(particles.size()); }

  void Draw(DrawList& list) override;
  Rect Bounds() const override;
  void Validate(std::vector<std::string>& problems) const override;

  float duration = 1;
  bool loop = false;
  bool playOnEnable = true;
  bool realTime = false;
  float startDelay = 0;
  // So many at the start of each run, and so many a second during it.
  int burst = 0;
  float rate = 0;
  int maxParticles = 200;

  // Particles start anywhere in the disc plus the box, and head within `spread` degrees around `direction`.
  float radius = 0;
  Vector2 box{};
  float direction = 90;
  float spread = 360;
  Vector2 lifetime{0.5f, 0.5f};
  Vector2 speed{1, 1};
  Vector2 gravity{};
  float drag = 0;
  // Whether particles stay behind when the object moves.
  bool worldSpace = true;

  // Each particle takes one sprite and one colour. Without a sprite it is a square.
  std::vector<SpriteRef> sprites;
  std::vector<Color> colors;
  std::optional<Color> endColor;
  Blend blend = Blend::Normal;
  Vector2 size{0.2f, 0.2f};
  Vector2 rotation{};
  Vector2 spin{};
  // Points the sprite's right side along its flight.
  bool alignToVelocity = false;
  // Factors over a particle's life, from 0 to 1.
  Curve sizeOverLife;
  Curve alphaOverLife;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    // The emitter's scale at birth.
    float scale;
    float size;
    float angle;
    float spin;
    float lifetime;
    float age;
    const Sprite* sprite;
    Color color;
  };

  void OnLateFrame() override;
  void RunEmission(float seconds);
  Affine ParticleSpace() const;

  std::vector<Particle> particles;
  bool isEmitting = false;
  bool isBurstDue = false;
  float elapsed = 0;
  float owed = 0;
};

// A ribbon along the way its object has come.
class Trail : public Renderer {
 public:
  static void Describe(Description<Trail>& d);

  void Clear();
  int PointCount() const { return static_cast<int>(points.size()); }

  void Draw(DrawList& list) override;
  Rect Bounds() const override;
  void Validate(std::vector<std::string>& problems) const override { sprite.Validate(problems); }

  bool emitting = true;
  // How many seconds a point lasts.
  float time = 0.25f;
  float minDistance = 0.05f;
  float width = 0.2f;
  float endWidth = 0;
  Color color;
  Color endColor = Color::White().WithAlpha(0);
  Blend blend = Blend::Normal;
  // Stretched along the ribbon, with its right side at the object.
  SpriteRef sprite;

 protected:
  void OnDisable() override;

 private:
  struct Point {
    Vector2 position;
    float age;
  };

  void OnLateFrame() override;

  // Oldest first.
  std::deque<Point> points;
  std::optional<Vector2> lastPosition;
};

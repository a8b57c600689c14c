/*
 * Keeps two kinds of moving decoration alive: particles thrown out by an emitter, and a ribbon
 * left behind a moving object. Each late frame first ages what exists and drops what has outlived
 * its time, then adds what is new; drawing and bounds only read the result. Positions are stored
 * in a space chosen by the component and brought into the world by a matrix when drawn, so
 * whatever adds a point must convert it into that same space first. Random choices all come from
 * the one effect generator of the process.
 */
#include "host/draw/particles.h"

#include <limits>

#include "base/math.h"
#include "base/process_state.h"
#include "host/random.h"
#include "host/time.h"

namespace {

// Effects have a generator of their own, so that how the game looks never changes how it plays.
struct EffectRandom : RandomGenerator {
  EffectRandom() : RandomGenerator(1) {}
};

float Within(Vector2 range) { return ProcessState<EffectRandom>().Range(range.x, range.y); }

template <class T>
T AnyOf(const std::vector<T>& choices) {
  // An empty list gives a default value, which is how an emitter without sprites comes to draw
  // squares.
  return choices.empty() ? T{} : choices[ProcessState<EffectRandom>().Range(0, static_cast<int>(choices.size()))];
}

Vector2 Heading(float degrees) { return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))}; }
// A curve that was never filled in counts as 1 and so changes nothing.
float FactorAt(const Curve& curve, float share) { return curve.IsEmpty() ? 1 : curve.Evaluate(share); }

template <class Points>
Rect BoxAround(const Points& points, float margin) {
  // The box starts inside out, so the first point sets both corners. With no points it would stay
  // that way; callers must check for that first.
  Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
  for (const auto& point : points) {
    min = glm::min(min, point.position);
    max = glm::max(max, point.position);
  }
  return Rect::FromCorners(min - margin, max + margin);
}

}  // namespace

void ParticleEmitter::Describe(Description<ParticleEmitter>& d) {
  d.Base<Renderer>();
  d.Field("duration", &ParticleEmitter::duration);
  d.Field("loop", &ParticleEmitter::loop);
  d.Field("playOnEnable", &ParticleEmitter::playOnEnable);
  d.Field("realTime", &ParticleEmitter::realTime);
  d.Field("startDelay", &ParticleEmitter::startDelay);
  d.Field("burst", &ParticleEmitter::burst);
  d.Field("rate", &ParticleEmitter::rate);
  d.Field("maxParticles", &ParticleEmitter::maxParticles);
  d.Field("radius", &ParticleEmitter::radius);
  d.Field("box", &ParticleEmitter::box);
  d.Field("direction", &ParticleEmitter::direction);
  d.Field("spread", &ParticleEmitter::spread);
  d.Field("lifetime", &ParticleEmitter::lifetime);
  d.Field("speed", &ParticleEmitter::speed);
  d.Field("gravity", &ParticleEmitter::gravity);
  d.Field("drag", &ParticleEmitter::drag);
  d.Field("worldSpace", &ParticleEmitter::worldSpace);
  d.Field("sprites", &ParticleEmitter::sprites);
  d.Field("colors", &ParticleEmitter::colors);
  d.Field("endColor", &ParticleEmitter::endColor);
  d.Field("blend", &ParticleEmitter::blend);
  d.Field("size", &ParticleEmitter::size);
  d.Field("rotation", &ParticleEmitter::rotation);
  d.Field("spin", &ParticleEmitter::spin);
  d.Field("alignToVelocity", &ParticleEmitter::alignToVelocity);
  d.Field("sizeOverLife", &ParticleEmitter::sizeOverLife);
  d.Field("alphaOverLife", &ParticleEmitter::alphaOverLife);
  d.Handler("Play", &ParticleEmitter::Play);
}

void ParticleEmitter::Play() {
  isEmitting = true;
  isBurstDue = true;
  // The clock starts below zero to count the delay: with a delay of 0.5 it runs from -0.5, and
  // nothing is emitted until it reaches 0.
  elapsed = -startDelay;
  owed = 0;
}

void ParticleEmitter::Emit(int count) {
  // A running emitter asks for none in most frames; a burst takes its room at once.
  count = std::min(count, maxParticles - ParticleCount());
  if (count <= 0) return;
  // Particles that stay behind are born in the resting space; the others keep the object's own
  // units and get its matrix when drawn.
  const Affine toSpace = worldSpace ? RestingSpace().Inverse() * Object().DrawnWorldMatrix() : Affine{};
  const float scale = toSpace.MeanScale();
  // At least doubles the room, since reserving the exact number would move all particles at nearly
  // every emission. Full at 10 and asked for 3 more, it reserves 20.
  if (const size_t needed = particles.size() + static_cast<size_t>(count); needed > particles.capacity()) {
    particles.reserve(std::max(needed, 2 * particles.capacity()));
  }
  for (; count > 0; --count) {
    // The root spreads particles evenly over the disc: a draw of 0.25 lands at half the radius, so
    // a quarter of them fall in the inner half, which has a quarter of the area.
    const Vector2 inDisc = Heading(Within({0, 360})) * radius * std::sqrt(Within({0, 1}));
    const Vector2 inBox = box * Vector2{Within({-0.5f, 0.5f}), Within({-0.5f, 0.5f})};
    const Vector2 heading = Heading(direction + spread * Within({-0.5f, 0.5f}));
    // The least lifetime keeps the division by it in Draw from being one by zero.
    particles.push_back({.position = toSpace.Point(inDisc + inBox),
                         .velocity = toSpace.Direction(heading * Within(speed)),
                         .scale = scale,
                         .size = Within(size),
                         .angle = Within(rotation),
                         .spin = Within(spin),
                         .lifetime = std::max(Within(lifetime), 1e-3f),
                         .age = 0,
                         .sprite = AnyOf(sprites),
                         .color = AnyOf(colors)});
  }
}

void ParticleEmitter::Draw(DrawList& list) {
  const Affine space = ParticleSpace();
  for (const Particle& particle : particles) {
    const float share = particle.age / particle.lifetime;
    // Without an end colour this mixes the colour with itself, and only the alpha curve can fade
    // the particle.
    Color color = Lerp(particle.color, endColor.value_or(particle.color), share);
    color.a *= FactorAt(alphaOverLife, share);

    const float width = particle.size * particle.scale * FactorAt(sizeOverLife, share);
    // Size sets the width and the sprite's proportions the height: a sprite of 40 by 80 gives a
    // shape of 1 by 2, centred on the particle.
    const Vector2 shape = particle.sprite ? particle.sprite->Size() / particle.sprite->Size().x : Vector2{1, 1};
    const float flight = alignToVelocity ? glm::degrees(std::atan2(particle.velocity.y, particle.velocity.x)) : 0;
    const Affine matrix = space * Affine::Placing(particle.position, Vector2(width), particle.angle + flight);
    list.AddSprite(particle.sprite, matrix, {shape * -0.5f, shape}, {color, blend});
  }
}

Rect ParticleEmitter::Bounds() const {
  if (particles.empty()) return {Vector2(Object().Position()), {}};
  // Room for tall sprites, and for those that swell.
  constexpr float kMargin = 2;
  return ParticleSpace().Bounds(BoxAround(particles, kMargin * std::max(size.x, size.y) * particles.back().scale));
}

void ParticleEmitter::Validate(std::vector<std::string>& problems) const {
  for (const SpriteRef& sprite : sprites) sprite.Validate(problems);
}

void ParticleEmitter::OnEnable() {
  Renderer::OnEnable();
  if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
  Renderer::OnDisable();
  Stop();
  Clear();
}

void ParticleEmitter::OnLateFrame() {
  const float seconds = realTime ? Time::UnscaledDelta() : Time::Delta();
  // An exponential makes drag independent of the frame rate: two frames of 0.05 seconds slow a
  // particle as much as one of 0.1.
  const float slowing = std::exp(-drag * seconds);
  for (Particle& particle : particles) {
    particle.age += seconds;
    particle.velocity = (particle.velocity + gravity * particle.scale * seconds) * slowing;
    particle.position += particle.velocity * seconds;
    particle.angle += particle.spin * seconds;
  }
  // Removal comes before emission, so that the dead free their room under maxParticles for the
  // newborn.
  std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  if (isEmitting) RunEmission(seconds);
}

void ParticleEmitter::RunEmission(float seconds) {
  elapsed += seconds;
  if (elapsed < 0) return;

  // Carries the fraction over to later frames. At 30 a second and 0.05 seconds a frame, 1.5 are
  // owed: one is emitted now and two in the next frame.
  owed += rate * seconds;
  const int due = FloorToInt(owed);
  owed -= due;
  // What Emit has no room for is dropped, not owed.
  Emit(due + (std::exchange(isBurstDue, false) ? burst : 0));

  if (elapsed < duration) return;
  // Keeps the overshoot, so that loops don't drift: 1.02 of a duration of 1 goes on from 0.02. The
  // start delay is not repeated.
  elapsed = duration > 0 ? std::fmod(elapsed, duration) : 0;
  isEmitting = isBurstDue = loop;
}

// Emit must choose its space by the same flag.
Affine ParticleEmitter::ParticleSpace() const { return worldSpace ? RestingSpace() : Object().DrawnWorldMatrix(); }

void Trail::Describe(Description<Trail>& d) {
  d.Base<Renderer>();
  d.Field("emitting", &Trail::emitting);
  d.Field("time", &Trail::time);
  d.Field("minDistance", &Trail::minDistance);
  d.Field("width", &Trail::width);
  d.Field("endWidth", &Trail::endWidth);
  d.Field("color", &Trail::color);
  d.Field("endColor", &Trail::endColor);
  d.Field("blend", &Trail::blend);
  d.Field("sprite", &Trail::sprite);
}

void Trail::Clear() {
  points.clear();
  lastPosition.reset();
}

void Trail::Draw(DrawList& list) {
  if (points.empty()) return;
  const Affine space = RestingSpace(), head = Object().DrawnWorldMatrix();
  std::vector<Point> spine;
  // From here on, age is the share of the point's life, from 0 to 1.
  for (const Point& point : points) spine.push_back({space.Point(point.position), Clamp01(point.age / time)});
  // Joins the ribbon to the object between points. A head on the last point is left out, as a
  // piece without length has no direction.
  if (emitting && head.origin != spine.back().position) spine.push_back({head.origin, 0});

  const auto halfWidthAt = [&](size_t i) {
    // Measured across both neighbours, so that adjoining pieces share their corners and leave no
    // gap at a bend.
    const Vector2 along = spine[std::min(i + 1, spine.size() - 1)].position - spine[i > 0 ? i - 1 : 0].position;
    return Normalized(Vector2{-along.y, along.x}) * Lerp(width, endWidth, spine[i].age) * head.MeanScale() * 0.5f;
  };
  for (size_t i = 1; i < spine.size(); ++i) {
    const Point &from = spine[i - 1], &to = spine[i];
    const Vector2 fromSide = halfWidthAt(i - 1), toSide = halfWidthAt(i);
    list.AddShape(sprite,
                  {from.position - fromSide, to.position - toSide, to.position + toSide, from.position + fromSide},
                  {Vector2{1 - from.age, 0}, {1 - to.age, 0}, {1 - to.age, 1}, {1 - from.age, 1}},
                  {Lerp(color, endColor, (from.age + to.age) / 2), blend});
  }
}

Rect Trail::Bounds() const {
  const Affine head = Object().DrawnWorldMatrix();
  if (points.empty()) return {head.origin, {}};
  const Affine space = RestingSpace();
  return space.Bounds(BoxAround(points, std::max(width, endWidth) * (space.Inverse() * head).MeanScale()));
}

void Trail::OnDisable() {
  Renderer::OnDisable();
  Clear();
}

void Trail::OnLateFrame() {
  for (Point& point : points) point.age += Time::Delta();
  while (!points.empty() && points.front().age >= time) points.pop_front();
  // Tested after the ageing, so that a ribbon no longer fed still fades away.
  if (!emitting || time <= 0) return;

  const Affine toSpace = RestingSpace().Inverse() * Object().DrawnWorldMatrix();
  // The last position outlives its point, so an object at rest adds no new ones once its ribbon
  // has faded.
  if (lastPosition && glm::distance(*lastPosition, toSpace.origin) <= minDistance * toSpace.MeanScale()) return;
  points.push_back({toSpace.origin, 0});
  lastPosition = toSpace.origin;
}

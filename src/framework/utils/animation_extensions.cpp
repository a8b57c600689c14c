/*
 * Finds clip lengths among an animator's states and samples quadratic Bezier curves into paths.
 */
#include "framework/utils/animation_extensions.h"

#include "base/text.h"
#include "host/animation/animator.h"
#include "host/log.h"

namespace AnimationExtensions {

float GetAnimationClipLength(const Animator& animator, const std::string& clipName) {
  // The name is matched against the state, not the clip; states without a clip are skipped and the
  // first match wins.
  for (const auto& [name, clip] : animator.States()) {
    if (clip && Text::EqualsIgnoreCase(name, clipName)) return clip->length;
  }
  Log::Error("Animation clip not found: " + clipName);
  return 0;
}

Vector3 CalculateBezierPoint(float t, Vector2 start, Vector2 control, Vector2 end) {
  const float rest = 1 - t;
  // The three weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
  return ToVector3(rest * rest * start + 2 * t * rest * control + t * t * end);
}

std::vector<Vector3> GenerateBezierPath(Vector2 start, Vector2 control, Vector2 end, int segments) {
  std::vector<Vector3> path{ToVector3(start)};
  for (int i = 1; i <= segments; ++i) {
    // Four segments give t = 0.25, 0.5, 0.75 and 1 after the start; zero segments leave the start
    // alone.
    path.push_back(CalculateBezierPoint(static_cast<float>(i) / segments, start, control, end));
  }
  return path;
}

}  // namespace AnimationExtensions

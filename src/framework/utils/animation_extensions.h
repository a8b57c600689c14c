// Clip lengths and curved paths.
#pragma once

#include <string>
#include <vector>

#include "base/vector.h"

class Animator;

namespace AnimationExtensions {

// In seconds. The name may differ in letter case; an unknown one is logged and gives 0.
float GetAnimationClipLength(const Animator& animator, const std::string& clipName);

// Quadratic curves in the plane z = 0. The path has a point at each end of each segment.
Vector3 CalculateBezierPoint(float t, Vector2 start, Vector2 control, Vector2 end);
std::vector<Vector3> GenerateBezierPath(Vector2 start, Vector2 control, Vector2 end, int segments);

}  // namespace AnimationExtensions

// Keeps its object at the weighted mean of other objects' world positions, late in every frame.
#pragma once

#include <vector>

#include "host/scene/scene_object.h"

class PositionConstraint final : public SceneComponent {
 public:
  struct Source {
    Ref<SceneObject> object;
    float weight = 1;

    BOOST_DESCRIBE_CLASS(Source, (), (object, weight), (), ())
  };

  static void Describe(Description<PositionConstraint>& d);

  std::vector<Source> sources;
  bool drivesX = true;
  bool drivesY = true;

 private:
  void OnLateFrame() override;
};

// Plays a sound effect whenever its object becomes active, so that a template can give a reveal its sound.
#pragma once

#include <string>
#include <vector>

#include "host/scene/scene_object.h"

class SoundCue : public SceneComponent {
 public:
  static void Describe(Description<SoundCue>& d);

  void Validate(std::vector<std::string>& problems) const override;

 private:
  void OnEnable() override;

  std::string sound;
};

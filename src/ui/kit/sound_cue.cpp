/*
 * Passes the authored sound to the effect handler whenever the component is enabled, while
 * Validate reports a name that has no .wav asset behind it.
 */
#include "ui/kit/sound_cue.h"

#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "host/assets.h"

void SoundCue::Describe(Description<SoundCue>& d) {
  d.Base<SceneComponent>();
  d.Field("sound", &SoundCue::sound);
}

void SoundCue::Validate(std::vector<std::string>& problems) const {
  if (!Assets::Find(sound, ".wav")) problems.push_back("there is no sound \"" + sound + "\"");
}

void SoundCue::OnEnable() { GameServices::EffectHandler().PlayAudio(sound); }

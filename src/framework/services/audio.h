// Music and sound effects as the game sees them. A clip is registered once under its asset path and
// played by it. The results tell whether a call did its work.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "framework/services/service.h"

using AudioGroups = OrderedMap<std::string, std::vector<std::string>>;

class IAudioService : public virtual IService {
 public:
  // A missing clip is skipped and a repeated key throws. The groups replace any earlier ones.
  virtual void RegisterAudios(const std::vector<std::string>& audioList, AudioGroups groups = {}) = 0;

  virtual bool PlayMusic(const std::string& clipKey, float volume = 1) = 0;
  // Holds the music and the groups without touching the stored switches.
  virtual void Disable(bool disabled) = 0;
  virtual bool StopMusic() = 0;
  virtual bool PauseMusic() = 0;
  virtual bool UnPauseMusic() = 0;
  // Switched off, the music plays on muted.
  virtual bool EnableMusic(bool enabled) = 0;
  virtual bool IsMusicEnabled() const = 0;

  virtual bool PlayEffect(const std::string& clipKey, float volume = 1, float pitch = 1) = 0;
  virtual bool PlayRandomEffectFromGroup(const std::string& groupKey, float volume = 1, float pitch = 1) = 0;
  // An index outside the group throws.
  virtual bool PlayEffectFromGroup(const std::string& groupKey, int clipIndex, float volume = 1, float pitch = 1) = 0;
  // A loop plays at its source's pitch, whatever is asked.
  virtual bool PlayLoopEffect(const std::string& clipKey, float volume = 1, float pitch = 1) = 0;
  virtual bool StopLoopEffect(const std::string& clipKey, float volume = 1, float pitch = 1) = 0;
  virtual bool EnableEffects(bool enabled) = 0;
  virtual bool IsEffectsEnabled() const = 0;
};

// Plays music on one source, and effects on a pool of sources that grows as pitches differ. The two
// switches are kept in the core-persistence record.
#pragma once

#include <memory>
#include <optional>

#include "base/lifetime.h"
#include "framework/services/audio.h"
#include "framework/services/service.h"

// Declares an audio service that plays registered clips by text key, music through one source and
// effects through several. Public calls name a clip or a group, and the private finders take the
// same keys to reach clips, groups and sources. Music and effects have separate switches, each
// with its own persistence key. The persistence service is held by reference and not owned, so it
// must outlive this object.
class AudioClip;
class AudioSource;
class ICorePersistenceService;
class SceneObject;

class AudioService : public AbstractService, public IAudioService {
 public:
  // The text names a saved value, so changing it would cut players off from the choice they have
  // stored.
  static constexpr const char* PERSISTENCY__MUSIC_ENABLED = "is_music_enabled";
  static constexpr const char* PERSISTENCY__EFFECTS_ENABLED = "is_effects_enabled";

  // Only binds the reference. The fields keep the initial values given below until later calls
  // change them.
  explicit AudioService(ICorePersistenceService& corePersistence) : corePersistence(corePersistence) {}

  void OnInit() override;
  void OnDestroy() override;

  void RegisterAudios(const std::vector<std::string>& audioList, AudioGroups groups = {}) override;

  bool PlayMusic(const std::string& clipKey, float volume = 1) override;
  void Disable(bool disabled) override;
  bool StopMusic() override;
  bool PauseMusic() override;
  bool UnPauseMusic() override;
  bool EnableMusic(bool enabled) override;
  bool IsMusicEnabled() const override { return isMusicEnabled; }
  // The name of the music source's clip.
  std::optional<std::string> GetMusic() const;

  bool PlayEffect(const std::string& clipKey, float volume = 1, float pitch = 1) override;
  bool PlayRandomEffectFromGroup(const std::string& groupKey, float volume = 1, float pitch = 1) override;
  bool PlayEffectFromGroup(const std::string& groupKey, int clipIndex, float volume = 1, float pitch = 1) override;
  bool PlayLoopEffect(const std::string& clipKey, float volume = 1, float pitch = 1) override;
  bool StopLoopEffect(const std::string& clipKey, float volume = 1, float pitch = 1) override;
  bool EnableEffects(bool enabled) override;
  bool IsEffectsEnabled() const override { return isEffectsEnabled; }

 private:
  std::shared_ptr<const AudioClip> FindClip(const std::string& clipKey) const;
  // The result is a pointer, not a copy of the list, so test it for null before use.
  const std::vector<std::string>* FindPlayableGroup(const std::string& groupKey) const;
  AudioSource& AddEffectSource();
  AudioSource& EffectSourceFor(float pitch);
  AudioSource& LoopSourceFor(const std::string& clipKey);

  ICorePersistenceService& corePersistence;
  OrderedMap<std::string, std::shared_ptr<const AudioClip>> audioClips;
  AudioGroups audioGroups;

  Ref<SceneObject> audioPlayerGO;
  Ref<AudioSource> musicAudioSource;
  std::vector<Ref<AudioSource>> effectAudioSources;
  // Keyed by text so that a running loop can be found again. The pool above is a plain list and
  // offers no such lookup.
  OrderedMap<std::string, Ref<AudioSource>> loopableAudioSourceDict;

  bool isMusicEnabled = true;
  bool isEffectsEnabled = true;
  // IsMusicEnabled and IsEffectsEnabled read only their own switches, not this flag.
  bool isDisabled = false;
  bool isPaused = false;
};

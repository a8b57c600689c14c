/*
 * Plays music on one source and effects on a growing pool of sources, all of them components of
 * one scene object. Clips are registered first and then found by key; an unknown key is logged and
 * makes the call return false. Two switches are kept in the persistence record: with music off the
 * source is muted, with effects off new ones are refused and running ones muted. Disable is a
 * separate hold that is not stored. OnInit must run before anything plays, as it creates the
 * sources.
 */
#include "framework/services/audio_service.h"

#include <stdexcept>

#include "framework/persistence/core_persistence_service.h"
#include "framework/utils/dbg.h"
#include "host/audio/audio_source.h"
#include "host/random.h"

void AudioService::OnInit() {
  Dbg::Log("Initialization of Audio Service");
  // Both switches count as on until the player has stored a choice.
  isMusicEnabled = corePersistence.Get(PERSISTENCY__MUSIC_ENABLED, true);
  isEffectsEnabled = corePersistence.Get(PERSISTENCY__EFFECTS_ENABLED, true);

  audioPlayerGO = SceneObject::Create("Audio Player");
  musicAudioSource = audioPlayerGO->AddComponent<AudioSource>();
  AddEffectSource();
  Status = ServiceStatus::INITIALIZED;
}

void AudioService::OnDestroy() {
  if (audioPlayerGO) audioPlayerGO->Destroy();
  Status = ServiceStatus::DESTROYED;
}

void AudioService::RegisterAudios(const std::vector<std::string>& audioList, AudioGroups groups) {
  for (const std::string& clipKey : audioList) {
    const auto clip = AudioClip::Load(clipKey);
    // A repeated key throws in the middle of the list: for "a", "b", "a" the first two stay
    // registered, and the groups are not replaced.
    if (clip && !audioClips.emplace(clipKey, clip).second) {
      throw std::invalid_argument("An audio clip is already registered with the key " + clipKey);
    }
  }
  // Calling without groups passes an empty map, which drops the earlier groups.
  audioGroups = std::move(groups);
}

bool AudioService::PlayMusic(const std::string& clipKey, float volume) {
  const auto clip = FindClip(clipKey);
  if (!clip) return false;

  musicAudioSource->Stop();
  musicAudioSource->SetClip(clip);
  musicAudioSource->SetVolume(volume);
  musicAudioSource->SetLooping(true);
  // Muted rather than refused, so that EnableMusic can make the same track audible later.
  musicAudioSource->SetMuted(!isMusicEnabled);
  // While disabled, the clip is set but not started, and the call still returns true.
  if (!isDisabled) musicAudioSource->Play();
  return true;
}

void AudioService::Disable(bool disabled) {
  // PlayMusic and the group calls check this flag. PlayEffect and PlayLoopEffect look at the
  // effects switch alone.
  isDisabled = disabled;
  if (isDisabled) {
    PauseMusic();
  } else {
    UnPauseMusic();
  }
}

bool AudioService::StopMusic() {
  musicAudioSource->Stop();
  return true;
}

bool AudioService::PauseMusic() {
  musicAudioSource->Pause();
  isPaused = true;
  return true;
}

bool AudioService::UnPauseMusic() {
  musicAudioSource->UnPause();
  isPaused = false;
  return true;
}

bool AudioService::EnableMusic(bool enabled) {
  isMusicEnabled = enabled;
  corePersistence.Set(PERSISTENCY__MUSIC_ENABLED, enabled);
  musicAudioSource->SetMuted(!enabled);
  return true;
}

// Names the clip set on the source whether or not it is playing; empty when none is set.
std::optional<std::string> AudioService::GetMusic() const {
  const auto& clip = musicAudioSource->Clip();
  return clip ? std::optional(clip->Name()) : std::nullopt;
}

bool AudioService::PlayEffect(const std::string& clipKey, float volume, float pitch) {
  if (!isEffectsEnabled) return false;
  const auto clip = FindClip(clipKey);
  if (!clip) return false;

  // Chosen after the clip is found, so an unknown key adds no source. The pitch can then be set
  // without bending a sound in progress, because a busy source is returned only if it already has
  // that pitch.
  AudioSource& source = EffectSourceFor(pitch);
  source.SetPitch(pitch);
  source.PlayOneShot(clip, volume);
  return true;
}

bool AudioService::PlayRandomEffectFromGroup(const std::string& groupKey, float volume, float pitch) {
  const auto* group = FindPlayableGroup(groupKey);
  // Relies on Range leaving out its upper bound: with 3 clips the index may be 0, 1 or 2. A group
  // needs at least one clip, since at throws on an empty one.
  return group && PlayEffect(group->at(Random::Range(0, static_cast<int>(group->size()))), volume, pitch);
}

bool AudioService::PlayEffectFromGroup(const std::string& groupKey, int clipIndex, float volume, float pitch) {
  const auto* group = FindPlayableGroup(groupKey);
  // A negative index also throws, as it turns into a huge unsigned one. The chosen clip must be
  // registered too, because PlayEffect looks it up by key.
  return group && PlayEffect(group->at(clipIndex), volume, pitch);
}

bool AudioService::PlayLoopEffect(const std::string& clipKey, float volume, float) {
  if (!isEffectsEnabled) return false;
  const auto clip = FindClip(clipKey);
  if (!clip) return false;

  // There is one source per clip, so playing a loop again reuses its source and does not layer a
  // second copy.
  AudioSource& source = LoopSourceFor(clipKey);
  source.SetClip(clip);
  source.SetVolume(volume);
  source.SetLooping(true);
  source.SetMuted(false);
  source.Play();
  return true;
}

bool AudioService::StopLoopEffect(const std::string& clipKey, float, float) {
  LoopSourceFor(clipKey).Stop();
  return true;
}

bool AudioService::EnableEffects(bool enabled) {
  isEffectsEnabled = enabled;
  corePersistence.Set(PERSISTENCY__EFFECTS_ENABLED, enabled);
  // The pool includes the loop sources, so running loops go silent but play on, and are heard
  // again when effects are switched back on.
  for (const auto& source : effectAudioSources) source->SetMuted(!enabled);
  return true;
}

std::shared_ptr<const AudioClip> AudioService::FindClip(const std::string& clipKey) const {
  if (const auto* clip = FindValue(audioClips, clipKey)) return *clip;
  Dbg::Log("Audio Clips does not contain a clip with the key : {}", LogColor::YELLOW, clipKey);
  return nullptr;
}

const std::vector<std::string>* AudioService::FindPlayableGroup(const std::string& groupKey) const {
  // Returns null without a log line when playing is switched off; only an unknown group is logged.
  if (isDisabled || !isEffectsEnabled) return nullptr;
  const auto* group = FindValue(audioGroups, groupKey);
  if (!group) Dbg::Log("Audio Groups does not contain a group with the key : {}", LogColor::YELLOW, groupKey);
  return group;
}

AudioSource& AudioService::AddEffectSource() {
  // The reference is to the component and not to the list's entry, so it stays valid when the list
  // grows.
  return *effectAudioSources.emplace_back(audioPlayerGO->AddComponent<AudioSource>());
}

// A source has one pitch for all that it plays, so a busy one can only take more of the same.
AudioSource& AudioService::EffectSourceFor(float pitch) {
  for (const auto& source : effectAudioSources) {
    // With one source busy at pitch 1, another effect at 1 shares it, while one at 1.5 needs a new
    // source. Idle sources are reused at any pitch.
    if (!source->IsPlaying() || source->Pitch() == pitch) return *source;
  }
  return AddEffectSource();
}

AudioSource& AudioService::LoopSourceFor(const std::string& clipKey) {
  // The check comes first because the arguments of emplace are evaluated even for a known key,
  // which would add a component on every call. The source also joins the effect pool, so one-shot
  // effects may borrow it when it is idle.
  if (!loopableAudioSourceDict.contains(clipKey)) loopableAudioSourceDict.emplace(clipKey, AddEffectSource());
  return *loopableAudioSourceDict.at(clipKey);
}

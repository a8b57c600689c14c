// The game's way to its sounds. It registers every clip at the start, and drops repeats that come
// within a few frames of each other, so that a burst of hits makes one sound.
#pragma once

#include <cstdint>
#include <string>

#include "base/collections.h"
#include "framework/services/service.h"

class IAudioService;
class ILifecycleService;

class EffectHandlerService : public AbstractService {
 public:
  EffectHandlerService(IAudioService& audioService, ILifecycleService& lifecycleService);

  void OnInit() override;
  void OnDestroy() override;

  // By asset path; see Constants::Effects.
  void PlayAudio(const std::string& path, float volume = 1, float pitch = 1);
  void PlayStandartEffect(const std::string& path, float volume = 1, float pitch = 1);
  void PlayPurchaseEffects(const std::string& productId);
  // An index of -1 picks a clip at random. A key that is not registered is played as a single clip.
  void PlayAudioFromGroup(const std::string& group, int index = -1, float volume = 1, float pitch = 1);
  void PlayEffectFromGroup(const std::string& group, int index = -1, float volume = 1, float pitch = 1);

  // Every delay is in scaled seconds, a frame count too.
  void PlayAudioWithDelay(const std::string& path, float delay, float volume = 1, float pitch = 1);
  void PlayAudioWithFrameDelay(const std::string& path, int frameCount, float volume = 1, float pitch = 1);
  void PlayAudioFromGroupWithDelay(const std::string& group, float delay, int index = -1, float volume = 1,
                                   float pitch = 1);

  // The game does not vibrate.
  void InitializeHapticEffects() {}
  void PlayHaptic(const std::string& /*type*/) {}
  void PlayHapticWithDelay(const std::string& type, float delay);
  void PlayHapticWithFrameDelay(const std::string& type, int frameCount);

 private:
  void InitializeAudioEffects();
  void OnUpdate() {}
  // Whether a registered clip may sound now. If so, this frame counts as its last.
  bool TakeTurn(const std::string& path);

  IAudioService& audioService;
  ILifecycleService& lifecycleService;
  OrderedMap<std::string, int64_t> audioFrameDict;
  float minAudioFrameDiff = 5;
};

/*
 * Stands between the game and the audio service and limits how often a registered clip sounds. The
 * sound methods end in PlayAudio or PlayAudioFromGroup, which ask TakeTurn about a registered key
 * and pass an unregistered one straight on. The limit rests on one map from a path to the frame of
 * its last sound. OnInit fills it, so before that no path counts as registered.
 */
#include "core/effects/effect_handler_service.h"

#include "base/text.h"
#include "core/constants.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/audio.h"
#include "host/time.h"

using namespace Constants::Effects;

EffectHandlerService::EffectHandlerService(IAudioService& audioService, ILifecycleService& lifecycleService)
    : audioService(audioService), lifecycleService(lifecycleService) {}

void EffectHandlerService::OnInit() {
  InitializeAudioEffects();
  lifecycleService.AddUpdateListener({this, &EffectHandlerService::OnUpdate});
  Status = ServiceStatus::INITIALIZED;
}

void EffectHandlerService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

void EffectHandlerService::InitializeAudioEffects() {
  // A clip needs its entry here to get the limit on repeats; a path that is not listed plays at
  // every PlayAudio call.
  const std::vector<std::string> clips{META_MUSIC,
                                       BOARD_MUSIC,
                                       TAP,
                                       TAP_BOOSTERS,
                                       PACK_PURCHASED,
                                       COIN_PURCHASED,
                                       BIG_POD_LAND,
                                       BIG_POD_TAKE_OFF,
                                       ROCK_MINING,
                                       DRONE_SHOOTING,
                                       HERO_DAMAGE_TAKE,
                                       HERO_DIE,
                                       BOOSTER_POD_LAND,
                                       BOOSTER_POD_DISAPPEAR,
                                       BOOSTER_COLLECTED,
                                       ENEMY_DAMAGE_TAKE,
                                       ENEMY_DIE,
                                       STAT_UPGRADED,
                                       DUNGEON_COMPLETED,
                                       DUNGEON_FAILED,
                                       ORE_COLLECTED,
                                       XP_COLLECTED,
                                       ORDER_COMPLETED,
                                       NEW_DUNGEON_UNLOCKED,
                                       HERO_WALKING,
                                       ROCK_DESTROY,
                                       STAT_UPGRADE_SELECT};

  audioService.RegisterAudios(clips);
  // Zero stands for a sound at frame 0, so a registered clip can first be heard at frame 6.
  for (const std::string& clip : clips) audioFrameDict[clip] = 0;
}

// The path must be registered, because at() throws for an unknown key. Both callers test contains
// first.
bool EffectHandlerService::TakeTurn(const std::string& path) {
  int64_t& lastFrame = audioFrameDict.at(path);
  // After a sound at frame 100, calls up to frame 105 are refused and one at 106 is heard. A
  // refused call leaves the last frame as it was, so a steady stream of calls still sounds every
  // sixth frame instead of falling silent.
  if (static_cast<float>(Time::FrameCount() - lastFrame) <= minAudioFrameDiff) return false;

  lastFrame = Time::FrameCount();
  return true;
}

void EffectHandlerService::PlayAudio(const std::string& path, float volume, float pitch) {
  // The order of the two tests matters: an unregistered path must not reach TakeTurn.
  if (!audioFrameDict.contains(path) || TakeTurn(path)) audioService.PlayEffect(path, volume, pitch);
}

void EffectHandlerService::PlayStandartEffect(const std::string& path, float volume, float pitch) {
  PlayAudio(path, volume, pitch);
}

void EffectHandlerService::PlayPurchaseEffects(const std::string& productId) {
  // The currency's name may stand anywhere in the product id, so an id that contains golden_key
  // gets the coin sound too.
  PlayAudio(Text::Contains(productId, Constants::Currency::GOLD) ? COIN_PURCHASED : PACK_PURCHASED);
}

void EffectHandlerService::PlayAudioFromGroup(const std::string& group, int index, float volume, float pitch) {
  if (!audioFrameDict.contains(group)) {
    audioService.PlayEffect(group, volume, pitch);
    return;
  }
  // The turn belongs to the whole group: two different clips of it within the same few frames
  // count as a repeat, whichever index they ask for.
  if (!TakeTurn(group)) return;

  if (index == -1) {
    audioService.PlayRandomEffectFromGroup(group);
  } else {
    audioService.PlayEffectFromGroup(group, index);
  }
}

void EffectHandlerService::PlayEffectFromGroup(const std::string& group, int index, float volume, float pitch) {
  PlayAudioFromGroup(group, index, volume, pitch);
}

void EffectHandlerService::PlayAudioWithDelay(const std::string& path, float delay, float volume, float pitch) {
  // The path is captured by copy, as the caller's string may be gone when the call fires. The turn
  // is also taken only then, so delayed calls that land within a few frames of each other make one
  // sound.
  lifecycleService.DelayedCall(delay, {this, [=, this] { PlayAudio(path, volume, pitch); }});
}

void EffectHandlerService::PlayAudioWithFrameDelay(const std::string& path, int frameCount, float volume, float pitch) {
  PlayAudioWithDelay(path, static_cast<float>(frameCount), volume, pitch);
}

void EffectHandlerService::PlayAudioFromGroupWithDelay(const std::string& group, float delay, int index, float volume,
                                                       float pitch) {
  // The group's name is copied for the same reason, and the random choice for an index of -1 is
  // made when the call fires.
  lifecycleService.DelayedCall(delay, {this, [=, this] { PlayAudioFromGroup(group, index, volume, pitch); }});
}

void EffectHandlerService::PlayHapticWithDelay(const std::string& type, float delay) {
  lifecycleService.DelayedCall(delay, {this, [=, this] { PlayHaptic(type); }});
}

void EffectHandlerService::PlayHapticWithFrameDelay(const std::string& type, int frameCount) {
  PlayHapticWithDelay(type, static_cast<float>(frameCount));
}

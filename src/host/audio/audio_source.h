// Plays one clip, which may loop, and any number of one-shots over it. Volume, pitch and mute apply
// to all of them at once. Sound ignores the time scale, holds while the application is paused and
// stops when the source is disabled.
#pragma once

#include <memory>

#include "host/audio/audio_clip.h"
#include "host/audio/mixer.h"
#include "host/scene/scene_object.h"

class AudioSource : public SceneComponent {
 public:
  const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
  // Takes effect at the next Play.
  void SetClip(std::shared_ptr<const AudioClip> newClip) { clip = std::move(newClip); }

  float Volume() const { return settings.volume; }
  void SetVolume(float volume);
  float Pitch() const { return settings.pitch; }
  void SetPitch(float pitch);
  bool IsMuted() const { return settings.mute; }
  void SetMuted(bool mute);
  bool IsLooping() const { return settings.loop; }
  void SetLooping(bool loop);

  // Starts the clip from its beginning.
  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volume = 1);
  void Stop();
  void Pause();
  void UnPause();
  // True while anything sounds, muted or not; false while paused.
  bool IsPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Apply();

  std::shared_ptr<const AudioClip> clip;
  Mixer::Channel settings;
  bool isApplicationPaused = false;
  int channel = 0;
};

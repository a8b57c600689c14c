/*
 * Keeps the wanted settings in the component and hands them whole to the mixer through Apply.
 * OnEnable opens a mixer channel and OnDisable closes it; a channel of 0 means none, and settings
 * changed meanwhile wait for the next OnEnable.
 */
#include "host/audio/audio_source.h"

#include "host/audio/audio_output.h"

void AudioSource::SetVolume(float volume) {
  settings.volume = volume;
  Apply();
}

void AudioSource::SetPitch(float pitch) {
  settings.pitch = pitch;
  Apply();
}

void AudioSource::SetMuted(bool mute) {
  settings.mute = mute;
  Apply();
}

void AudioSource::SetLooping(bool loop) {
  settings.loop = loop;
  Apply();
}

void AudioSource::Play() {
  if (!channel) return;
  if (clip) clip->ReadAhead();
  AudioOutput::CurrentMixer().Play(channel, clip, Mixer::Role::Main);
  UnPause();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volume) {
  if (channel) AudioOutput::CurrentMixer().Play(channel, std::move(oneShot), Mixer::Role::OneShot, volume);
}

void AudioSource::Stop() {
  if (channel) AudioOutput::CurrentMixer().Stop(channel);
  UnPause();
}

void AudioSource::Pause() {
  settings.paused = true;
  Apply();
}

void AudioSource::UnPause() {
  settings.paused = false;
  Apply();
}

bool AudioSource::IsPlaying() const {
  return channel && !settings.paused && AudioOutput::CurrentMixer().HasVoices(channel);
}

void AudioSource::OnEnable() {
  channel = AudioOutput::CurrentMixer().OpenChannel();
  Apply();
}

// The channel is zeroed as it is closed, since the mixer throws when asked to configure or play on
// a channel that is not open.
void AudioSource::OnDisable() { AudioOutput::CurrentMixer().CloseChannel(std::exchange(channel, 0)); }

void AudioSource::OnApplicationPause(bool paused) {
  isApplicationPaused = paused;
  Apply();
}

void AudioSource::Apply() {
  if (!channel) return;
  Mixer::Channel applied = settings;
  // Laid over a copy, so that the end of an application pause does not lift a pause set on the
  // source itself.
  applied.paused |= isApplicationPaused;
  AudioOutput::CurrentMixer().Configure(channel, applied);
}

/*
 * Keeps one current clip and a clock; each late frame moves the clock on and has the puppet write
 * the clip's pose for that moment. Playing a clip by call clears the queue and shows the first
 * pose at once. A clip that plays once gives way to the next in the queue when it ends, while a
 * looping one does not end by itself, so what is queued behind it waits.
 */
#include "host/animation/clip_player.h"

#include <fmt/format.h>

#include "host/log.h"
#include "host/time.h"

void ClipPlayer::Describe(Description<ClipPlayer>& d) {
  d.Base<SceneComponent>();
  d.Field("clips", &ClipPlayer::clips);
  d.Field("clip", &ClipPlayer::clip);
  d.Field("defaultClip", &ClipPlayer::defaultClip);
  d.Field("playOnEnable", &ClipPlayer::playOnEnable);
  d.Field("realTime", &ClipPlayer::realTime);
  d.Field("speed", &ClipPlayer::speed);
}

bool ClipPlayer::Play(const std::string& clipName) {
  const Clip* found = FindOrLog(clipName);
  if (!found) return false;
  queue.clear();
  Begin(found);
  return true;
}

bool ClipPlayer::Play() {
  if (!DefaultClip()) return false;
  queue.clear();
  Begin(DefaultClip());
  return true;
}

void ClipPlayer::Queue(const std::string& clipName) {
  const Clip* found = FindOrLog(clipName);
  if (!found) return;
  // With nothing playing there is no end to wait for, so the clip starts now.
  current ? queue.push_back(found) : Begin(found);
}

void ClipPlayer::Stop() {
  current = nullptr;
  queue.clear();
}

const Clip* ClipPlayer::Find(const std::string& clipName) const {
  const ClipRef* found = FindValue(clips, clipName);
  return found ? static_cast<const Clip*>(*found) : nullptr;
}

const Clip* ClipPlayer::DefaultClip() const { return clip ? clip : Find(defaultClip); }

std::vector<const Clip*> ClipPlayer::Clips() const {
  std::vector<const Clip*> all;
  if (clip) all.push_back(clip);
  for (const auto& [name, named] : clips) {
    if (named) all.push_back(named);
  }
  return all;
}

float ClipPlayer::Length(const std::string& clipName) const {
  return Require(Find(clipName), fmt::format("The clip \"{}\"", clipName).c_str()).length;
}

void ClipPlayer::Validate(std::vector<std::string>& problems) const {
  if (!defaultClip.empty() && !Find(defaultClip))
    problems.push_back(fmt::format("There is no clip \"{}\"", defaultClip));
  if (clip) Puppet::Validate(Object(), *clip, problems);
  for (const auto& [name, named] : clips) Puppet::Validate(Object(), Require(named), problems);
}

void ClipPlayer::OnEnable() {
  // A clip started before this call is kept, not replaced by the default one.
  if (playOnEnable && !current) Play();
}

void ClipPlayer::OnLateFrame() {
  if (!current) return;
  elapsed += speed * (realTime ? Time::UnscaledDelta() : Time::Delta());
  Show();
  // Showing the pose can run scripts that stop or change the clip, so `current` is looked at
  // again.
  if (!current || current->wrap != WrapMode::Once || elapsed < current->length) return;

  current = nullptr;
  if (queue.empty()) return;
  const Clip* next = queue.front();
  queue.erase(queue.begin());
  // Time past the end is dropped: a clip of 1 second that reaches 1.02 hands over at 0, not 0.02.
  Begin(next);
}

const Clip* ClipPlayer::FindOrLog(const std::string& clipName) const {
  const Clip* found = Find(clipName);
  if (!found) Log::Error(fmt::format("{} has no clip \"{}\"", Object().Path(), clipName));
  return found;
}

void ClipPlayer::Begin(const Clip* next) {
  current = next;
  elapsed = 0;
  puppet.ForgetChoices();
  Show();
}

void ClipPlayer::Show() {
  puppet.Sample(Object(), *current, current->MomentAt(elapsed));
  puppet.Apply();
}

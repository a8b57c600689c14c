// Plays named clips on its object, one at a time. A clip that has ended leaves its last pose.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "host/animation/clip.h"
#include "host/animation/puppet.h"
#include "host/scene/scene_object.h"

class ClipPlayer : public SceneComponent {
 public:
  static void Describe(Description<ClipPlayer>& d);

  // Starts from the beginning and empties the queue. An unknown name is logged and gives false.
  bool Play(const std::string& clipName);
  bool Play();
  // Plays once the clips before it have ended.
  void Queue(const std::string& clipName);
  void Stop();

  bool IsPlaying() const { return current != nullptr; }
  bool IsPlaying(const std::string& clipName) const { return current && current == Find(clipName); }
  // Null when there is none.
  const Clip* Find(const std::string& clipName) const;
  const Clip* DefaultClip() const;
  // Every clip it can play: the default one and the named ones.
  std::vector<const Clip*> Clips() const;
  // Throws when there is none.
  float Length(const std::string& clipName) const;

  void Validate(std::vector<std::string>& problems) const override;

  bool playOnEnable = true;
  bool realTime = false;
  float speed = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  void OnLateFrame() override;
  const Clip* FindOrLog(const std::string& clipName) const;
  void Begin(const Clip* next);
  void Show();

  OrderedMap<std::string, ClipRef> clips;
  // The default clip is `clip`, or else the one of `clips` with this name.
  ClipRef clip;
  std::string defaultClip;

  Puppet puppet;
  const Clip* current = nullptr;
  std::vector<const Clip*> queue;
  float elapsed = 0;
};

// Chooses clips by state. Each layer is in one state at a time and follows its transitions; later
// layers play over earlier ones, and whatever no state moves is at rest. Disabling starts it afresh.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "host/animation/clip.h"
#include "host/animation/puppet.h"
#include "host/scene/scene_object.h"

class Animator : public SceneComponent {
 public:
  struct Transition {
    // Empty means any other state.
    std::string from;
    std::string to;
    // A parameter's name, or "!" and its name. Empty means when the clip has played through.
    std::string when;
    BOOST_DESCRIBE_CLASS(Transition, (), (from, to, when), (), ())
  };
  struct Layer {
    std::string start;
    std::vector<Transition> transitions;
    BOOST_DESCRIBE_CLASS(Layer, (), (start, transitions), (), ())
  };

  static void Describe(Description<Animator>& d);

  // Enters the state at once, at a share of its length. An unknown state is logged.
  void Play(const std::string& state, int layer = 0, float share = 0);
  // The transitions that it opens are taken at once.
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;

  // Empty, and 0, for a layer that is in no state.
  std::string CurrentState(int layer = 0) const;
  float CurrentLength(int layer = 0) const;
  // Every state's clip, by the state's name.
  const OrderedMap<std::string, ClipRef>& States() const { return states; }

  void Validate(std::vector<std::string>& problems) const override;

  float speed = 1;
  bool realTime = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playhead {
    std::string state;
    const Clip* clip = nullptr;
    float elapsed = 0;
  };

  void OnLateFrame() override;
  void Prepare();
  bool Enter(Playhead& playhead, const std::string& state);
  bool IsOpen(const Transition& transition, const Playhead& playhead) const;
  void FollowTransitions();
  void Show();

  OrderedMap<std::string, ClipRef> states;
  std::vector<Layer> layers;
  // The seconds over which a transition blends into its state.
  float fade = 0.08f;

  Puppet puppet;
  std::vector<Playhead> playheads;
  std::vector<std::string> raisedParameters;
  float fadeLeft = 0;
  bool isAtRest = true;
};

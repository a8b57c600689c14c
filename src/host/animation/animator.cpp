/*
 * Runs one playhead per layer over the clips named in `states`. Each late frame advances the
 * playheads, follows open transitions, and has the puppet sample the clips in layer order and
 * apply the result, blended while a fade lasts. Enter is the one way into a state and wakes the
 * animator; once nothing can move any more, OnLateFrame puts it to rest and later frames cost
 * nothing. Prepare must run before the playheads are used.
 */
#include "host/animation/animator.h"

#include <fmt/format.h>

#include "host/log.h"
#include "host/time.h"

void Animator::Describe(Description<Animator>& d) {
  d.Base<SceneComponent>();
  d.Field("states", &Animator::states);
  d.Field("layers", &Animator::layers);
  d.Field("fade", &Animator::fade);
  d.Field("speed", &Animator::speed);
  d.Field("realTime", &Animator::realTime);
}

void Animator::Play(const std::string& state, int layer, float share) {
  Prepare();
  // A layer that does not exist throws std::out_of_range.
  Playhead& playhead = playheads.at(layer);
  if (!Enter(playhead, state)) return;
  // Must follow Enter, which sets the elapsed time to 0.
  playhead.elapsed = share * playhead.clip->length;
  // A direct jump does not blend. The fade is shared, so one still running on another layer ends
  // as well.
  fadeLeft = 0;
  if (IsActiveAndEnabled()) Show();
}

void Animator::SetBool(const std::string& parameter, bool value) {
  // Keeps each name in the list at most once, so that one erase lowers it.
  if (value == GetBool(parameter)) return;
  value ? raisedParameters.push_back(parameter) : static_cast<void>(std::erase(raisedParameters, parameter));
  Prepare();
  FollowTransitions();
}

bool Animator::GetBool(const std::string& parameter) const { return Contains(raisedParameters, parameter); }

std::string Animator::CurrentState(int layer) const {
  // Before Prepare has run, the answer is the state that the layer would start in.
  if (!playheads.empty()) return playheads.at(layer).state;
  return layers.empty() ? "" : layers.at(layer).start;
}

float Animator::CurrentLength(int layer) const {
  const ClipRef* clip = FindValue(states, CurrentState(layer));
  return clip ? (*clip)->length : 0;
}

void Animator::Validate(std::vector<std::string>& problems) const {
  const auto check = [&](const std::string& state) {
    // An empty name is allowed: it stands for no start state, or for any state to come from.
    if (!state.empty() && !states.count(state)) problems.push_back(fmt::format("There is no state \"{}\"", state));
  };
  for (const auto& [name, clip] : states) Puppet::Validate(Object(), Require(clip), problems);
  for (const Layer& layer : layers) {
    check(layer.start);
    for (const Transition& transition : layer.transitions) {
      check(transition.from);
      check(transition.to);
    }
  }
}

void Animator::OnEnable() {
  Prepare();
  if (!isAtRest) Show();
}

void Animator::OnDisable() {
  playheads.clear();
  raisedParameters.clear();
  fadeLeft = 0;
  isAtRest = true;
  puppet.ApplyOverRest();
}

void Animator::OnLateFrame() {
  if (isAtRest) return;
  const float seconds = realTime ? Time::UnscaledDelta() : Time::Delta();
  fadeLeft = std::max(fadeLeft - seconds, 0.0f);
  for (Playhead& playhead : playheads) playhead.elapsed += seconds * speed;
  // Comes after the clock, so a clip that ends in this frame gives way at once, and before Show,
  // so the new state is already sampled in this frame.
  FollowTransitions();
  Show();

  // Most animators, those of the rocks, have nothing to do for most of their lives.
  isAtRest =
      fadeLeft == 0 && std::ranges::all_of(playheads, [](const Playhead& playhead) {
        // Only a clip that plays once can finish. Its last pose has just been shown, so stopping
        // here loses nothing.
        return !playhead.clip || (playhead.clip->wrap == WrapMode::Once && playhead.elapsed >= playhead.clip->length);
      });
}

void Animator::Prepare() {
  if (!playheads.empty()) return;
  // Even without layers there is one playhead, so that Play works on layer 0.
  playheads.resize(std::max<size_t>(layers.size(), 1));
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i].start.empty()) Enter(playheads[i], layers[i].start);
  }
}

bool Animator::Enter(Playhead& playhead, const std::string& state) {
  const ClipRef* clip = FindValue(states, state);
  if (!clip) {
    Log::Error(fmt::format("{} has no state \"{}\"", Object().Path(), state));
    return false;
  }
  playhead = {state, &Require(*clip), 0};
  isAtRest = false;
  return true;
}

bool Animator::IsOpen(const Transition& transition, const Playhead& playhead) const {
  // An open-ended transition skips its own target; otherwise it would enter that state again on
  // every check.
  if (transition.from.empty() ? transition.to == playhead.state : transition.from != playhead.state) return false;
  // The elapsed time is never wrapped, so a looping clip also counts as played through after its
  // first round.
  if (transition.when.empty()) return playhead.clip && playhead.elapsed >= playhead.clip->length;
  return transition.when.starts_with('!') ? !GetBool(transition.when.substr(1)) : GetBool(transition.when);
}

void Animator::FollowTransitions() {
  for (size_t i = 0; i < layers.size(); ++i) {
    for (const Transition& transition : layers[i].transitions) {
      // The first open transition in the list wins, and a layer takes one per call. One whose
      // target is unknown is passed over for the next.
      if (!IsOpen(transition, playheads[i]) || !Enter(playheads[i], transition.to)) continue;
      puppet.BeginFade();
      fadeLeft = fade;
      break;
    }
  }
}

void Animator::Show() {
  for (const Playhead& playhead : playheads) {
    if (playhead.clip) puppet.Sample(Object(), *playhead.clip, playhead.clip->MomentAt(playhead.elapsed));
  }
  // With a fade of 0.08 and 0.02 seconds left, the share is 0.75. Testing `fadeLeft` first also
  // avoids dividing by a fade of 0.
  puppet.ApplyOverRest(fadeLeft > 0 ? 1 - fadeLeft / fade : 1);
}

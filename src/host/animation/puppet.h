// The strings by which clips move one object's subtree. Clips are sampled into a pose, later ones
// over earlier ones, and the pose is then applied. Each string remembers the value it first found.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Clip;
class SceneObject;

class Puppet {
 public:
  Puppet();
  ~Puppet();

  // Adds a line for each track of the clip that finds nothing to move.
  static void Validate(SceneObject& root, const Clip& clip, std::vector<std::string>& problems);

  // A track that finds nothing is logged once and passed by.
  void Sample(SceneObject& root, const Clip& clip, float moment);
  // What was not sampled keeps its value.
  void Apply();
  // What was not sampled returns to rest. Numbers go `share` of the way from the last `BeginFade`.
  void ApplyOverRest(float share = 1);
  void BeginFade();
  // Values that jump are written only when they change. After this they are written once more.
  void ForgetChoices();

 private:
  struct Channel;
  struct Binding {
    const Clip* clip;
    // One for each track; null where it finds nothing.
    std::vector<Channel*> channels;
  };

  const Binding& Bind(SceneObject& root, const Clip& clip);

  std::vector<std::unique_ptr<Channel>> channels;
  std::vector<Binding> bindings;
};

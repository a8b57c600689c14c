/*
 * Turns the address of each track into a target that can be read and written, and moves those
 * targets in two steps. Sampling binds a clip on first use and notes values in channels; applying
 * writes the noted values to the scene. Clips that use the same address share one channel, so the
 * one sampled last wins, and the value from before the first write serves as rest for them all.
 * Bindings and choices hold plain pointers into clips, so a clip must outlive its use here.
 */
#include "host/animation/puppet.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "base/json.h"
#include "base/math.h"
#include "host/animation/clip.h"
#include "host/log.h"
#include "host/scene/scene_object.h"

namespace {

// Something that a track moves. Numbers are read and written; other values are chosen.
struct Target {
  Lifetime life;
  std::function<float()> read;
  std::function<void(float)> write;
  // Takes JSON text, or null for the value first found.
  std::function<void(const std::string*)> choose;
};

[[noreturn]] void Fail(std::string_view what, std::string_view name) {
  throw std::invalid_argument(fmt::format("there is no {} \"{}\"", what, name));
}

// Cuts the text at the first mark, and gives what came before it.
std::string_view TakeUntil(std::string_view& text, char mark) {
  const std::string_view head = text.substr(0, text.find(mark));
  // Without the mark the head is the whole text, and the smaller size leaves the rest empty.
  // "Body/Arm:position.y" cut at ':' gives "Body/Arm" and leaves "position.y".
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

// Which float of a value of this type the letter names.
size_t PartIndex(const Type& type, std::string_view part) {
  const std::string_view names = *type.info == typeid(Color)     ? "rgba"
                                 : *type.info == typeid(Vector3) ? "xyz"
                                 : *type.info == typeid(Vector2) ? "xy"
                                                                 : "";
  // The letter's place is used as an index into the value's floats, so "y" gives 1. A "z" on a
  // Vector2 fails, as does a part on a type not listed.
  if (part.size() != 1 || names.find(part) == names.npos) Fail("number", fmt::format("{}.{}", type.name, part));
  return names.find(part);
}

Target Axis(SceneObject& object, Vector3 (SceneObject::*get)() const, void (SceneObject::*set)(Vector3), int axis) {
  return {Lifetime::Of(&object), [&object, get, axis] { return (object.*get)()[axis]; },
          [&object, get, set, axis](float number) {
            // The vector is read anew for each write, so the other two axes keep what something
            // else gave them.
            Vector3 value = (object.*get)();
            value[axis] = number;
            (object.*set)(value);
          }};
}

// Moves the object by changes of the offset alone, so a layout or a script may move it too.
Target Offset(SceneObject& object, int axis) {
  // Shared by the reader and the writer. It starts at 0, so an offset rests at 0 wherever the
  // object stands.
  auto applied = std::make_shared<float>(0);
  return {Lifetime::Of(&object), [applied] { return *applied; },
          [&object, applied, axis](float offset) {
            Vector3 position = object.LocalPosition();
            // Only the difference is added. At position 10 an offset of 2 gives 12; if a script
            // then moves the object to 20, an offset of 5 adds 3 and gives 23.
            position[axis] += offset - std::exchange(*applied, offset);
            object.SetLocalPosition(position);
          }};
}

std::optional<Target> TransformTarget(SceneObject& object, std::string_view name, std::string_view part) {
  const auto axis = [part] { return static_cast<int>(PartIndex(TypeOf<Vector3>(), part)); };
  if (name == "position") return Axis(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, axis());
  if (name == "scale") return Axis(object, &SceneObject::LocalScale, &SceneObject::SetLocalScale, axis());
  if (name == "offset") return Offset(object, axis());
  // Not an error: the caller goes on to look for a component of that name.
  if (name != "rotation") return std::nullopt;
  // A rotation without a letter turns about z, which is index 2.
  return Axis(object, &SceneObject::LocalAngles, &SceneObject::SetLocalAngles, part.empty() ? 2 : axis());
}

// One field or settable property of one record.
struct Slot {
  const Member* member;
  void* record;

  // A member with an address is cloned in place. One without is asked for its value, and an empty
  // answer becomes a newly created value, so the result can be changed and assigned.
  std::shared_ptr<void> Copy() const {
    const Type& type = member->type();
    if (member->address) return type.clone(member->address(record));
    const Value value = member->Get(record);
    return value.HasValue() ? type.clone(value.Data()) : type.create();
  }
  void Assign(void* value) const {
    member->address ? member->type().assign(member->address(record), value) : member->set(record, value);
  }
};

Slot FindSlot(const Type& type, void* record, std::string_view name) {
  const Member* member = type.Find(Member::Kind::Property, name);
  // A property that cannot be set gives way to a field of the same name.
  if (!member || !member->set) member = type.Find(Member::Kind::Field, name);
  if (!member || !member->type().clone || !member->type().create) Fail("settable member", name);
  return {member, record};
}

Target NumberTarget(Slot slot, std::string_view part) {
  const Type& type = slot.member->type();
  if (part.empty() && type.kind == Type::Kind::Int) {
    // The lifetime stays empty here; FindTarget fills it in, since it knows who owns the record.
    return {{},
            [slot, &type] { return static_cast<float>(type.toInteger(slot.Copy().get())); },
            [slot, &type](float number) {
              const auto value = type.create();
              type.fromInteger(value.get(), RoundToInt(number));
              slot.Assign(value.get());
            }};
  }

  const size_t index = part.empty() && type.kind == Type::Kind::Float ? 0 : PartIndex(type, part);
  if (slot.member->address) {
    // The address is taken once and written directly from then on, so it must not be used after
    // the owner dies. Channel::Write checks that first.
    float* number = static_cast<float*>(slot.member->address(slot.record)) + index;
    return {{}, [number] { return *number; }, [number](float value) { *number = value; }};
  }
  return {{},
          [slot, index] { return static_cast<float*>(slot.Copy().get())[index]; },
          [slot, index](float number) {
            // A property can be set only as a whole, so one number is changed in a copy and the
            // copy is assigned.
            const auto value = slot.Copy();
            static_cast<float*>(value.get())[index] = number;
            slot.Assign(value.get());
          }};
}

std::shared_ptr<void> ReadChoice(const std::string& json, const Type& type) {
  auto value = type.create();
  ReadJsonText(json, type, value.get(), true);
  return value;
}

Target ChoiceTarget(Slot slot) {
  // The value is copied when the target is made, before the puppet writes to it, and null brings
  // it back. With `write` left empty, Channel::Write knows this as a target that is chosen.
  return {.choose = [slot, rest = slot.Copy()](const std::string* json) {
    slot.Assign((json ? ReadChoice(*json, slot.member->type()) : rest).get());
  }};
}

SceneComponent& FindComponent(const SceneObject& object, std::string_view className) {
  for (const auto& component : object.Components()) {
    // The first match wins, so a second component of the same class cannot be reached.
    if (component->GetType().name == className) return *component;
  }
  Fail("component or channel", className);
}

// Throws when the track finds nothing that it can move.
Target FindTarget(SceneObject& root, const Clip::Track& track) {
  // "Arm:Label.color.r" is cut into the path "Arm", the component "Label", the member "color" and
  // the part "r". An empty path, as in ":position.y", means the root.
  std::string_view rest = track.address;
  const std::string_view path = TakeUntil(rest, ':');
  SceneObject* object = path.empty() ? &root : root.Find(path).Get();
  if (!object) Fail("object", path);

  const bool isNumber = track.choices.empty();
  const std::string_view name = TakeUntil(rest, '.');
  if (auto target = isNumber ? TransformTarget(*object, name, rest) : std::nullopt) return *target;

  SceneComponent* component = name == "active" ? nullptr : &FindComponent(*object, name);
  const Slot slot = component ? FindSlot(component->GetType(), component->Address(), TakeUntil(rest, '.'))
                              : FindSlot(TypeOf<SceneObject>(), object, name);
  // The results are thrown away; reading them now makes a malformed choice fail at binding and not
  // in the middle of playing.
  for (const std::string& choice : track.choices) ReadChoice(choice, slot.member->type());
  Target target = isNumber ? NumberTarget(slot, rest) : ChoiceTarget(slot);
  target.life = component ? Lifetime::Of(component) : Lifetime::Of(object);
  return target;
}

std::string Complaint(const Clip::Track& track, const std::exception& error) {
  return fmt::format("The clip's track \"{}\" cannot play: {}", track.address, error.what());
}

}  // namespace

// The moving state of one address. `number` and `fadeStart` begin at rest, so a fade before any
// sample starts from where the scene stood.
struct Puppet::Channel {
  std::string address;
  Target target;

  float rest = 0;
  float fadeStart = 0;
  float number = 0;
  const std::string* choice = nullptr;
  const std::string* shownChoice = nullptr;
  bool isSampled = false;
  // Whether what was last written differs from rest.
  bool isMoved = false;

  void Write() {
    if (!target.life.IsAlive()) return;
    if (target.write) {
      target.write(number);
    } else if (choice != shownChoice) {
      target.choose(shownChoice = choice);
    }
  }
};

Puppet::Puppet() = default;
Puppet::~Puppet() = default;

void Puppet::Validate(SceneObject& root, const Clip& clip, std::vector<std::string>& problems) {
  for (const Clip::Track& track : clip.tracks) {
    try {
      FindTarget(root, track);
    } catch (const std::exception& error) {
      problems.push_back(Complaint(track, error));
    }
  }
}

void Puppet::Sample(SceneObject& root, const Clip& clip, float moment) {
  // The reference lasts until another clip is bound. Nothing is written to the scene in this loop,
  // so no script can bind one meanwhile.
  const Binding& binding = Bind(root, clip);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    Channel* channel = binding.channels[i];
    if (!channel) continue;
    const Clip::Track& track = clip.tracks[i];
    channel->isSampled = true;
    channel->number = track.curve.Evaluate(moment);
    // The fraction is cut off, so 1.9 picks the choice at 1.
    if (!track.choices.empty()) channel->choice = &track.choices[static_cast<size_t>(channel->number)];
  }
}

// Here and below, a write may switch an object on whose scripts play another clip, adding channels.
void Puppet::Apply() {
  for (size_t i = 0; i < channels.size(); ++i) {
    // The mark is cleared before the write, so a nested call does not write this sample a second
    // time.
    if (std::exchange(channels[i]->isSampled, false)) channels[i]->Write();
  }
}

void Puppet::ApplyOverRest(float share) {
  for (size_t i = 0; i < channels.size(); ++i) {
    Channel& channel = *channels[i];
    const bool isSampled = std::exchange(channel.isSampled, false);
    // What is already at rest is left alone, so scripts may move it freely.
    if (!isSampled && !channel.isMoved) continue;
    if (!isSampled) {
      channel.number = channel.rest;
      channel.choice = nullptr;
    }
    // A number that began the fade at 10 and heads for a rest of 0 is written as 7.5 at a share of
    // 0.25.
    if (share < 1) channel.number = Lerp(channel.fadeStart, channel.number, share);
    // An unsampled channel counts as moved until the share reaches 1, when rest itself is written.
    // Clearing this earlier would leave it stuck partway.
    channel.isMoved = isSampled || share < 1;
    channel.Write();
  }
}

void Puppet::BeginFade() {
  // This takes the number last set, even halfway through a fade, so a new fade goes on from there
  // without a jump.
  for (const auto& channel : channels) channel->fadeStart = channel->number;
}

void Puppet::ForgetChoices() {
  for (const auto& channel : channels) channel->shownChoice = nullptr;
}

const Puppet::Binding& Puppet::Bind(SceneObject& root, const Clip& clip) {
  // The root is not compared, so one puppet must keep to one root.
  for (const Binding& binding : bindings) {
    if (binding.clip == &clip) return binding;
  }
  Binding binding{&clip};
  for (const Clip::Track& track : clip.tracks) {
    const auto known =
        std::ranges::find_if(channels, [&](const auto& channel) { return channel->address == track.address; });
    if (known != channels.end()) {
      binding.channels.push_back(known->get());
      continue;
    }
    try {
      Target target = FindTarget(root, track);
      const float rest = target.read ? target.read() : 0;
      // Channels are held by pointer, so those already in bindings stay good when this vector
      // grows.
      channels.push_back(std::make_unique<Channel>(Channel{track.address, std::move(target), rest, rest, rest}));
      binding.channels.push_back(channels.back().get());
    } catch (const std::exception& error) {
      Log::Error(root.Path() + ": " + Complaint(track, error));
      // The null keeps channels in step with tracks by index. As the binding is kept, the track is
      // not tried or logged again.
      binding.channels.push_back(nullptr);
    }
  }
  return bindings.emplace_back(std::move(binding));
}

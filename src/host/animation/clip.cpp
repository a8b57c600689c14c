/*
 * Reads animation clips from JSON and works out which moment of a clip to show. A clip's tracks
 * each pass through ReadTrack, which checks the keys and then splits vectors and colours into one
 * curve per number, or stores values that cannot be blended as a list of choices. ClipRef sits on
 * top: a path leads to a clip shared across the process, while an object written in place becomes
 * a clip of its own.
 */
#include "host/animation/clip.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

#include "base/collections.h"
#include "base/json.h"
#include "base/process_state.h"
#include "host/assets.h"

namespace {

struct LoadedClips {
  std::map<std::string, std::shared_ptr<const Clip>> byPath;
};

void CheckKeys(const Json& keys) {
  if (!keys.is_array()) throw JsonError("Keys come as a list");
  for (const Json& key : keys) {
    // Checks the time and the easing here, so that the readers below can use them unchecked. The
    // value in the middle is left to them, since its type depends on the track.
    const bool hasShape = key.is_array() && (key.size() == 2 || (key.size() == 3 && key[2].is_string()));
    if (!hasShape || !key[0].is_number())
      throw JsonError("A key is [time, value] or [time, value, easing], not " + DumpJson(key));
  }
}

template <class ValueOf>
Curve CurveOf(const Json& keys, Curve::Approach usual, ValueOf valueOf) {
  std::vector<Curve::Key> read;
  for (const Json& key : keys) {
    // A key's own easing wins over the usual one.
    const Curve::Approach approach = key.size() == 3 ? Curve::ParseApproach(key[2].get<std::string>()) : usual;
    read.push_back({key[0].get<float>(), valueOf(key[1]), approach});
  }
  return Curve(std::move(read));
}

float Number(const Json& value) {
  if (!value.is_number()) throw JsonError("A number is needed, not " + DumpJson(value));
  return value.get<float>();
}

bool IsColor(const Json& value) { return value.is_string() && value.get<std::string>().starts_with('#'); }

// One number of a vector or a colour. A lone number stands for all of them.
float Part(const Json& value, size_t index) {
  // For index 1, [3, 4] gives 4 and a lone 3 gives 3. A list too short for the index is passed on
  // whole, and Number refuses it.
  if (!IsColor(value)) return Number(value.is_array() && index < value.size() ? value[index] : value);
  const std::optional<Color> color = Color::Parse(value.get<std::string>());
  if (!color) throw JsonError(DumpJson(value) + " is not a colour");
  return std::array{color->r, color->g, color->b, color->a}[index];
}

// The letters of the numbers that make up a track's values; none for a plain number.
std::string_view PartNames(const std::string& address, const Json& value) {
  // Comes first, so that a scale given as one number still drives both x and y.
  if (address.ends_with(":scale")) return "xy";
  if (IsColor(value)) return "rgba";
  // Two numbers give "xy", and anything past the third is ignored.
  return value.is_array() ? std::string_view("xyz").substr(0, value.size()) : "";
}

Clip::Track JumpingTrack(const std::string& address, const Json& keys) {
  Clip::Track track{address};
  std::vector<Curve::Key> jumps;
  for (const Json& key : keys) {
    // The curve carries the position in `choices` instead of a value. Keys at 0 and 0.5 seconds
    // get 0 and 1, and each number picks the JSON text stored at that place.
    jumps.push_back({key[0].get<float>(), static_cast<float>(jumps.size()), std::nullopt});
    track.choices.push_back(DumpJson(key[1]));
  }
  track.curve = Curve(std::move(jumps));
  return track;
}

void ReadTrack(const std::string& address, const Json& keys, Curve::Approach usual, std::vector<Clip::Track>& tracks) {
  CheckKeys(keys);
  if (address.find(':') == address.npos) throw JsonError("A track is named \"path:channel\"");
  if (keys.empty()) return;

  // The first key decides the shape of the whole track. If it holds [1, 2], "arm:place" becomes
  // "arm:place.x" and "arm:place.y", and a later key that does not fit throws.
  const Json& first = keys[0][1];
  const std::string_view parts = PartNames(address, first);
  for (size_t i = 0; i < parts.size(); ++i) {
    tracks.push_back(
        {address + '.' + parts[i], CurveOf(keys, usual, [i](const Json& value) { return Part(value, i); })});
  }
  if (!parts.empty()) return;
  tracks.push_back(first.is_number() ? Clip::Track{address, CurveOf(keys, usual, Number)}
                                     : JumpingTrack(address, keys));
}

}  // namespace

// Beside the clips, so that only one file of the module parses JSON.
void Curve::ReadJson(const Json& json, JsonContext&) {
  CheckKeys(json);
  *this = CurveOf(json, Easing::EaseType::Lerp, Number);
}

void Clip::ReadJson(const Json& json, JsonContext& context) {
  if (!json.is_object()) throw JsonError("A clip is an object or an asset path");
  for (const auto& [name, value] : json.items()) {
    // Refuses unknown members, so that a misspelt one is reported instead of silently ignored.
    if (name != "wrap" && name != "ease" && name != "length" && name != "tracks") {
      throw JsonError(fmt::format("A clip has no member \"{}\"", name));
    }
  }

  std::string ease = "Lerp";
  if (json.contains("ease")) ::ReadJson(json["ease"], ease, context);
  // Settled before the tracks are read, because it applies to every key without an easing,
  // wherever "ease" stands in the object.
  const Curve::Approach usual = Curve::ParseApproach(ease);
  if (json.contains("wrap")) ::ReadJson(json["wrap"], wrap, context);
  if (json.contains("tracks")) {
    for (const auto& [address, keys] : json["tracks"].items()) {
      try {
        ReadTrack(address, keys, usual, tracks);
      } catch (const JsonError& error) {
        // Adds the track's address, which the inner error does not know.
        throw JsonError(fmt::format("Track \"{}\": {}", address, error.what()));
      }
    }
  }
  for (const Track& track : tracks) length = std::max(length, track.curve.Length());
  // A stated length replaces the one taken from the longest track. It may cut the tracks short or
  // hold the clip beyond its last key.
  if (json.contains("length")) length = Number(json["length"]);
}

float Clip::MomentAt(float seconds) const {
  if (length <= 0) return 0;
  if (wrap == WrapMode::Once) return std::clamp(seconds, 0.0f, length);
  const float period = wrap == WrapMode::Loop ? length : 2 * length;
  // Rounding down also brings negative times into range: with a loop of 2 seconds, -0.5 becomes
  // 1.5.
  const float moment = seconds - period * std::floor(seconds / period);
  // Past the length only when the clip runs back again. With a length of 2 the period is 4, so 3
  // seconds show moment 1.
  return moment > length ? period - moment : moment;
}

ClipRef ClipRef::Load(const std::string& path) {
  // A reference to the map's own slot, so loading fills the cache directly; std::map keeps it
  // valid if other paths are added meanwhile. A load that gives nothing leaves the slot null and
  // is tried again next time.
  std::shared_ptr<const Clip>& loaded = ProcessState<LoadedClips>().byPath[path];
  if (!loaded) loaded = Assets::Load<Clip>(path);
  ClipRef found;
  found.clip = loaded;
  return found;
}

void ClipRef::ReadJson(const Json& json, JsonContext& context) {
  if (json.is_string()) {
    *this = Load(json.get<std::string>());
    if (!clip) throw JsonError("There is no clip " + DumpJson(json));
    return;
  }
  // Read in full before it is stored, so an error leaves the previous clip in place.
  auto authored = std::make_shared<Clip>();
  authored->ReadJson(json, context);
  clip = std::move(authored);
}

const Clip* ClipRef::operator->() const { return &Require(clip, "The clip"); }

// A keyed animation of an object and what lies below it. docs/drawing.md gives the format.
#pragma once

#include <boost/describe/enum.hpp>
#include <memory>
#include <string>
#include <vector>

#include "host/animation/curve.h"

enum class WrapMode { Once, Loop, PingPong };
BOOST_DESCRIBE_ENUM(WrapMode, Once, Loop, PingPong)

class Clip {
 public:
  // One number, such as the y of a position, or one value that can only jump, such as a sprite.
  struct Track {
    // "Body/Arm:position.y"
    std::string address;
    Curve curve;
    // For a value that jumps: the curve gives an index into these, which are JSON texts.
    std::vector<std::string> choices;
  };

  // Throws when the clip is malformed.
  void ReadJson(const Json& json, JsonContext& context);

  // The moment of the clip that shows after so many seconds of playing.
  float MomentAt(float seconds) const;

  float length = 0;
  WrapMode wrap = WrapMode::Once;
  std::vector<Track> tracks;
};

// A clip as a field: authored in place, or as its asset path. Reading a path that names nothing throws.
class ClipRef {
 public:
  // Null when there is no such asset.
  static ClipRef Load(const std::string& path);

  void ReadJson(const Json& json, JsonContext& context);

  operator const Clip*() const { return clip.get(); }
  // Throws when there is none.
  const Clip* operator->() const;

 private:
  std::shared_ptr<const Clip> clip;
};

// A sprite is one SVG file, "SpriteAtlases/<Atlas>/<Name>.svg", known to the game as "Atlas#Name".
// Finding one reads only its size; it is rasterised when it is first drawn, as sharp as it is shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/vector.h"

class Texture;

// The margins of a nine-slice sprite that keep their size, in design units.
struct SpriteBorder {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  bool IsEmpty() const { return left + top + right + bottom <= 0; }
};

// Sprites live as long as the application, so a plain pointer to one may be kept.
class Sprite {
 public:
  // How many design units make one cell of the world.
  static constexpr float kUnitsPerCell = 128;

  // The sprite "Atlas#Name", or null when there is none. Logs nothing.
  static Sprite* Find(std::string_view path);
  // The asset file that holds the sprite "Atlas#Name", such as "SpriteAtlases/Atlas/Name.svg".
  static std::string FileOf(std::string_view path);
  // Logs that the sprite's file is missing, the first time a run asks for it: a template or a
  // configured path that names it is met again and again, often every frame.
  static void ReportMissing(std::string_view path);
  // Whether the missing sprite is yet to be told of in the log, and from now on it counts as told: a
  // picture asked for by a template and by the game's code alike is named once, by whichever asks first.
  static bool ClaimReport(std::string_view path);
  // Why there is no sprite "Atlas#Name", as the end of a line that names it: its file is missing, or
  // is there but cannot be read, as one that a copy cut short.
  static std::string WhyNone(std::string_view path);

  // Throws when the file is not an SVG with a size. An atlas passes such a file over as a missing one.
  Sprite(std::string path, std::filesystem::path file);

  const std::string& Path() const { return path; }
  // In design units.
  Vector2 Size() const { return size; }
  // Fractions of the size, from the bottom left.
  Vector2 Pivot() const { return pivot; }
  const SpriteBorder& Border() const { return border; }
  // The sprite around its pivot, in design units.
  Rect Area() const { return {-pivot * size, size}; }

  Texture Rasterize(Vector2Int pixels) const;

  // A label for people. Starts as the part of the path after the "#".
  std::string name;

  // Where the atlas last found the sprite at one size: whole, in white, and made ahead whole and in white. Most sprites
  // are drawn at the same size frame after frame, and the atlas need not search for them each time.
  // Only the atlas reads and writes these; `atlas` tells which filling of the atlas they belong to.
  struct AtlasPlace {
    uint64_t atlas = 0;
    float pixelsPerUnit = 0;
    const void* region = nullptr;
  };
  mutable AtlasPlace atlasPlaces[4];

 private:
  std::string path;
  std::filesystem::path file;
  Vector2 size{};
  Vector2 pivot{0.5f, 0.5f};
  SpriteBorder border;
};

// A sprite as a field or a bound property. It is authored as its path; a path that names nothing
// reads as null and is reported by `Validate`.
class SpriteRef {
 public:
  SpriteRef(const Sprite* sprite = nullptr) : sprite(sprite) {}

  static SpriteRef FromText(std::string_view path);
  std::string ToText() const { return sprite ? sprite->Path() : missingPath; }
  void Validate(std::vector<std::string>& problems) const;

  operator const Sprite*() const { return sprite; }
  // Throws when there is none.
  const Sprite* operator->() const;

 private:
  const Sprite* sprite;
  std::string missingPath;
};

// One folder of sprites.
class SpriteAtlas {
 public:
  // The atlas at an asset path such as "SpriteAtlases/Icons", or null when there is none.
  static SpriteAtlas* Load(std::string_view assetPath);

  explicit SpriteAtlas(std::string assetPath) : folder(std::move(assetPath)) {}

  // Null when the atlas has no such sprite.
  Sprite* GetSprite(std::string_view name);
  // In alphabetical order.
  std::vector<std::string> SpriteNames() const;

 private:
  std::string folder;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
};

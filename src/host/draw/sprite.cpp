/*
 * Turns sprite paths into sprites and sprites into pixels. A path is split at its "#"; the first
 * part loads an atlas, kept for the whole process, and the atlas makes each sprite on first
 * request by reading its SVG's attributes. Rasterising opens the file again and stretches it to
 * the wanted pixels. Failures to read are stored beside the set of paths already reported, so that
 * a later report can give the reason.
 */
#include "host/draw/sprite.h"

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "base/collections.h"
#include "base/process_state.h"
#include "host/assets.h"
#include "host/draw/picture_files.h"
#include "host/draw/sdl_pointers.h"
#include "host/log.h"
#include "host/raster/texture.h"

namespace {

constexpr std::string_view kAtlasFolder = "SpriteAtlases/";
constexpr std::string_view kExtension = ".svg";

struct ReportedMissing {
  std::set<std::string, std::less<>> paths;
  // Why the file of a sprite that is there could not be read, by the sprite's path.
  std::map<std::string, std::string, std::less<>> unreadable;
};

// Callers hold pointers to these atlases. A std::map leaves its elements in place when others are
// added, so the pointers stay good.
struct Library {
  std::map<std::string, SpriteAtlas, std::less<>> atlases;
};

// The returned node belongs to `document`, which must outlive it. A file without an svg root gives
// an empty node, whose attributes all read as missing. Both exceptions are runtime errors, which
// GetSprite catches.
pugi::xml_node ReadSvg(pugi::xml_document& document, const std::filesystem::path& file) {
  const pugi::xml_parse_result result = document.load_file(file.c_str());
  // The parser tells a file that it could not open as one that is not there: the reason is the system's.
  if (result.status == pugi::status_file_not_found) throw std::system_error(errno, std::generic_category());
  if (!result) throw std::runtime_error(result.description());
  return document.child("svg");
}

// Leaves the numbers alone when the attribute is missing.
template <class... Numbers>
void ReadNumbers(pugi::xml_attribute attribute, Numbers&... numbers) {
  if (!attribute) return;
  // Numbers are parted by white space: a data-pivot of "0.5 0" sets x to 0.5 and y to 0, the
  // middle of the bottom edge.
  std::istringstream text(attribute.value());
  (text >> ... >> numbers);
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  node.remove_attribute(name);
  node.append_attribute(name) = value.c_str();
}

}  // namespace

// "Icons#Coin" asks the atlas "SpriteAtlases/Icons" for "Coin".
Sprite* Sprite::Find(std::string_view path) {
  const size_t mark = path.find('#');
  if (mark == path.npos) return nullptr;
  SpriteAtlas* atlas = SpriteAtlas::Load(fmt::format("{}{}", kAtlasFolder, path.substr(0, mark)));
  return atlas ? atlas->GetSprite(path.substr(mark + 1)) : nullptr;
}

std::string Sprite::FileOf(std::string_view path) {
  const size_t mark = path.find('#');
  const std::string_view atlas = path.substr(0, mark), name = mark == path.npos ? "" : path.substr(mark + 1);
  return fmt::format("{}{}/{}{}", kAtlasFolder, atlas, name, kExtension);
}

void Sprite::ReportMissing(std::string_view path) {
  // The claim comes first, so a malformed path is also logged only once.
  if (!ClaimReport(path)) return;
  if (!Contains(path, '#')) return Log::Error(fmt::format("\"{}\" is no sprite path such as Atlas#Name", path));
  Log::Error(fmt::format("There is no sprite \"{}\": {}", path, WhyNone(path)));
}

bool Sprite::ClaimReport(std::string_view path) { return ProcessState<ReportedMissing>().paths.emplace(path).second; }

// Knows a reason only after GetSprite has tried the file; before that, an unreadable file is
// described as missing.
std::string Sprite::WhyNone(std::string_view path) {
  const auto& unreadable = ProcessState<ReportedMissing>().unreadable;
  if (const auto why = unreadable.find(path); why != unreadable.end()) {
    return fmt::format("the file {} cannot be read: {}", FileOf(path), why->second);
  }
  return fmt::format("the file {} is missing", FileOf(path));
}

// Members are initialised in the order of their declaration, so `name` reads `svgFile` before
// `file` moves it away.
Sprite::Sprite(std::string spritePath, std::filesystem::path svgFile)
    : name(svgFile.stem()), path(std::move(spritePath)), file(std::move(svgFile)) {
  pugi::xml_document document;
  const pugi::xml_node svg = ReadSvg(document, file);
  ReadNumbers(svg.attribute("width"), size.x);
  ReadNumbers(svg.attribute("height"), size.y);
  ReadNumbers(svg.attribute("data-pivot"), pivot.x, pivot.y);
  ReadNumbers(svg.attribute("data-border"), border.left, border.top, border.right, border.bottom);
  // Also catches files with no svg root or no size attributes, since `size` starts at zero.
  if (size.x <= 0 || size.y <= 0) throw std::runtime_error("a sprite needs a width and a height");
}

Texture Sprite::Rasterize(Vector2Int pixels) const {
  pugi::xml_document document;
  const pugi::xml_node svg = ReadSvg(document, file);
  // The picture must fill its pixels exactly, or tiles and slices would show seams.
  if (!svg.attribute("viewBox")) SetAttribute(svg, "viewBox", fmt::format("0 0 {} {}", size.x, size.y));
  SetAttribute(svg, "width", std::to_string(pixels.x));
  SetAttribute(svg, "height", std::to_string(pixels.y));
  // Lets each axis scale by itself: a 100 by 50 sprite asked for at 64 by 64 is stretched, not
  // fitted with empty bands.
  SetAttribute(svg, "preserveAspectRatio", "none");

  std::ostringstream stream;
  svg.print(stream, "", pugi::format_raw);
  const std::string text = stream.str();
  // The stream reads straight from `text` without copying it, so `text` must outlive `source`.
  const SdlPointer<SDL_RWops> source = Owned(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())));
  return TextureOf(*Owned(IMG_LoadSVG_RW(source.get())));
}

// An empty path means no sprite was chosen and is not reported. Any other path that finds nothing
// is remembered, so that ToText returns it unchanged and Validate can name it.
SpriteRef SpriteRef::FromText(std::string_view path) {
  SpriteRef found = Sprite::Find(path);
  if (found || path.empty()) return found;
  found.missingPath = path;
  Sprite::ReportMissing(path);
  return found;
}

void SpriteRef::Validate(std::vector<std::string>& problems) const {
  if (!missingPath.empty()) problems.push_back(fmt::format("There is no sprite \"{}\"", missingPath));
}

const Sprite* SpriteRef::operator->() const { return &Require(sprite, "The sprite"); }

// Only atlases with at least one sprite are kept; a folder that yields none is listed again at the
// next request.
SpriteAtlas* SpriteAtlas::Load(std::string_view assetPath) {
  auto& atlases = ProcessState<Library>().atlases;
  if (const auto known = atlases.find(assetPath); known != atlases.end()) return &known->second;
  // GetSprite cuts this prefix off the folder without checking, so no atlas may be stored without
  // it.
  if (!assetPath.starts_with(kAtlasFolder) || assetPath == kAtlasFolder) return nullptr;

  SpriteAtlas atlas{std::string(assetPath)};
  if (atlas.SpriteNames().empty()) return nullptr;
  return &atlases.emplace(assetPath, std::move(atlas)).first->second;
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) {
  if (const auto known = sprites.find(name); known != sprites.end()) return known->second.get();
  const auto file = Assets::Find(fmt::format("{}/{}", folder, name), kExtension);
  if (!file) return nullptr;
  const std::string path = fmt::format("{}#{}", folder.substr(kAtlasFolder.size()), name);
  std::unique_ptr<Sprite> sprite;
  try {
    sprite = std::make_unique<Sprite>(path, *file);
  } catch (const std::runtime_error& error) {
    // A file that a copy cut short or spoilt is passed over as a missing one is, and read only once.
    ProcessState<ReportedMissing>().unreadable.emplace(path, error.what());
  }
  // After a failed read this stores null, and later requests get that null without touching the
  // file. A file that was not found is not stored, so it is looked for again.
  return sprites.emplace(name, std::move(sprite)).first->second.get();
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> names = Assets::List(folder, kExtension);
  // Drops the folder and the slash after it: "SpriteAtlases/Icons/Coin" becomes "Coin".
  for (std::string& name : names) name.erase(0, folder.size() + 1);
  return names;
}

#include "ui/kit/sprite_loader.h"

#include "base/collections.h"
#include "base/process_state.h"
#include "base/text.h"
#include "framework/utils/dbg.h"

namespace {

struct LoadedSprites {
  OrderedMap<std::string, const Sprite*> byPath;
};

}  // namespace

SpriteRef SpriteLoader::GetSprite(const std::string& path) {
  if (path.empty()) {
    Dbg::LogError("Path cannot be null");
    return {};
  }
  auto& loaded = ProcessState<LoadedSprites>().byPath;
  if (const auto* sprite = FindValue(loaded, path)) return *sprite;

  const std::vector<std::string> pieces = Text::Split(path, '#');
  if (pieces.size() != 2) {
    Dbg::LogError("Invalid path: {}", path);
    return {};
  }
  SpriteAtlas* atlas = SpriteAtlas::Load("SpriteAtlases/" + pieces[0]);
  if (!atlas) {
    Dbg::LogError("Invalid atlas: {}", pieces[0]);
    return {};
  }
  Sprite* sprite = atlas->GetSprite(pieces[1]);
  if (!sprite) {
    Dbg::LogError("Invalid sprite: {} / {}", pieces[1], pieces[0]);
    return {};
  }

  sprite->name += "_atlas";
  return loaded[path] = sprite;
}

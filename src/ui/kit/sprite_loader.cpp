#include "ui/kit/sprite_loader.h"

#include <fmt/format.h>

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
  if (path.empty()) return {};
  LoadedSprites& state = ProcessState<LoadedSprites>();
  if (const auto* sprite = FindValue(state.byPath, path)) return *sprite;
  // A view that shows a configured sprite asks for it whenever it is shown, often every frame, and a
  // template may name the same picture: the log names it once.
  const auto logOnce = [&path](const std::string& message) {
    if (Sprite::ClaimReport(path)) Dbg::LogError("{}", message);
  };

  const std::vector<std::string> pieces = Text::Split(path, '#');
  if (pieces.size() != 2) {
    logOnce("Invalid path: " + path);
    return {};
  }
  SpriteAtlas* atlas = SpriteAtlas::Load("SpriteAtlases/" + pieces[0]);
  if (!atlas) {
    logOnce(fmt::format("Invalid atlas: {}: the folder SpriteAtlases/{} holds no sprites", pieces[0], pieces[0]));
    return {};
  }
  Sprite* sprite = atlas->GetSprite(pieces[1]);
  if (!sprite) {
    logOnce(fmt::format("Invalid sprite: {} / {}: {}", pieces[1], pieces[0], Sprite::WhyNone(path)));
    return {};
  }

  sprite->name += "_atlas";
  return state.byPath[path] = sprite;
}

SpriteRef SpriteLoader::GetSprite(const std::string& path, std::string_view variant) {
  return path.empty() ? SpriteRef() : GetSprite(path + std::string(variant));
}

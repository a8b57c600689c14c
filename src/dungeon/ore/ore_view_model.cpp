/*
 * Looks up an ore's picture by its id and turns the count into text, each announced under the name
 * that Describe registers for it.
 */
#include "dungeon/ore/ore_view_model.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ui/kit/sprite_loader.h"

void OreViewModel::Describe(Description<OreViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Image", &OreViewModel::Image);
  d.Property("Amount", &OreViewModel::Amount);
}

void OreViewModel::Initialize(const Value& arg) {
  const auto& [oreId, count] = arg.Get<std::pair<std::string, int>>();
  Announce("Image", image, SpriteLoader::GetSprite(ConfigManager::GetConfig(oreId)->info().image));
  Announce("Amount", amount, std::to_string(count));
}

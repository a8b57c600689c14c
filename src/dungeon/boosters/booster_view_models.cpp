/*
 * Feeds the screens with two kinds of booster data. The dungeon model owns a listener entity from
 * Initialize to Destroy and refreshes its numbers when the dungeon boosters entity reports a piece
 * change. The booster model reads one config entry in Initialize and does not follow later
 * changes. The names in Describe have to match the strings announced later.
 */
#include "dungeon/boosters/booster_view_models.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "dungeon/boosters/booster_extensions.h"
#include "ecs/config.h"
#include "ui/kit/sprite_loader.h"

void DungeonBoostersViewModel::Describe(Description<DungeonBoostersViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("CurrentPiece", &DungeonBoostersViewModel::CurrentPiece);
  d.Property("RequiredPiece", &DungeonBoostersViewModel::RequiredPiece);
}

void DungeonBoostersViewModel::Initialize(const Value& arg) {
  ViewModelBase::Initialize(arg);
  // A repeated Initialize keeps the first listener; a second one would deliver each change twice.
  if (listener) return;

  listener = Contexts::sharedInstance().game.CreateEntity();
  ConfigManager::AddUniqueId(*listener);
  listener->AddGameAnyPieceListener(this);
}

void DungeonBoostersViewModel::Destroy() {
  ViewModelBase::Destroy();
  if (listener) listener->SetDestroyed(true);
  // Cleared so that a later Initialize can make a new one.
  listener = nullptr;
}

void DungeonBoostersViewModel::OnAnyPiece(GameEntity& entity, int value) {
  // Piece changes of any entity arrive here, so the others are passed over.
  if (!entity.isDungeonBoosters()) return;

  currentPiece = value;
  requiredPiece = BoostersExtension::GetRequiredPieceForNextBoosterPod(entity);
  OnPropertyChanged("CurrentPiece");
  OnPropertyChanged("RequiredPiece");
}

void DungeonBoosterViewModel::Describe(::Description<DungeonBoosterViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Name", &DungeonBoosterViewModel::Name);
  d.Property("Description", &DungeonBoosterViewModel::Description);
  d.Property("Image", &DungeonBoosterViewModel::Image);
  d.Property("IsHeroStat", &DungeonBoosterViewModel::IsHeroStat);
}

void DungeonBoosterViewModel::Initialize(const Value& arg) {
  const ConfigEntity& config = *ConfigManager::GetConfig(arg.Get<std::string>());
  // A factor counts by what it adds.
  const float value = config.booster().value;
  // 1.15 gives 15 and 0.2 gives 20; exactly 1 counts as a share and gives 100. Rounding matters,
  // since 1.15 as a float falls just short and would be cut to 14.
  const int percent = RoundToInt((value > 1 ? value - 1 : value) * 100);

  Announce("Name", name, config.info().name);
  Announce("Image", image, SpriteLoader::GetSprite(config.info().image));
  Announce("Description", description, fmt::format("+{}% {}", percent, config.info().description));
  Announce("IsHeroStat", isHeroStat, config.isHeroStat());
}

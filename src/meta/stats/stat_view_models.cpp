/*
 * Drives the stat upgrade screen, its tiles and the display of stat tokens. A click on upgrade
 * starts a routine that flashes random tiles, buys a random upgrade, and then queues the result
 * popup, whose closing unlocks the buttons. The purchase only marks the stat and spends the gold;
 * UpgradeStatSystem raises the level, and the listeners bring the new level and price back to the
 * views. The routine and the queued callback can outlive the screen, so they test their reference
 * to it after waiting.
 */
#include "meta/stats/stat_view_models.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "framework/actions/popup_actions.h"
#include "framework/actions/simple_actions.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/dbg.h"
#include "framework/utils/random_utils.h"
#include "host/widgets/controls.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/stats/stat_extensions.h"
#include "ui/kit/sprite_loader.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

using Constants::Currency::GOLD;

namespace {

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// Level 1 has no boost yet: a levelBoost of 0.1 gives "0%" at level 1 and "20%" at level 3. Level
// 0 is held at "0%" as well.
std::string BoostText(float levelBoost, int level) {
  return fmt::format("{}%", RoundToInt(levelBoost * static_cast<float>(std::max(level - 1, 0)) * 100));
}

// A save may hold stats that are no longer configured.
std::vector<MetaEntityRef> StatsOf(const EntityMatcher<MetaEntity>& owner) {
  std::vector<MetaEntityRef> stats;
  for (MetaEntity& stat : Meta().GetEntities(MetaMatcher::AllOf(MetaMatcher::Stat, owner))) {
    // A tile dereferences its stat's config in ShowStat, so a stat without one must not reach
    // these lists.
    if (ConfigManager::HasConfig(stat.uniqueId().id)) stats.emplace_back(stat);
  }
  return stats;
}

// False both when there is no price left and when the gold does not cover it. The same test serves
// the button state, the click and the purchase itself.
bool CanBuyUpgrade() {
  const std::optional<double> price = StatExtensions::GetNextUpgradePrice(Meta());
  return price && CurrencyExtensions::CanAfford(Meta(), GOLD, *price);
}

SpriteRef RarityFrame(ItemRarity rarity) { return SpriteLoader::GetSprite("Rewards#Rarity" + EnumName(rarity)); }

}  // namespace

void StatViewModel::Describe(::Description<StatViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("selectionIndicators", &StatViewModel::selectionIndicators);
  d.Property("Name", &StatViewModel::Name);
  d.Property("Description", &StatViewModel::Description);
  d.Property("Image", &StatViewModel::Image);
  d.Property("Level", &StatViewModel::Level);
  d.Property("IsHeroStat", &StatViewModel::IsHeroStat);
  d.Property("OldValue", &StatViewModel::OldValue);
  d.Property("NewValue", &StatViewModel::NewValue);
}

void StatViewModel::Initialize(const Value& arg) {
  stat = arg.HasValue() ? arg.Get<MetaEntityRef>() : nullptr;
  // Registers and fills the texts once; listenedStat blocks a second registration until Destroy
  // clears it. The first call needs a stat, as it is dereferenced here.
  if (!listenedStat) {
    stat->AddMetaLevelListener(this);
    listenedStat = stat;
    ShowStat();
  }
  SetSelected(false);
}

void StatViewModel::ShowStat() {
  const ConfigEntity& config = *ConfigManager::GetConfig(stat->uniqueId().id);
  // Must come first, because it sets the level that both boost texts are computed from. At level 3
  // with a levelBoost of 0.1 the old value is "10%" and the new one "20%".
  OnLevel(*stat, stat->level().value);
  oldValue = BoostText(config.statConfig().levelBoost, level - 1);
  newValue = BoostText(config.statConfig().levelBoost, level);

  Announce("Name", name, config.info().name);
  Announce("Image", image, SpriteLoader::GetSprite(config.info().image));
  Announce("IsHeroStat", isHeroStat, config.isHeroStat());
  // Built from newValue and name, so both have to be set before this line.
  Announce("Description", description, fmt::format("+{} {}", newValue, name));
  // These two were assigned directly above, without Announce, so the bindings are told here.
  OnPropertyChanged("OldValue");
  OnPropertyChanged("NewValue");
}

void StatViewModel::Destroy() {
  // Uses listenedStat and not stat, since a repeated Initialize may have replaced stat while the
  // registration stayed on the first one.
  if (listenedStat && listenedStat->hasMetaLevelListener()) listenedStat->RemoveMetaLevelListener(this);
  listenedStat = nullptr;
}

void StatViewModel::OnLevel(MetaEntity&, int value) { Announce("Level", level, value); }

void StatViewModel::SetSelected(bool selected) {
  constexpr float kVolume = 0.4f;

  for (const Ref<SceneObject>& indicator : selectionIndicators) indicator->SetActive(selected);
  // Deselecting is silent. SelectTileOf calls this on all tiles, so the sound comes from the tile
  // that is picked and not from those switched off.
  if (selected) GameServices::EffectHandler().PlayAudio(Constants::Effects::STAT_UPGRADE_SELECT, kVolume);
}

void StatsViewModel::Describe(Description<StatsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("upgradeButton", &StatsViewModel::upgradeButton);
  d.Field("backButton", &StatsViewModel::backButton);
  d.Property("HeroStats", &StatsViewModel::HeroStats);
  d.Property("DroneStats", &StatsViewModel::DroneStats);
  d.Property("HasUpgrade", &StatsViewModel::HasUpgrade);
  d.Property("CanAffordUpgrade", &StatsViewModel::CanAffordUpgrade);
  d.Property("UpgradePrice", &StatsViewModel::UpgradePrice);
  d.Handler("UpgradeStat", &StatsViewModel::UpgradeStat);
}

void StatsViewModel::Initialize(const Value&) {
  if (listener) return;

  // A separate entity carries the listeners because they concern any stat's level and any
  // currency, not one given entity. Destroying it removes both registrations together.
  listener = Meta().CreateEntity();
  listener->AddMetaAnyLevelListener(this);
  listener->AddAnyCurrencyListener(this);
  UpdateContent();
  Announce("HeroStats", heroStats, StatsOf(MetaMatcher::HeroStat));
  Announce("DroneStats", droneStats, StatsOf(MetaMatcher::DroneStat));
}

void StatsViewModel::Destroy() {
  if (listener) listener->Destroy();
}

// HasUpgrade and CanAffordUpgrade are kept apart: with a price but too little gold the first is
// true and the second false. With no price both are false and the price text is empty.
void StatsViewModel::UpdateContent() {
  const std::optional<double> price = StatExtensions::GetNextUpgradePrice(Meta());
  Announce("HasUpgrade", hasUpgrade, price.has_value());
  Announce("CanAffordUpgrade", canAffordUpgrade, CanBuyUpgrade());
  Announce("UpgradePrice", upgradePrice, price ? UIHelper::FormatCurrency(GOLD, *price) : "");
}

void StatsViewModel::UpgradeStat() {
  // isRolling stays set until the result popup has been closed, so a second click cannot start
  // another purchase meanwhile. Being able to pay here merely starts the roll; BuyRandomUpgrade
  // tests it again.
  if (!isRolling && CanBuyUpgrade()) AppServices::Lifecycle().AttachRoutine(StatUpgradeAnimation(this));
}

// Runs on the lifecycle service, so that the purchase goes through even if the screen is hidden meanwhile.
Routine StatsViewModel::StatUpgradeAnimation(Ref<StatsViewModel> screen) {
  constexpr int kFlashes = 25;
  constexpr int kFirstSlowFlash = 15;
  constexpr double kSlowFlashSeconds = 0.05;

  screen->SetRolling(true);
  for (int flash = 1; flash <= kFlashes; ++flash) {
    screen->SelectRandomTile();
    // Flashes 1 to 14 wait 0 seconds each, and flashes 15 to 25 wait 0.05 seconds each, 11 * 0.05
    // = 0.55 seconds in all, so the roll slows down at its end.
    co_await Wait::Seconds(flash >= kFirstSlowFlash ? kSlowFlashSeconds : 0);
    // If the screen is gone during the roll, the routine ends before anything has been paid.
    if (!screen) co_return;
  }

  // The upgraded stat is drawn here, independently of the tiles that flashed before.
  const MetaEntityRef stat = BuyRandomUpgrade();
  screen->SelectTileOf(stat);
  // The purchase can fail although the click passed its test, for instance when the gold was spent
  // during the roll. The highlight is already cleared by then, and the buttons must be released
  // here because no popup will do it.
  if (!stat) {
    screen->SetRolling(false);
    co_return;
  }

  // BuyRandomUpgrade leaves the stat marked, not raised. The price depends on the levels, so
  // UpdateContent waits for frames in which UpgradeStatSystem can run.
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  if (screen) screen->UpdateContent();
  ShowResult(screen, stat->uniqueId().id);
}

MetaEntityRef StatsViewModel::BuyRandomUpgrade() {
  if (!CanBuyUpgrade()) return nullptr;

  // Read before the stat is marked, so the price belongs to the levels as they were. A price also
  // implies that at least one stat is upgradable, so the random pick has something to choose from.
  const double price = *StatExtensions::GetNextUpgradePrice(Meta());
  MetaEntity& stat = *RandomUtils::RandomElement(StatExtensions::GetUpgradableStats(Meta()).ToVector());
  // Hands the stat to UpgradeStatSystem, which raises the level and clears the mark.
  stat.SetUpgrade(true);
  CurrencyExtensions::SpendCurrency(Meta(), GOLD, price, CurrencyEventData{"stat_upgrade", stat.uniqueId().id});
  Dbg::Log("Stat upgraded: {}", stat.uniqueId().id);
  return stat;
}

void StatsViewModel::ShowResult(Ref<StatsViewModel> screen, const std::string& statId) {
  constexpr float kPauseSeconds = 0.5f;

  // The actions are queued in the order of play: pause, open the popup, wait until it is closed,
  // unlock the screen. They run after this method has returned, so the lambdas hold their own
  // copies of the id and the reference.
  ActionQueue& queue = GameServices::ActionQueue().DefaultQueue();
  queue.Push<WaitForSecondsAction>(kPauseSeconds);
  queue.Push<ShowPopupAction>(
      UIViews::Popup::StatUpgrade,
      UpdateProperties<StatUpgradePopupProperties>([statId](auto& properties) { properties.statId = statId; }));
  queue.Push<WaitForClosePopupAction>(UIViews::Popup::StatUpgrade);
  queue.Push<CallbackAction>([screen] {
    if (screen) {
      screen->SetRolling(false);
      screen->SelectTileOf(nullptr);
    }
    return true;
  });
}

void StatsViewModel::SetRolling(bool rolling) {
  isRolling = rolling;
  // The buttons are tested because the scene may leave these fields unset; isRolling still blocks
  // UpgradeStat then.
  if (upgradeButton) upgradeButton->SetInteractable(!rolling);
  if (backButton) backButton->SetInteractable(!rolling);
}

void StatsViewModel::SelectRandomTile() {
  // The tiles are looked up afresh for each flash. The same tile may be drawn twice in a row.
  const std::vector<StatViewModel*> tiles = Object().GetComponentsInChildren<StatViewModel>();
  if (!tiles.empty()) SelectTileOf(RandomUtils::RandomElement(tiles)->GetMetaEntity());
}

void StatsViewModel::SelectTileOf(const MetaEntity* stat) {
  for (StatViewModel* tile : Object().GetComponentsInChildren<StatViewModel>()) {
    // Visits all tiles, so the previous highlight goes off as the new one comes on. A null stat
    // matches no tile, not even one without a stat, and so clears the selection.
    tile->SetSelected(stat && tile->GetMetaEntity() == stat);
  }
}

void StatTokenViewModel::Describe(::Description<StatTokenViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Name", &StatTokenViewModel::Name);
  d.Property("Description", &StatTokenViewModel::Description);
  d.Property("Amount", &StatTokenViewModel::Amount);
  d.Property("AmountNumber", &StatTokenViewModel::AmountNumber);
  d.Property("Sprite", &StatTokenViewModel::Sprite);
  d.Property("RaritySprite", &StatTokenViewModel::RaritySprite);
}

void StatTokenViewModel::Initialize(const Value& arg) {
  if (const auto* id = arg.As<std::string>()) {
    const ConfigEntityPtr token = ConfigManager::GetConfig(*id);
    // An id that is no stat token returns before anything is announced, so the view keeps what it
    // showed.
    if (!token || !token->hasStatTokenConfig()) return;
    ShowToken(*token);
  } else if (const auto* choice = arg.As<std::pair<std::string, ItemRarity>>()) {
    // Only the rarity of the pair is used; the other properties keep their values.
    raritySprite = RarityFrame(choice->second);
  }
  OnPropertyChanged("Sprite");
  OnPropertyChanged("RaritySprite");
}

void StatTokenViewModel::ShowToken(const ConfigEntity& token) {
  const StatTokenConfigComponent& config = token.statTokenConfig();
  // The picture is that of the stat named by statId, while name, description and rarity frame come
  // from the token itself. The stat's config must exist, as it is dereferenced.
  sprite = SpriteLoader::GetSprite(ConfigManager::GetConfig(config.statId)->info().image);
  raritySprite = RarityFrame(token.itemRarityConfig().value);

  Announce("Name", name, token.info().name);
  Announce("Amount", amount, std::to_string(config.statValue));
  Announce("AmountNumber", amountNumber, config.statValue);
  Announce("Description", description, token.info().description);
}

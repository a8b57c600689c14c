/*
 * Turns the player's experience into a progress bar, a rewards preview and a glimpse of the next
 * world, and fills the card of a single world. UpdateContent is the centre of the progress part:
 * it runs once after a delay and again on currency changes, recomputes from the meta state, then
 * notifies the bindings. The highest recorded experience chooses world, dungeon and goal, while
 * the present amount of the currency moves the bar.
 */
#include "meta/worlds/world_view_models.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/widgets/ui_rect.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "meta/worlds/dungeon_view_models.h"
#include "meta/worlds/world_extensions.h"
#include "ui/kit/sprite_loader.h"

void WorldsViewModel::Describe(Description<WorldsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("IsAllWorldsCompleted", &WorldsViewModel::IsAllWorldsCompleted);
  d.Property("WorldConfigEntity", &WorldsViewModel::WorldConfigEntity);
  d.Property("WorldImage", &WorldsViewModel::WorldImage);
  d.Property("CurrentXp", &WorldsViewModel::CurrentXp);
  d.Property("CurrentXpText", &WorldsViewModel::CurrentXpText);
  d.Property("XpProgress", &WorldsViewModel::XpProgress);
  d.Property("HasRewards", &WorldsViewModel::HasRewards);
  d.Property("RewardsData", &WorldsViewModel::RewardsData);
  d.Property("CanShowNextWorld", &WorldsViewModel::CanShowNextWorld);
  d.Property("NextWorldImage", &WorldsViewModel::NextWorldImage);
  d.Property("Zero", &WorldsViewModel::Zero);
}

std::string WorldsViewModel::CurrentXpText() const { return std::to_string(SaturatingCast(currentXp)); }

void WorldsViewModel::Initialize(const Value&) {
  // The listener entity also marks that initialisation has been done, so a repeated call neither
  // subscribes twice nor schedules another update.
  if (listener) return;

  listener = Contexts::sharedInstance().meta.CreateEntity();
  listener->AddAnyCurrencyListener(this);
  // A currency change within these two frames runs UpdateContent sooner; the delayed call then
  // simply recomputes the same values.
  AppServices::Lifecycle().DelayedCallByFrame(2, {this, &WorldsViewModel::UpdateContent});
}

void WorldsViewModel::OnDestroy() {
  if (listener) listener->Destroy();
}

void WorldsViewModel::UpdateContent() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  const double maxXp = meta.playerMetrics().data.maxXp;

  isAllWorldsCompleted = WorldExtensions::IsAllWorldsCompleted(maxXp);
  // The world and currentXp must be set before UpdateProgress, which reads both.
  world = WorldExtensions::GetLastUnlockedWorld(maxXp);
  worldImage = SpriteLoader::GetSprite(world->info().image);
  currentXp = CurrencyExtensions::GetCurrency(meta, Constants::Currency::XP);
  if (isAllWorldsCompleted) {
    xpProgress = 1;
  } else {
    UpdateProgress(maxXp);
    UpdateNextWorld(maxXp);
  }

  // Notification waits until the values are settled, so a binding that reads several of them does
  // not mix old and new.
  for (const char* property : {"WorldConfigEntity", "WorldImage", "CurrentXp", "CurrentXpText", "XpProgress",
                               "HasRewards", "RewardsData", "CanShowNextWorld", "NextWorldImage", "Zero"}) {
    OnPropertyChanged(property);
  }
}

// The bar runs from the start of the dungeon that holds maxXp to the end of the goal, which may be
// a later dungeon. From 100 to 300, a currentXp of 150 gives 0.25.
void WorldsViewModel::UpdateProgress(double maxXp) {
  const ConfigEntityPtr goal = WorldExtensions::GetNextRewardDungeon(*world, maxXp);
  hasRewards = goal != nullptr;
  if (goal) {
    rewardsData = RewardHelper::Preview(goal->rewardConfig().rewardFunctions, "dungeon_complete", goal->uniqueId().id);
  }

  const double start = WorldExtensions::GetLastUnlockedDungeon(maxXp).dungeonConfig().startXp;
  // Without a goal the end is currentXp itself, so the bar is full once that is above the start.
  const double end = goal ? goal->dungeonConfig().requiredXp : currentXp;
  // Equal ends would divide by zero, so they give 0. The clamp covers a currentXp outside the
  // range: 80 between 100 and 300 would otherwise give -0.1.
  xpProgress = start == end ? 0 : Clamp01(static_cast<float>((currentXp - start) / (end - start)));
}

// Has to run after UpdateProgress, which sets hasRewards anew; in the other order the preview
// could not switch the rewards off. The flag is reset first, so that both early returns leave the
// preview hidden.
void WorldsViewModel::UpdateNextWorld(double maxXp) {
  canShowNextWorld = false;
  if (WorldExtensions::IsAllWorldsUnlocked(maxXp)) return;

  const ConfigEntityPtr next = DungeonExtensions::GetNextDungeon();
  if (!next) return;

  canShowNextWorld = next->dungeonConfig().showWorldInfo;
  // A dungeon that names no world belongs to the world of the dungeon before it.
  const std::string& worldId = next->dungeonConfig().worldId;
  const ConfigEntityPtr nextWorld =
      worldId.empty() ? WorldExtensions::GetWorldOf(*next) : ConfigManager::GetConfig(worldId);
  if (nextWorld) nextWorldImage = SpriteLoader::GetSprite(nextWorld->info().image);
  if (canShowNextWorld) hasRewards = false;
}

void WorldViewModel::Describe(::Description<WorldViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("rectTransform", &WorldViewModel::rectTransform);
  d.Property("Name", &WorldViewModel::Name);
  d.Property("Description", &WorldViewModel::Description);
  d.Property("Image", &WorldViewModel::Image);
  d.Property("BackgroundImage", &WorldViewModel::BackgroundImage);
  d.Property("UnlockableItems", &WorldViewModel::UnlockableItems);
}

// There is no guard against repeated calls, so a new argument refills the card. A call without a
// world returns before the texts and images are touched.
void WorldViewModel::Initialize(const Value& arg) {
  world = arg.HasValue() ? arg.Get<ConfigEntityRef>() : nullptr;
  if (!world) return;

  // The card is whole before any of it is announced.
  name = world->info().name;
  description = world->info().description;
  image = SpriteLoader::GetSprite(world->info().image);
  backgroundImage = SpriteLoader::GetSprite(world->worldConfig().backgroundImage);
  for (const char* property : {"BackgroundImage", "Name", "Description", "Image"}) OnPropertyChanged(property);

  unlockableItems.clear();
  for (const std::string& id : world->worldConfig().items) {
    // An element is added whether or not an entity is found, so positions match the configured
    // items. Clearing first keeps a second call from appending to the old list.
    unlockableItems.push_back(ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, id));
  }
}

// Needs a world from Initialize. Dungeons missing from the dictionary add nothing: entries of 300
// and 450 with a third one absent give 750. The width is fixed.
void WorldViewModel::SetHeight(const OrderedMap<std::string, Ref<DungeonViewModel>>& dungeonDict) {
  constexpr float kWidth = 1500;

  float height = 0;
  for (const std::string& id : world->worldConfig().dungeonIds) {
    if (const auto* entry = FindValue(dungeonDict, id)) height += UIRect::AreaOf((*entry)->Object()).size.y;
  }
  if (rectTransform) rectTransform->SetSizeDelta({kWidth, height});
}

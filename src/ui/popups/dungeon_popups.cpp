/*
 * The popups around a run take a snapshot of the shared contexts or of their own properties just
 * before they appear, keep it in fields and publish it under the names given in Describe. Ores are
 * pairs of id and count: the pause popup starts from the dungeon's config and fills in counts from
 * the bag, while the completion popup lists the bag alone. The pause popup also steers the run,
 * through flags on the dungeon entity and the time scale.
 */
#include "ui/popups/dungeon_popups.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "framework/utils/dbg.h"
#include "host/time.h"
#include "host/widgets/layout.h"

namespace {

constexpr float kFanfareDelay = 0.35f;

// One entry, of count 0, for each of the dungeon's ore rocks.
OreCounts OresOf(const ConfigEntity& dungeon) {
  OreCounts ores;
  for (const std::string& entry : dungeon.dungeonConfig().oreRocks) {
    // Keeps what stands before the first colon, so "rock:3" gives "rock". Without a colon, find
    // returns npos and substr takes the whole entry.
    const std::string rockId = entry.substr(0, entry.find(':'));
    ores.emplace_back(ConfigManager::GetConfig(rockId)->rockConfig().oreId, 0);
  }
  return ores;
}

// Goes through the effect handler, unlike the music of the home page, which the audio service
// plays.
void PlaySound(const char* path) { GameServices::EffectHandler().PlayAudio(path, 1, 1); }

}  // namespace

void PausePopup::Describe(Description<PausePopup>& d) {
  d.Base<UIPopup<>>();
  d.Property("IsAudioOn", &PausePopup::isAudioOn);
  d.Property("BoosterList", &PausePopup::boosterList);
  d.Property("HasBooster", &PausePopup::hasBooster);
  d.Property("Ores", &PausePopup::ores);
  d.Handler("OnResumeButton", &PausePopup::OnResumeButton);
  d.Handler("OnClose", &PausePopup::OnClose);
  d.Handler("OnHomeButton", &PausePopup::OnHomeButton);
  d.Handler("OnAudioButton", &PausePopup::OnAudioButton);
}

void PausePopup::OnBeforeAppear() {
  GameContext& game = Contexts::sharedInstance().game;
  isAudioOn = AppServices::Audio().IsEffectsEnabled();
  boosterList = game.dungeonStats().data.boosterList;
  hasBooster = !boosterList.empty();
  // Starting from the config lists the ores of the dungeon that the player has not found yet as
  // well, with a count of 0.
  ores = OresOf(*ConfigManager::GetConfig(*game.dungeonEntity()));
  for (auto& [oreId, count] : ores) {
    // The check comes first because the lookup by `at` needs the ore to be in the bag; the other
    // ores keep their 0.
    if (PlayerBagExtensions::HasOre(game, oreId, 1)) count = game.bag().ores->at(oreId);
  }

  for (const char* name : {"IsAudioOn", "BoosterList", "Ores", "HasBooster"}) OnPropertyChanged(name);
  // Waits two frames after the notifications, which gives the bound views time to take up the new
  // lists before the layouts are measured.
  AppServices::Lifecycle().DelayedCallByFrame(2, {this, &PausePopup::RebuildLayouts});
}

void PausePopup::RebuildLayouts() {
  for (const auto* group : Object().GetComponentsInChildren<LayoutGroup>()) LayoutController::Rebuild(group->Object());
}

void PausePopup::OnResumeButton() {
  Resume();
  Dbg::Log("Resume");
}

void PausePopup::OnClose() {
  Resume();
  Dbg::Log("Close");
}

// Undoes both parts of InGamePanel::OnPauseButton, the flag and the time scale. Resuming and
// closing share it, so neither way out leaves the run frozen.
void PausePopup::Resume() {
  Contexts::sharedInstance().game.dungeonEntity()->SetPauseDungeon(false);
  Time::SetScale(1);
  Close();
}

void PausePopup::OnHomeButton() {
  GameContext& game = Contexts::sharedInstance().game;
  // Records how the run ended before the exit flag is raised, so that whatever acts on the flag
  // finds the reason in the stats.
  game.dungeonStats().data.endType = "exit";
  game.dungeonEntity()->SetExitDungeon(true);
  // The time scale is global, so without this the time would stand still after the run too.
  Time::SetScale(1);
  Close();
  Dbg::Log("Home");
}

void PausePopup::OnAudioButton() {
  IAudioService& audio = AppServices::Audio();
  audio.EnableEffects(!isAudioOn);
  // Reads the state back from the audio service instead of assuming that the switch worked, so the
  // button shows what is really in force.
  Announce("IsAudioOn", isAudioOn, audio.IsEffectsEnabled());
}

void CompleteDungeonPopup::Describe(Description<CompleteDungeonPopup>& d) {
  d.Base<UIPopup<>>();
  d.Property("IsCompleted", &CompleteDungeonPopup::isCompleted);
  d.Property("NumberOfKills", &CompleteDungeonPopup::numberOfKills);
  d.Property("Ores", &CompleteDungeonPopup::ores);
  d.Property("HasOres", [](const CompleteDungeonPopup& popup) { return !popup.ores.empty(); });
  d.Handler("OnClose", &CompleteDungeonPopup::OnClose);
}

void CompleteDungeonPopup::OnBeforeAppear() {
  GameContext& game = Contexts::sharedInstance().game;
  const DungeonStats& stats = game.dungeonStats().data;
  // The bag must have its ore map here. An empty map is fine: it gives an empty list, and HasOres
  // becomes false.
  const auto& bag = Require(game.bag().ores);

  Announce("IsCompleted", isCompleted, stats.isDungeonCompleted);
  Announce("NumberOfKills", numberOfKills, stats.numberOfKills);
  Announce("Ores", ores, OreCounts(bag.begin(), bag.end()));
  // HasOres has no field and is computed from the ores, so it needs a notification of its own once
  // they have changed.
  OnPropertyChanged("HasOres");
  // Relies on the field set above; chosen earlier, the sound would follow the result of the last
  // showing.
  PlaySound(isCompleted ? Constants::Effects::DUNGEON_COMPLETED : Constants::Effects::DUNGEON_FAILED);
}

void DungeonUnlockedPopup::Describe(Description<DungeonUnlockedPopup>& d) {
  d.Base<UIPopup<DungeonUnlockedPopupProperties>>();
  d.Property("DungeonConfigEntity", &DungeonUnlockedPopup::dungeonConfigEntity);
  d.Property("Ores", &DungeonUnlockedPopup::ores);
}

void DungeonUnlockedPopup::OnBeforeAppear() {
  Announce("DungeonConfigEntity", dungeonConfigEntity,
           ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().config, Properties().dungeonId));
  // The callback captures nothing of the popup, so it can run even if the popup has closed within
  // the delay.
  AppServices::Lifecycle().DelayedCall(kFanfareDelay, [] { PlaySound(Constants::Effects::NEW_DUNGEON_UNLOCKED); });
  // An id without a config leaves the entity empty, and the list is then empty too instead of
  // being read from nothing.
  Announce("Ores", ores, dungeonConfigEntity ? OresOf(*dungeonConfigEntity) : OreCounts());
}

void DungeonsPopup::Describe(Description<DungeonsPopup>& d) {
  d.Base<UIPopup<DungeonsPopupProperties>>();
  d.Property("IsDungeonEnd", &DungeonsPopup::isDungeonEnd);
  d.Property("WorldConfigEntity", &DungeonsPopup::worldConfigEntity);
  d.Handler("OnClose", &DungeonsPopup::OnClose);
}

// Taken from the properties at every appearance, so a popup shown again does not keep the earlier
// value.
void DungeonsPopup::OnBeforeAppear() { Announce("IsDungeonEnd", isDungeonEnd, Properties().isEndScreen); }

void PreDungeonPopup::Describe(Description<PreDungeonPopup>& d) {
  d.Base<UIPopup<>>();
  d.Handler("OnItemsButton", &PreDungeonPopup::OnItemsButton);
  d.Handler("StartDungeon", &PreDungeonPopup::StartDungeon);
}

// Does not close this popup, so the items open while it is still up.
void PreDungeonPopup::OnItemsButton() { UIViews::Popup::Items.Show(); }

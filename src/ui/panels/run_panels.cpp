/*
 * The run's display gets its data by two routes: a listener entity in the game context reports the
 * ore goal and touched boosters, while OnStep polls for the waiting pods and the time. The values
 * sit in fields and are published by property name, so the names used here must match those in
 * Describe. The listener is made before the panel appears and destroyed after it has disappeared.
 * The pause and zoom buttons work the other way and write their flags to the game context.
 */
#include "ui/panels/run_panels.h"

#include <fmt/format.h>

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/init.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/time_helper.h"
#include "host/time.h"
#include "ui/kit/sprite_loader.h"

namespace {

// At 60 frames a second this makes six polls a second.
constexpr int kFramesBetweenPodPolls = 10;
constexpr float kBoosterInfoSeconds = 2;
constexpr int kLevelWithoutPause = 1;

// A booster's value is either a factor such as 1.25 or a share such as 0.25.
int BoostPercent(float value) { return RoundToInt((value > 1 ? value - 1 : value) * 100); }

}  // namespace

void InGamePanel::Describe(Description<InGamePanel>& d) {
  d.Base<UIPanel<>>();
  d.Field("boosterInfoPanel", &InGamePanel::boosterInfoPanel);
  d.Field("pauseButton", &InGamePanel::pauseButton);
  d.Property("RequiredAmount", &InGamePanel::requiredAmount);
  d.Property("CurrentAmount", &InGamePanel::currentAmount);
  d.Property("BarText", &InGamePanel::barText);
  d.Property("BoosterIcon", &InGamePanel::boosterIcon);
  d.Property("BoosterInfo", &InGamePanel::boosterInfo);
  d.Property("CanShowDuration", &InGamePanel::canShowDuration);
  d.Property("Duration", &InGamePanel::duration);
  d.Property("CanShowGoToPod", &InGamePanel::canShowGoToPod);
  d.Property("PodList", &InGamePanel::podList);
  d.Handler("OnPauseButton", &InGamePanel::OnPauseButton);
}

void InGamePanel::OnInitialized() {
  Announce("CanShowDuration", canShowDuration, false);
  Announce("CanShowGoToPod", canShowGoToPod, false);
}

void InGamePanel::OnBeforeAppear() {
  Contexts& contexts = Contexts::sharedInstance();
  // Appearing again before OnAfterDisappear reuses the listener; a second one would report each
  // event to this panel twice.
  if (!gameListener) {
    gameListener = contexts.game.CreateEntity();
    gameListener->AddAnyDungeonObjectiveListener(this);
    gameListener->AddAnyActivateListener(this);
  }

  // Until the first objective event the goal stands at 0 of 1, which is not full. By the test in
  // OnAnyDungeonObjective, 0 of 0 would be.
  Announce("RequiredAmount", requiredAmount, 1);
  Announce("CurrentAmount", currentAmount, 0);
  boosterInfoPanel->SetActive(false);
  Announce("PodList", podList, std::vector<GameEntityRef>());
  Announce("CanShowGoToPod", canShowGoToPod, false);

  const ConfigEntity& dungeon = *ConfigManager::GetConfig(contexts.meta.currentDungeon().id);
  pauseButton->SetActive(dungeon.dungeonConfig().dungeonLevel != kLevelWithoutPause);
}

void InGamePanel::OnAfterDisappear() {
  if (gameListener) gameListener->Destroy();
  gameListener = {};
  Announce("RequiredAmount", requiredAmount, 0);
  Announce("CurrentAmount", currentAmount, 0);
  // Absent rather than empty, so the next run's first poll fills the list whatever number of pods
  // it finds.
  podDict.reset();
}

void InGamePanel::OnStep() {
  if (Time::FrameCount() % kFramesBetweenPodPolls == 0) PollPods();

  GameContext& game = Contexts::sharedInstance().game;
  // Outside a run there may be no stats, and the text is then empty instead of a zero time.
  Announce("Duration", duration,
           game.hasDungeonStats() ? TimeHelper::FormatTime(game.dungeonStats().data.duration) : "");
}

void InGamePanel::PollPods() {
  // Either kind of pod counts as waiting, as long as it has none of the three components that
  // exclude it.
  const GameEntities waiting = Contexts::sharedInstance().game.GetEntities(
      GameMatcher::AnyOf(GameMatcher::Pod, GameMatcher::BoosterPod)
          .NoneOf(GameMatcher::Activate, GameMatcher::DestroyTimer, GameMatcher::Destroyed));
  // The count decides whether to rebuild: with 3 pods known and 2 waiting, both containers are
  // filled anew, while an equal count ends the poll without a notification.
  if (podDict && podDict->size() == waiting.size()) return;

  // Replaces any old map with an empty one, so pods that are gone drop out.
  podDict.emplace();
  podList.clear();
  for (GameEntity& pod : waiting) {
    podDict->emplace(pod.uniqueId().id, pod);
    podList.emplace_back(pod);
  }
  OnPropertyChanged("PodList");
}

void InGamePanel::OnAnyDungeonObjective(GameEntity&, double collected, double required) {
  // A plain cast of a double beyond the range of int would be undefined behaviour.
  requiredAmount = SaturatingCast<int>(required);
  currentAmount = SaturatingCast<int>(collected);
  // Compares the converted amounts, the same ones that the text shows: 30 of 40 reads "30/40", and
  // 40 or more reads "FULL".
  const bool isFull = currentAmount >= requiredAmount;
  barText = isFull ? "FULL" : fmt::format("{}/{}", currentAmount, requiredAmount);

  // All three fields are set before the first notification, so a reader of one never finds another
  // out of date.
  for (const char* name : {"RequiredAmount", "CurrentAmount", "BarText"}) OnPropertyChanged(name);
  // Only ever turned on here; OnBeforeAppear turns it off for the next run.
  if (isFull) Announce("CanShowGoToPod", canShowGoToPod, true);
}

void InGamePanel::OnAnyActivate(GameEntity& entity) {
  boosterInfoPanel->SetActive(true);

  const ConfigEntity& booster = *ConfigManager::GetConfig(entity.boosterPod().boosterId);
  Announce("BoosterIcon", boosterIcon, SpriteLoader::GetSprite(booster.info().image));
  // Values of 1.25 and 0.25 both read "+25%". Exactly 1 counts as a share and reads "+100%".
  Announce("BoosterInfo", boosterInfo,
           fmt::format("+{}% {}", BoostPercent(booster.booster().value), booster.info().description));

  AppServices::Lifecycle().DelayedCall(kBoosterInfoSeconds, {this, [this] { boosterInfoPanel->SetActive(false); }});
}

void InGamePanel::OnPauseButton() {
  UIViews::Popup::Pause.Show();
  // Needs a dungeon entity. The pause popup is what sets the time scale back to 1, whether the
  // player resumes or goes home.
  Contexts::sharedInstance().game.dungeonEntity()->SetPauseDungeon(true);
  Time::SetScale(0);
}

void LevelBottomPanel::Describe(Description<LevelBottomPanel>& d) {
  d.Base<UIPanel<LevelBottomPanelProperties>>();
  d.Handler("ZoomInOutButton", &LevelBottomPanel::ZoomInOutButton);
}

void LevelBottomPanel::OnInitialized() { Init::InitializationCompleted.Add(this, &LevelBottomPanel::OnInitialization); }

void LevelBottomPanel::ZoomInOutButton() {
  GameContext& game = Contexts::sharedInstance().game;
  // Read before either flag is written, since both new values depend on it. The flags end up
  // opposite, and if neither was set, the first press zooms out.
  const bool wasZoomedOut = game.isZoomOut();
  game.SetZoomIn(wasZoomedOut);
  game.SetZoomOut(!wasZoomedOut);
}

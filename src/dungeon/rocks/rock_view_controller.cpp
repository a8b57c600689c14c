/*
 * Keeps the picture of one rock in step with its entity. RegisterListeners works out from the
 * configs what the rock consists of and stores it in hasOre and rockImage, on which SetVisual and
 * ShowStage depend. A health change runs SetVisual, which turns the health into a damage stage,
 * and ShowStage turns that stage into sprite names. Rocks with ore get their stage once, at
 * registration, and do not crack afterwards. The static list functions read the current mine's
 * config alone and need no rock.
 */
#include "dungeon/rocks/rock_view_controller.h"

#include <fmt/format.h>

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/game_services.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "host/animation/animator.h"
#include "host/draw/sprite_renderer.h"
#include "tutorial/tutorial_service.h"
#include "ui/kit/sprite_loader.h"

void RockViewController::Describe(Description<RockViewController>& d) {
  d.Base<SceneComponent>();
  d.Field("anim", &RockViewController::anim);
  d.Field("visualTransform", &RockViewController::visualTransform);
  d.Field("backgroundVisual", &RockViewController::backgroundVisual);
  d.Field("rockVisual", &RockViewController::rockVisual);
  d.Field("oreVisual", &RockViewController::oreVisual);
  d.Field("sortingGroup", &RockViewController::sortingGroup);
  d.Field("tutorialOreIndicator", &RockViewController::tutorialOreIndicator);
  d.Field("rubble", &RockViewController::rubble);
}

// The stages still intact are rounded down and taken from the last stage, so the first crack shows
// soon after damage begins. With a last stage of 4, 60 of 100 health leaves floor(2.4) = 2 and
// gives stage 2, while 99 leaves 3 and gives stage 1. The clamp holds negative health at the last
// stage and health above max at stage 0.
int RockViewController::DamageStage(double current, double max) {
  constexpr float kLastStage = Constants::Dungeon::ROCK_DAMAGE_STEP - 1;
  const float intactStages = std::floor(static_cast<float>(current / max) * kLastStage);
  return SaturatingCast(Clamp(kLastStage - intactStages, 0.0f, kLastStage));
}

namespace {

// The objects of a rock that show its background, its stone and its ore.
constexpr std::string_view kBackgroundName = "Background";
constexpr std::string_view kStoneName = "Stone";
constexpr std::string_view kOreName = "Ore";

}  // namespace

// Background and stone give one sprite per damage stage, in order, while ore gives one picture per
// rock config. A name other than the three above yields an empty list. The "image_stage" names
// must stay the same as those ShowStage builds.
std::vector<const Sprite*> RockViewController::ShownBy(std::string_view objectName) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  if (!meta.hasCurrentDungeon()) return {};
  const ConfigEntityPtr dungeon = ConfigManager::GetConfig(meta.currentDungeon().id);
  if (!dungeon || !dungeon->hasDungeonConfig()) return {};
  const DungeonConfigComponent& config = dungeon->dungeonConfig();

  std::vector<const Sprite*> sprites;
  const auto addStages = [&](std::string_view image) {
    for (int stage = 0; stage < Constants::Dungeon::ROCK_DAMAGE_STEP; ++stage) {
      sprites.push_back(SpriteLoader::GetSprite(fmt::format("{}_{}", image, stage)));
    }
  };
  if (objectName == kBackgroundName) addStages(Constants::Dungeon::ROCK_BACKGROUND);
  if (objectName == kStoneName && !config.rockImage.empty()) addStages(config.rockImage);
  if (objectName != kOreName) return sprites;
  for (const ConfigEntityPtr rock : OreRocksOfCurrentMine()) {
    if (rock->hasInfo()) sprites.push_back(SpriteLoader::GetSprite(rock->info().image));
  }
  return sprites;
}

std::vector<ConfigEntityPtr> RockViewController::OreRocksOfCurrentMine() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  if (!meta.hasCurrentDungeon()) return {};
  const ConfigEntityPtr dungeon = ConfigManager::GetConfig(meta.currentDungeon().id);
  if (!dungeon || !dungeon->hasDungeonConfig()) return {};
  const DungeonConfigComponent& config = dungeon->dungeonConfig();

  std::vector<ConfigEntityPtr> rocks;
  for (const std::vector<std::string>* entries : {&config.oreRocks, &config.specialOreRocks}) {
    for (const std::string& entry : *entries) {
      // Only the id before the colon counts here. Without a colon, find gives npos and substr
      // takes the whole entry. Ids without a config are left out, and a rock listed twice appears
      // twice.
      if (const ConfigEntityPtr rock = ConfigManager::GetConfig(entry.substr(0, entry.find(':'))))
        rocks.push_back(rock);
    }
  }
  return rocks;
}

void RockViewController::RegisterListeners(GameEntity& entity) {
  GameElementViewController::RegisterListeners(entity);
  entity.AddHealthListener(this);
  entity.AddMinedListener(this);

  const GameEntity& dungeon = *Contexts::sharedInstance().game.dungeonEntity();
  const ConfigEntity& config = *ConfigManager::GetConfig(entity);
  const bool useDungeonRock = config.rockConfig().useDungeonRock;
  // hasOre and rockImage must be set before ShowStage and SetVisual run below, since both choose
  // by them.
  hasOre = !config.rockConfig().oreId.empty();
  rockImage = useDungeonRock ? ConfigManager::GetConfig(dungeon)->dungeonConfig().rockImage : "";

  const bool isDrawn = !dungeon.dungeonStats().data.debugFollowing;
  // SetVisual switches this off for an oreless rock at zero health, and never touches it for one
  // with ore, so a view registered again has to start with it on.
  visualTransform->SetActive(true);
  backgroundVisual->Object().SetActive(isDrawn);
  rockVisual->Object().SetActive(isDrawn && useDungeonRock);
  oreVisual->Object().SetActive(isDrawn && hasOre);
  if (hasOre) oreVisual->sprite = SpriteLoader::GetSprite(config.info().image);
  // SetVisual leaves the stage of rocks with ore alone, so this is where their background and
  // stone get their sprites.
  if (hasOre) ShowStage(0);
  SetVisual();

  tutorialOreIndicator->SetActive(false);
  TutorialService& tutorial = GameServices::Tutorial();
  if (tutorial.IsFlowCompleted(TutorialIds::kIntroduction)) return;
  tutorial.StepChanged.AddUnique(this, &RockViewController::OnTutorialStepChanged);
  tutorial.FlowEnded.AddUnique(this, &RockViewController::OnTutorialFlowEnded);
}

void RockViewController::DeregisterListeners(GameEntity& entity) {
  GameElementViewController::DeregisterListeners(entity);
  entity.RemoveHealthListener();
  entity.RemoveMinedListener();
}

void RockViewController::OnHealth(GameEntity&, double, double) { SetVisual(); }

void RockViewController::OnMined(GameEntity&) { anim->Play("Bounce"); }

void RockViewController::OnTutorialStepChanged(const StepChangedEventArgs& change) {
  if (change.newStep && change.newStep->id == TutorialIds::kMineStep) {
    // Follows the ore picture, so a rock whose ore is not drawn gets no indicator. Later steps
    // leave it on; the end of the introduction hides it.
    tutorialOreIndicator->SetActive(oreVisual->Object().IsActive());
  }
}

void RockViewController::OnTutorialFlowEnded(const FlowEventArgs& flow) {
  if (flow.flowId != TutorialIds::kIntroduction) return;

  tutorialOreIndicator->SetActive(false);
  GameServices::Tutorial().StepChanged.Remove(this, &RockViewController::OnTutorialStepChanged);
  GameServices::Tutorial().FlowEnded.Remove(this, &RockViewController::OnTutorialFlowEnded);
}

void RockViewController::SetVisual() {
  const HealthComponent& health = gameEntity->health();
  if (!hasOre) {
    ShowStage(DamageStage(health.current, health.max));
    visualTransform->SetActive(health.current > 0);
  }
  rubble->SetActive(health.current <= 0);
  sortingGroup->SetSortingOrder(DungeonExtensions::SortingOrderAt(Object().Position().y));
}

void RockViewController::ShowStage(int stage) {
  // Every rock of a new mine comes through here at once, so the name is put together by hand, in a
  // buffer that keeps its room from one rock to the next.
  static std::string path;
  // All rocks share the buffer, and assign drops the previous name. An image "stone" at stage 2
  // becomes "stone_2".
  const auto spriteOf = [stage](std::string_view image) {
    path.assign(image);
    path += '_';
    path += std::to_string(stage);
    return SpriteLoader::GetSprite(path);
  };
  backgroundVisual->sprite = spriteOf(Constants::Dungeon::ROCK_BACKGROUND);
  if (!rockImage.empty()) rockVisual->sprite = spriteOf(rockImage);
}

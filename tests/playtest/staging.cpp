/*
 * Carries out playtest commands by changing the game's model and frames directly, without any
 * touch or key. Each handler receives what follows the command word, and those that need an id and
 * a value split it at the first blank. AddStagingCommands ties the words to the handlers. The
 * handlers look up contexts, layers and configs at the moment they run, so these must exist by
 * then; SkipTutorial instead leaves a callback for the end of initialization.
 */
#include "staging.h"

#include <fmt/format.h>

#include <iostream>

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "core/init.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/zarn_script.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_frame.h"
#include "host/scene/object_template.h"
#include "support/host/play_script.h"
#include "tutorial/tutorial_service.h"
#include "ui/kit/ui_helper.h"

namespace {

UIControlModule& Frames() { return *UIManager::GetModule<UIControlModule>(); }

// The first word of the line, and the rest.
std::pair<std::string, std::string> IdAndRest(const PlayArguments& arguments) {
  // Without a blank, find returns npos, so substr takes the whole line as the id and the rest is
  // empty. "gold 50" gives "gold" and "50"; with two blanks, the second one stays at the front of
  // the rest.
  const size_t blank = arguments.line.find(' ');
  return {arguments.line.substr(0, blank), blank == std::string::npos ? "" : arguments.line.substr(blank + 1)};
}

void Show(const PlayArguments& arguments) {
  const auto [id, json] = IdAndRest(arguments);
  // The popup layer is asked first, so an id known to both layers opens as a popup.
  IUILayer* const layers[] = {Frames().popupLayer, Frames().panelLayer};
  for (IUILayer* layer : layers) {
    if (const UIBase* frame = layer->Find(id)) {
      // The frame that was found reads the JSON itself, and a missing JSON counts as an empty
      // object. Show's callback then ignores the properties it is handed and returns these.
      const UIPropertiesPtr properties = frame->ReadProperties(json.empty() ? "{}" : json);
      return layer->Show(id, [properties](UIPropertiesPtr) { return properties; });
    }
  }
  throw PlayError("there is no frame " + id);
}

void Hide(const PlayArguments& arguments) {
  // The command does not say which kind of frame it means, so both are asked to hide it.
  Frames().HidePopup(arguments.Text());
  Frames().HidePanel(arguments.Text());
}

// Shows a popup that the scene lacks, in place of the one mounted before.
void Mount(const PlayArguments& arguments, Ref<SceneObject>& mounted) {
  // The old popup goes before the new one loads, so a bare "mount" just removes what was there.
  if (mounted) mounted->Destroy();
  if (arguments.line.empty()) return;

  mounted = ObjectTemplate::Load(arguments.Text()).Instantiate(&Frames().popupLayer->Object());
  mounted->SetActive(true);
}

void Set(const PlayArguments& arguments) {
  const auto [id, text] = IdAndRest(arguments);
  // Wrapping the rest in its own PlayArguments lets Numbers parse it as a line with a single
  // number.
  const double amount = PlayArguments{text}.Numbers(1)[0];
  Contexts& contexts = Contexts::sharedInstance();
  if (ConfigManager::GetConfig(id)->hasCurrencyConfig())
    return ConfigManager::GetMetaEntity(id)->ReplaceCurrency(amount);

  // With a dungeon present the run's bag is meant, otherwise the warehouse. The ores are changed
  // in place through the bag's pointer, and an amount of 2.9 is cut to 2.
  const BagComponent& bag = contexts.game.hasDungeon() ? contexts.game.bag() : contexts.meta.bag();
  (*bag.ores)[id] = static_cast<int>(amount);
  // Hands the same ores back, so that the edit also passes through the component's replacement and
  // not just through its contents.
  contexts.game.hasDungeon() ? contexts.game.bagEntity()->ReplaceBag(bag.ores)
                             : contexts.meta.bagEntity()->ReplaceBag(bag.ores);
}

// Prints a currency, or an ore in the run's bag or else in the warehouse, as "ID AMOUNT".
void PrintAmount(const PlayArguments& arguments) {
  const std::string id = arguments.Text();
  Contexts& contexts = Contexts::sharedInstance();
  double amount = 0;
  if (ConfigManager::GetConfig(id)->hasCurrencyConfig()) {
    amount = ConfigManager::GetMetaEntity(id)->currency().amount;
  } else {
    const BagComponent& bag = contexts.game.hasDungeon() ? contexts.game.bag() : contexts.meta.bag();
    // An ore the bag has no entry for prints as 0, and looking it up adds none.
    amount = FindValue(*bag.ores, id) ? *FindValue(*bag.ores, id) : 0;
  }
  std::cout << fmt::format("{} {}", id, amount) << std::endl;
}

void Rename(const PlayArguments& arguments) {
  const auto [id, name] = IdAndRest(arguments);
  ConfigManager::GetConfig(id)->info().name = name;
}

void GoToMine(const PlayArguments& arguments) {
  Contexts::sharedInstance().meta.ReplaceCurrentDungeon(arguments.Text());
}

void Boost(const PlayArguments& arguments) {
  Contexts::sharedInstance().game.dungeonStats().data.boosterList.push_back(arguments.Text());
}

void EndRun(const PlayArguments& arguments) {
  GameContext& game = Contexts::sharedInstance().game;
  // The result is set before the end is triggered, so whatever reacts to the trigger finds it in
  // place. Any text but "won" counts as a loss.
  game.dungeonStats().data.isDungeonCompleted = arguments.Text() == "won";
  game.dungeonEntity()->SetTriggerDungeonEnd(true);
}

void Configure(const PlayArguments& arguments) { ConfigManager::LoadJsonData(arguments.line); }

void Reward(const PlayArguments& arguments) {
  FunctionData run;
  // Every call on the line writes to the same FunctionData, so their results share one popup.
  for (const ScriptFunction& call : ZarnScript::ParseFunctions(arguments.line)) call->Execute(&run);
  UIHelper::ShowRewardPopup(std::vector{run}, /*showSummary=*/true);
}

// Before the game has started: it then opens on the home screen.
void SkipTutorial(const PlayArguments&) {
  // Put off until initialization completes, because the callback needs the tutorial service to be
  // there.
  Init::InitializationCompleted.Add([] {
    TutorialService::DisableTutorial();
    GameServices::Tutorial().SetFlowCompleted(TutorialIds::kIntroduction);
    GameServices::Tutorial().SetStepCompleted(TutorialIds::kMoveStep);
  });
}

}  // namespace

void AddStagingCommands(PlayScript& script) {
  script.AddCommand("skiptutorial", &SkipTutorial);
  script.AddCommand("show", &Show);
  script.AddCommand("hide", &Hide);
  // The lambda owns the reference and is mutable, so each call finds the popup that the previous
  // one mounted.
  script.AddCommand(
      "mount", [mounted = Ref<SceneObject>()](const PlayArguments& arguments) mutable { Mount(arguments, mounted); });
  script.AddCommand("config", &Configure);
  script.AddCommand("reward", &Reward);
  script.AddCommand("set", &Set);
  script.AddCommand("rename", &Rename);
  script.AddCommand("amount", &PrintAmount);
  script.AddCommand("mine", &GoToMine);
  script.AddCommand("boost", &Boost);
  script.AddCommand("endrun", &EndRun);
}

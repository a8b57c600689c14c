/*
 * Trains cards and pays them out, in two steps joined by the ready-to-collect mark. TrainingSystem
 * adds the fixed time step to the timers of training cards and swaps the training mark for the
 * ready one when the duration is reached. Taking the ready mark away wakes
 * TrainingCardRewardSystem, which ends the card's life. Initialize must run before the first
 * Execute, because it sets the group.
 */
#include "meta/training/training_systems.h"

#include <vector>

#include "base/type.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/utils/dbg.h"
#include "host/time.h"
#include "ui/kit/ui_helper.h"

TrainingSystem::TrainingSystem(Contexts& contexts) : configContext(contexts.config), metaContext(contexts.meta) {}

void TrainingSystem::Initialize() {
  trainingCards = metaContext.GetGroup(MetaMatcher::AllOf(MetaMatcher::Training, MetaMatcher::Timer));
}

void TrainingSystem::Execute() {
  // Clearing the training mark below takes the card out of the group, so the loop runs over a
  // copy.
  for (MetaEntity& card : trainingCards.Snapshot()) {
    card.ReplaceTimer(card.timer().value + Time::FixedDelta());

    const ConfigEntityPtr config = ContextsExtensions::GetEntityWithUniqueId(configContext, card.configId().id);
    if (!config || !config->hasTrainingCardConfig()) {
      Dbg::LogError("The training card {} has no configuration.", card.configId().id);
      continue;
    }
    // With a duration of 1 and steps of 0.5, the second step finishes the card.
    if (card.timer().value < config->trainingCardConfig().trainDuration) continue;

    card.SetTraining(false);
    card.SetReadyToCollect(true);
    card.ReplaceTimer(0);
  }
}

TrainingCardRewardSystem::TrainingCardRewardSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::ReadyToCollect.Removed())),
      metaContext(contexts.meta) {}

bool TrainingCardRewardSystem::Filter(MetaEntity& entity) { return entity.hasTrainingCard(); }

void TrainingCardRewardSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& card : entities) {
    if (!card.isEnabled()) continue;
    const std::string& cardId = card.uniqueId().id;
    for (MetaEntity& slot : metaContext.GetEntities(MetaMatcher::TrainingSlotCard)) {
      if (slot.trainingSlotCard().cardId == cardId) slot.RemoveTrainingSlotCard();
    }

    FunctionData data;
    // One data object goes through the reward calls in turn and then to the popup.
    data.source = "training_card";
    data.item = card.configId().id;
    const ConfigEntityPtr config =
        ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().config, card.configId().id);
    if (config && config->hasRewardConfig()) {
      for (const ScriptFunction& call : config->rewardConfig().rewardFunctions) {
        Dbg::Log("Training card reward: {}", TypeName(typeid(*call)));
        call->Execute(&data);
      }
    }
    UIHelper::ShowRewardPopup(std::vector<FunctionData>{data}, true);
    // Last, because cardId refers into the card and its config id is read above.
    card.Destroy();
  }
}

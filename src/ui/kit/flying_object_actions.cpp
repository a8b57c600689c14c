/*
 * Runs rewards as queued actions whose flights are created paused and launched later. Create fills
 * spawnedObjects, Start subscribes to the module's event and resumes the flights, and each event
 * takes one flight off the list until the empty list completes the action. End unsubscribes. The
 * derived actions decide which flights are made, and some add a text or a popup when they start.
 */
#include "ui/kit/flying_object_actions.h"

#include "host/random.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/ui_views.h"

namespace {

FlyingObjectModule& Module() { return *UIManager::GetModule<FlyingObjectModule>(); }

}  // namespace

void FlyingObjectsAction::Spawn(const FlyingObjectDataPtr& data) {
  spawnedObjects.push_back(data);
  Module().CreateFlyingObject(data, /*createPaused=*/true);
}

void FlyingObjectsAction::Start() {
  // A flight destroyed while the action waited in the queue can no longer raise the awaited event,
  // so keeping it would block the queue.
  std::erase_if(spawnedObjects, [](const FlyingObjectDataPtr& data) { return data->isDestroyed; });
  if (spawnedObjects.empty()) return CompleteAction();

  (Module().*awaited).Add(this, &FlyingObjectsAction::OnFlightEvent);
  // The loop runs over a copy because an event raised during a resume would erase from
  // spawnedObjects. The subscription comes first so that such an event is not missed.
  for (const FlyingObjectDataPtr& data : std::vector(spawnedObjects)) Module().ResumeFlyingObject(data);
}

void FlyingObjectsAction::End() { (Module().*awaited).Remove(this, &FlyingObjectsAction::OnFlightEvent); }

void FlyingObjectsAction::OnFlightEvent(FlyingObjectModule&, const FlyingObjectEventArgs& args) {
  // The event also arrives for flights of other actions. Only the removal of one of its own can
  // complete this action, so foreign and repeated events change nothing.
  if (std::erase(spawnedObjects, args.data) > 0 && spawnedObjects.empty()) CompleteAction();
}

// Waits until the icons are destroyed, where the base class by default waits until they have
// reached their target.
CreateCurrencyFlyingObjectAction::CreateCurrencyFlyingObjectAction(std::string currencyId, int amount,
                                                                   Vector2 viewportPosition, std::string targetId)
    : FlyingObjectsAction(&FlyingObjectModule::OnFlyingObjectDestroyed),
      currencyId(std::move(currencyId)),
      amount(amount),
      viewportPosition(viewportPosition),
      targetId(std::move(targetId)) {}

void CreateCurrencyFlyingObjectAction::Create() {
  constexpr int kMostIcons = 10;
  constexpr Vector2 kScatter{0.095f, 0.015f};

  // An amount of 25 makes ten icons worth 2.5 each, and 3 makes three worth 1. With zero or less
  // the loop does not run, so nothing is divided by zero.
  const int count = std::min(amount, kMostIcons);
  for (int i = 0; i < count; ++i) {
    const auto icon = FlyingObjectHelper::NewCurrencyIcon(currencyId, static_cast<float>(amount) / count);
    if (!targetId.empty()) icon->targetId = targetId;
    icon->startViewportPosition = ToVector3(viewportPosition + kScatter * Random::InsideUnitCircle());
    Spawn(icon);
  }
}

void CreateCurrencyFlyingObjectAction::Start() {
  FlyingObjectsAction::Start();
  FlyingObjectHelper::ShowFlyingTextViewport(fmt::format("<size=96>+{}", amount), ToVector3(viewportPosition));
}

void CreateFlyingObjectAction::Create() {
  constexpr int kMostObjects = 20;
  // The factory runs once per flight, so an amount of 50 calls it twenty times.
  for (int i = 0; i < std::min(amount, kMostObjects); ++i) Spawn(data());
}

void CreateStarFlyingObjectAction::Create() {
  const auto star = FlyingObjectHelper::NewCurrencyIcon("star", 1);
  star->startViewportPosition = {0.5f, 0.3f, 0};
  star->xPercent = 0.72f;
  Spawn(star);
}

RewardsWithPopupAction::RewardsWithPopupAction(FunctionData& functionData) {
  // Only currencies and items are taken over; materials in the granted data get neither a flight
  // nor a place in the popup.
  const std::shared_ptr<RewardsData> granted = RewardHelper::GetRewardData(&functionData);
  for (const auto& [id, reward] : granted->currencies) Add(rewards->currencies, reward);
  for (const auto& [id, reward] : granted->items) Add(rewards->items, reward);
}

RewardsWithPopupAction::RewardsWithPopupAction(const RewardResult& rewardResult) {
  for (const auto& [id, amount] : rewardResult.currencies) {
    Add(rewards->currencies, std::make_shared<RewardData>(RewardData{id, amount, {}}));
  }
}

void RewardsWithPopupAction::Add(RewardsData::RewardsById& kind, const std::shared_ptr<RewardData>& reward) {
  // The map and allRewards share one RewardData, so icons that Create stores through allRewards
  // are also found through the map.
  kind[reward->id] = reward;
  rewards->allRewards.emplace_back(reward->id, reward);
}

void RewardsWithPopupAction::Create() {
  constexpr Vector3 kScreenCentre{0.5f, 0.5f, 0};

  FlyingObjectHelper::CreateFlyingObjects(rewards->allRewards);
  for (const auto& [id, reward] : rewards->allRewards) {
    for (const FlyingObjectDataPtr& icon : reward->flyingObjects) {
      icon->startViewportPosition = kScreenCentre;
      // The helper has already given these icons to the module, so they are only listed here.
      // Spawn would create each a second time.
      spawnedObjects.push_back(icon);
    }
  }
}

void RewardsWithPopupAction::Start() {
  if (rewards->HasAnyReward()) {
    UIViews::Popup::Reward.Show([this](RewardPopupProperties& properties) { properties.RewardsData = rewards; });
  }
  // Comes after the popup because it completes the action at once when no icon was made, as with
  // rewards that are not currencies.
  FlyingObjectsAction::Start();
}

/*
 * Runs the popup as a chain of coroutine steps, with rewardState deciding whether a tap may start
 * the next one. A step announces a busy state, switches the page or card, waits, and then
 * announces a ready state with a prompt; OnButtonClick turns a tap in a ready state into the next
 * step or into closing. The count of remaining rewards drives the cards and also gives the place
 * in the list to read from. The chest component at the end stands apart from these steps and plays
 * clips by name.
 */
#include "ui/rewards/reward_popup.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/contexts.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/animation/animator.h"
#include "host/animation/clip_player.h"
#include "host/widgets/label.h"

namespace {

constexpr float kPageSeconds = 0.5f;
constexpr float kCardSeconds = 1;

constexpr char kTapToOpen[] = "TAP TO OPEN!";
constexpr char kTapToContinue[] = "TAP TO CONTINUE";
constexpr char kSelectToContinue[] = "SELECT TO CONTINUE";

}  // namespace

void RewardPopup::Describe(Description<RewardPopup>& d) {
  d.Base<UIPopup<RewardPopupProperties>>();
  d.Field("chestAnimator", &RewardPopup::chestAnimator);
  d.Field("ChestPanel", &RewardPopup::chestPanel);
  d.Field("BigRewardPanel", &RewardPopup::bigRewardPanel);
  d.Field("RewardSummaryPanel", &RewardPopup::rewardSummaryPanel);
  d.Field("CardContainer", &RewardPopup::cardContainer);
  d.Field("tapText", &RewardPopup::tapText);
  d.Field("button", &RewardPopup::button);
  d.Property("ChestId", &RewardPopup::chestId);
  d.Property("RewardsData", &RewardPopup::rewardsData);
  d.Property("Rewards", &RewardPopup::rewards);
  d.Property("RemainingRewardCount", &RewardPopup::remainingRewardCount);
  // Computed from the count, so it has no field of its own to announce. Code that changes the
  // count has to raise this name as well, as ShowNextReward does.
  d.Property("HasRemainingRewards", [](const RewardPopup& popup) { return popup.remainingRewardCount > 0; });
  d.Property("NextRewardData", &RewardPopup::nextRewardData);
  d.Property("HasBonusReward", &RewardPopup::hasBonusReward);
  d.Property("BonusReward", &RewardPopup::bonusReward);
  d.Property("rewardState", &RewardPopup::rewardState);
  d.Handler("OnButtonClick", &RewardPopup::OnButtonClick);
  d.Handler("ClosePopup", &RewardPopup::ClosePopup);
}

// Resets what an earlier showing may have left: the pile of cards hidden by a bonus, the button
// hidden by a choice, the state and the last card. The data is taken over before the first step
// starts, because HasChestPicture and ShowNextReward read these fields and not the properties.
void RewardPopup::OnBeforeAppear() {
  cardContainer->SetActive(true);
  button->SetActive(true);
  SetRewardState(RewardState::SHOW_CHEST);

  // The card page must not come up on the last card of the previous showing.
  Announce("NextRewardData", nextRewardData, nullptr);
  Announce("ChestId", chestId, Properties().chestId);
  Announce("RewardsData", rewardsData, Properties().RewardsData);
  Announce("Rewards", rewards, Require(rewardsData, "The rewards to show").GetRewardsList());
  // Counted from the list just fetched, so this has to follow the line that sets it.
  Announce("RemainingRewardCount", remainingRewardCount, static_cast<int>(rewards.size()));

  // Without a picture to show, the chest page is passed over and the first card comes up without a
  // tap.
  if (HasChestPicture()) {
    StartStep(ShowChest());
  } else {
    ShowPage(*bigRewardPanel);
    StartStep(ShowNextReward());
  }
  // Only the summary offers a bonus; its offer is withdrawn once the first page is up.
  Announce("HasBonusReward", hasBonusReward, false);
}

void RewardPopup::OnBeforeDisappear() { UIViews::Panel::Currency.Hide(); }

// A tap in a busy state is dropped, not queued. By the time a ready state accepts one, the step
// before has finished its waits, so the handle can be overwritten without stopping it first, as
// StartStep does.
void RewardPopup::OnButtonClick() {
  switch (rewardState) {
    case RewardState::CHEST_READY_TO_OPEN: step = StartRoutine(OpenChest()); break;
    case RewardState::REWARD_READY_TO_SKIP: step = StartRoutine(ShowNextReward()); break;
    case RewardState::SUMMARY_READY_TO_CLOSE: ClosePopup(); break;
    default: break;
  }
}

void RewardPopup::ShowBonusRewardContent() { StartStep(BonusContentEnumerator()); }

Routine RewardPopup::ShowChest() {
  HidePrompt();
  ShowPage(*chestPanel);
  SetRewardState(RewardState::SHOW_CHEST);
  co_await Wait::Seconds(kPageSeconds);

  SetRewardState(RewardState::CHEST_READY_TO_OPEN);
  ShowPrompt(kTapToOpen);
}

Routine RewardPopup::OpenChest() {
  HidePrompt();
  SetRewardState(RewardState::OPEN_CHEST);
  // The page changes only after the wait, which gives the clip half a second on the chest page.
  chestAnimator->Play("ChestDisappear");
  co_await Wait::Seconds(kPageSeconds);

  ShowPage(*bigRewardPanel);
  co_await ShowNextReward();
}

// Shows one card and ends; the next tap calls it again. The call that finds nothing left goes on
// to the summary or closes the popup, which is also what happens at once with an empty list.
Routine RewardPopup::ShowNextReward() {
  if (remainingRewardCount < 1) {
    if (Properties().showSummary) {
      co_await ShowSummary();
    } else {
      ClosePopup();
    }
    co_return;
  }

  HidePrompt();
  SetRewardState(RewardState::SHOW_REWARD);
  // Has to come before the count goes down. With three rewards the count runs 3, 2, 1 and the
  // index 0, 1, 2; lowering the count first would skip the first reward and run past the end on
  // the last.
  nextRewardData = rewards.at(rewards.size() - remainingRewardCount);
  Announce("RemainingRewardCount", remainingRewardCount, remainingRewardCount - 1);
  OnPropertyChanged("HasRemainingRewards");
  OnPropertyChanged("NextRewardData");

  // A reward without configuration is a choice, whose own buttons go on.
  const bool isChoice = !ConfigManager::HasConfig(Require(nextRewardData).id);
  // The button stays hidden after a choice until another step turns it on: the next card that is
  // no choice, the summary or the bonus.
  button->SetActive(!isChoice);
  // Once more now that the card is up, so that what it brought along starts in this state too.
  SetRewardState(RewardState::SHOW_REWARD);
  co_await Wait::Seconds(kCardSeconds);

  SetRewardState(RewardState::REWARD_READY_TO_SKIP);
  ShowPrompt(isChoice ? kSelectToContinue : kTapToContinue);
}

Routine RewardPopup::ShowSummary() {
  // The last card may have been a choice, which hid the button; without it the summary could not
  // be tapped away.
  button->SetActive(true);
  // A choice has changed the list meanwhile.
  Announce("Rewards", rewards, Require(rewardsData).GetRewardsList());
  OnPropertyChanged("ShowSummary");
  HidePrompt();
  ShowPage(*rewardSummaryPanel);

  // A null reward in the pair means that no bonus is on offer. The pair is raised before the flag,
  // so whatever the flag brings up finds the offer in place.
  hasBonusReward = rewardsData->bonusReward.first != nullptr;
  if (hasBonusReward) bonusReward = rewardsData->bonusReward;
  OnPropertyChanged("BonusReward");
  OnPropertyChanged("HasBonusReward");
  SetRewardState(RewardState::SHOW_SUMMARY);
  co_await Wait::Seconds(kPageSeconds);

  SetRewardState(RewardState::SUMMARY_READY_TO_CLOSE);
  ShowPrompt(kTapToContinue);
}

// Withdraws the offer first, then shows the bonus on the card page without the pile. It ends in
// the state in which a tap closes the popup, so the summary does not come back.
Routine RewardPopup::BonusContentEnumerator() {
  Announce("HasBonusReward", hasBonusReward, false);
  SetRewardState(RewardState::SHOW_REWARD);
  ShowPage(*bigRewardPanel);
  cardContainer->SetActive(false);
  HidePrompt();

  // Read from the player's current record, not from the data the popup was opened with. The bonus
  // is taken to be its last row, so the list must not be empty here.
  const RewardsData& record = Require(Contexts::sharedInstance().meta.playerMetrics().data.currentRewardsData);
  Announce("NextRewardData", nextRewardData, record.allRewards.at(record.allRewards.size() - 1).second);
  button->SetActive(true);
  co_await Wait::Seconds(kPageSeconds);

  SetRewardState(RewardState::SUMMARY_READY_TO_CLOSE);
  ShowPrompt(kTapToContinue);
}

// An empty id, an id without configuration, a configuration without info and an empty image name
// all count as no picture.
bool RewardPopup::HasChestPicture() const {
  if (chestId.empty()) return false;
  const ConfigEntityPtr chest = ConfigManager::GetConfig(chestId);
  return chest && chest->hasInfo() && !chest->info().image.empty();
}

void RewardPopup::StartStep(Routine routine) {
  // A step left waiting would otherwise wake later and change the page or state under the new one.
  step.Stop();
  step = AppServices::Lifecycle().AttachRoutine(std::move(routine));
}

// Compares by address, so the argument has to be one of the three panels themselves; any other
// object would leave all of them hidden.
void RewardPopup::ShowPage(const SceneObject& page) {
  for (const Ref<SceneObject>& each : {chestPanel, bigRewardPanel, rewardSummaryPanel}) {
    each->SetActive(each.Get() == &page);
  }
}

void RewardPopup::ShowPrompt(const std::string& text) {
  tapText->text = text;
  tapText->Object().SetActive(true);
}

void RewardPopup::HidePrompt() { tapText->Object().SetActive(false); }

void RewardChestAnimation::Describe(Description<RewardChestAnimation>& d) {
  d.Base<SceneComponent>();
  d.Field("id", &RewardChestAnimation::id);
  d.Field("anim", &RewardChestAnimation::anim);
  d.Field("appearClipName", &RewardChestAnimation::appearClipName);
  d.Field("idleClipName", &RewardChestAnimation::idleClipName);
  d.Field("openClipName", &RewardChestAnimation::openClipName);
  d.Field("spawnPoint", &RewardChestAnimation::spawnPoint);
  d.Handler("Appear", &RewardChestAnimation::Appear);
  d.Handler("Open", &RewardChestAnimation::Open);
  d.Handler("AnimateObjects", &RewardChestAnimation::AnimateObjects);
}

// The idle clip is queued, so it follows the appearing clip instead of replacing it. With no
// appearing clip named, it is queued by itself.
void RewardChestAnimation::Appear() {
  if (!anim) return;
  if (!appearClipName.empty()) anim->Play(appearClipName);
  if (!idleClipName.empty()) anim->Queue(idleClipName);
}

void RewardChestAnimation::Open() {
  if (anim && !openClipName.empty()) anim->Play(openClipName);
}

// Presents what the player has just been granted: perhaps a chest to open, then one card at a time,
// then perhaps a summary with a bonus on offer. UIHelper::ShowRewardPopup queues it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/ui_frame.h"
#include "ui/kit/ui_views.h"

class Animator;
class ClipPlayer;
class Label;

enum class RewardState {
  SHOW_CHEST,
  CHEST_READY_TO_OPEN,
  OPEN_CHEST,
  SHOW_REWARD,
  REWARD_READY_TO_SKIP,
  SHOW_SUMMARY,
  SUMMARY_READY_TO_CLOSE,
};
BOOST_DESCRIBE_ENUM(RewardState, SHOW_CHEST, CHEST_READY_TO_OPEN, OPEN_CHEST, SHOW_REWARD, REWARD_READY_TO_SKIP,
                    SHOW_SUMMARY, SUMMARY_READY_TO_CLOSE)

class RewardPopup : public UIPopup<RewardPopupProperties> {
 public:
  static void Describe(Description<RewardPopup>& d);

  ~RewardPopup() override { step.Stop(); }

  RewardState State() const { return rewardState; }
  void SetRewardState(RewardState state) { Announce("rewardState", rewardState, state); }

  // A tap counts only in the three states that wait for one.
  void OnButtonClick();
  void ClosePopup() { Close(); }
  // Shows the card of a bonus that has just been bought.
  void ShowBonusRewardContent();

  Routine ShowChest();
  Routine OpenChest();
  Routine ShowNextReward();
  Routine ShowSummary();
  Routine BonusContentEnumerator();

 private:
  void OnBeforeAppear() override;
  void OnBeforeDisappear() override;

  bool HasChestPicture() const;
  // Takes over from the step under way, and runs whether or not the popup is active.
  void StartStep(Routine routine);
  void ShowPage(const SceneObject& page);
  void ShowPrompt(const std::string& text);
  void HidePrompt();

  Ref<Animator> chestAnimator;
  Ref<SceneObject> chestPanel;
  Ref<SceneObject> bigRewardPanel;
  Ref<SceneObject> rewardSummaryPanel;
  // The pile of cards that are still to come.
  Ref<SceneObject> cardContainer;
  Ref<Label> tapText;
  Ref<SceneObject> button;

  std::string chestId;
  std::shared_ptr<RewardsData> rewardsData;
  std::vector<std::shared_ptr<RewardData>> rewards;
  int remainingRewardCount = 0;
  std::shared_ptr<RewardData> nextRewardData;
  bool hasBonusReward = false;
  std::pair<std::shared_ptr<RewardData>, double> bonusReward;
  RewardState rewardState = RewardState::SHOW_CHEST;
  RoutineHandle step;
};

// Lets authored events play a chest's clips. A clip without a name is left out.
class RewardChestAnimation : public SceneComponent {
 public:
  static void Describe(Description<RewardChestAnimation>& d);

  const std::string& ID() const { return id; }
  // Where revealed objects start.
  Ref<SceneObject> SpawnPoint() const { return spawnPoint; }

  void Appear();
  void Open();
  void AnimateObjects() { OnAnimateObjects.Raise(*this); }

  Event<RewardChestAnimation&> OnAnimateObjects;

 private:
  std::string id;
  Ref<ClipPlayer> anim;
  std::string appearClipName;
  std::string idleClipName;
  std::string openClipName;
  Ref<SceneObject> spawnPoint;
};

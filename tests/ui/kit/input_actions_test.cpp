/*
 * Pushing either action switches the input shield before Push returns, so the shield and the empty
 * queue can be checked with no frame run.
 */
#include "ui/kit/input_actions.h"

#include "support/game/game_test.h"
#include "ui/kit/ui_modules.h"

namespace {

using InputActionsTest = GameTest;

TEST_F(InputActionsTest, SwitchTheBlockerInsideThePush) {
  Start();
  const Ref<SceneObject> shield = UIManager::GetModule<InputBlockerUIModule>()->Object().Find("Shield");
  ActionQueue queue;
  queue.Push<BlockInputAction>();
  EXPECT_TRUE(shield->IsActive());
  queue.Push<UnblockInputAction>();
  EXPECT_FALSE(shield->IsActive());
  EXPECT_FALSE(queue.HasAction());
}

}  // namespace

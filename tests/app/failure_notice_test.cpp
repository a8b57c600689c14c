#include "app/failure_notice.h"

#include "host/scene/scene.h"
#include "host/widgets/controls.h"
#include "support/host/host_test.h"
#include "support/host/player.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class FailureNoticeTest : public HostTest {
 protected:
  static bool AreButtonsHeld() {
    return std::ranges::none_of(Scene::Current().FindComponents<Button>(), &Button::Interactable);
  }
  // The tap that ends the game ends the player's frames.
  void TapToTheEnd(std::string_view name) {
    EXPECT_THAT([&] { player.Tap(name); }, ThrowsMessage<PlayError>(HasSubstr("the game has quit")));
  }

  Player player;
};

// A failure that can be tried again offers Try again beside Close. The notice says that it is trying,
// with both buttons held, while a try runs; a try that fails shows the failure that stands and offers
// both again, and the one that mends it ends the game.
TEST_F(FailureNoticeTest, TriesAgainUntilATryMendsTheFailure) {
  const std::optional<std::string> outcomes[] = {"Cannot save the game to gameDB: still in use", std::nullopt};
  std::vector<std::string> seenWhileTrying;
  size_t tries = 0;
  ShowFailureNotice("Cannot save the game to gameDB: the file is in use by another program", [&] {
    seenWhileTrying.push_back(fmt::format("{} {}", player.Reads("Trying again"), AreButtonsHeld()));
    return outcomes[tries++];
  });
  RunFrames();
  EXPECT_TRUE(player.Reads("the file is in use by another program"));

  player.Tap("Try again");
  player.Wait(0.5);
  EXPECT_EQ(tries, 1u);
  EXPECT_TRUE(player.Reads("still in use"));
  EXPECT_FALSE(AreButtonsHeld());

  TapToTheEnd("Try again");
  EXPECT_EQ(tries, 2u);
  EXPECT_THAT(seenWhileTrying, ElementsAre("true true", "true true"));
}

TEST_F(FailureNoticeTest, AFailureThatCannotBeTriedAgainOffersCloseAlone) {
  ShowFailureNotice("Cannot load the scene: it is broken");
  RunFrames();
  EXPECT_FALSE(player.Sees("Try again"));
  EXPECT_FALSE(player.Sees("TryAgain"));
  TapToTheEnd("Close");
}

}  // namespace

#include "ecs/meta.h"
#include "support/game/game_test.h"

namespace {

using StartupTest = GameTest;

TEST_F(StartupTest, ARestartFindsTheSameState) {
  PatchConfig(R"({"gold": {"CurrencyConfig": {"initialAmount": 500}}})");
  Start();
  EXPECT_EQ(Meta("gold").currency().amount, 500);
  Meta("gold").ReplaceCurrency(120);
  Restart();
  EXPECT_EQ(Meta("gold").currency().amount, 120);
}

}  // namespace

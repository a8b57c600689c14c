/*
 * Formats an amount with its currency's sprite tag in front; an unknown currency loses the tag but
 * keeps the space and the number.
 */
#include "ui/kit/ui_helper.h"

#include "core/config/config_manager.h"
#include "support/host/host_test.h"

using CurrencyTextTest = HostTest;

TEST_F(CurrencyTextTest, ShowsTheIconAndSurvivesAnUnknownCurrency) {
  ConfigManager::LoadJsonData(R"({"gold": {"CurrencyConfig": {"textSprite": "coin"}}})");
  EXPECT_EQ(UIHelper::FormatCurrency("gold", 1500), "<sprite name=\"coin\"> 1.5k");
  EXPECT_EQ(UIHelper::FormatCurrency("shells", 3), " 3");
}

#include "ui/kit/ui_helper.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "framework/utils/number_extensions.h"

std::string UIHelper::GetCurrencyRichText(const std::string& currencyId) {
  const ConfigEntityPtr config = ConfigManager::GetConfig(currencyId);
  return config ? "<sprite name=\"" + config->currencyConfig().textSprite + "\">" : "";
}

std::string UIHelper::FormatCurrency(const std::string& currencyId, double amount) {
  return GetCurrencyRichText(currencyId) + " " + NumberExtensions::FormatNumber(amount);
}

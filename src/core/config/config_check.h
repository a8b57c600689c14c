// Checks the configuration whole once its files are read, against what the config catalogue's
// [required] section says the game reads: a fault stops the start in one line that names the file, the
// entry and the member, before the save is read or anything is played.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "ecs/fwd.h"

struct RequirementFault;

// Which file each entry and each of its components was read from.
class ConfigSources {
 public:
  // Notes the components that the entries of a file gained from it.
  void Note(const std::string& file, const ConfigEntities& read);
  // "Data/Shop.json", the file to blame for a fault.
  std::string FileOf(const RequirementFault& fault) const;
  bool HasRead(const std::string& file) const { return Contains(files, file); }

 private:
  std::vector<std::string> files;
  OrderedMap<std::string, std::string> entryFiles;
  OrderedMap<std::string, std::string> componentFiles;
};

// Throws the first fault as one line, such as
// "Data/Shop.json: product_daily_gift: CurrencyShopProductConfig has no cost".
void CheckConfiguration(const ConfigSources& sources);

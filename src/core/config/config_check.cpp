/*
 * Remembers which file supplied each entry and component, and turns the first important fault of
 * the requirement check into one thrown line. Note must run after each file is read and before the
 * next one, and CheckConfiguration after them all, because the file names in its message come from
 * those notes.
 */
#include "core/config/config_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "ecs/config.h"
#include "ecs/config/requirements.h"

namespace {

std::string ComponentKey(const std::string& id, std::string_view component) {
  return fmt::format("{}/{}", id, component);
}

std::string FileName(std::string_view file) { return fmt::format("{}.json", file); }

}  // namespace

void ConfigSources::Note(const std::string& file, const ConfigEntities& read) {
  files.push_back(file);
  const ContextInfo& info = Contexts::sharedInstance().config.contextInfo();
  for (ConfigEntity& entity : read) {
    const std::string& id = entity.uniqueId().id;
    entryFiles.try_emplace(id, file);
    for (const int index : entity.GetComponentIndices()) {
      // The entity lists all its components, including those from earlier files. try_emplace
      // leaves the earlier notes alone, so only components new since then are put down to this
      // file.
      componentFiles.try_emplace(ComponentKey(id, info.componentNames[index]), file);
    }
  }
}

std::string ConfigSources::FileOf(const RequirementFault& fault) const {
  // A fault that names its own file needs no notes: "Shop" becomes "Data/Shop.json". Otherwise the
  // component's file is preferred to the entry's, since a later file may have added the component.
  if (!fault.file.empty()) return FileName("Data/" + fault.file);
  if (const std::string* file = FindValue(componentFiles, ComponentKey(fault.id, fault.component))) {
    return FileName(*file);
  }
  if (const std::string* file = FindValue(entryFiles, fault.id)) return FileName(*file);
  return "The configuration";
}

void CheckConfiguration(const ConfigSources& sources) {
  ConfigContext& context = Contexts::sharedInstance().config;
  RequirementCheck check(context);
  CheckConfigRequirements(context, check);
  if (check.Faults().empty()) return;

  // An entry that the code names, gone, is the cause of whatever names it in turn.
  const auto named = std::ranges::find_if(check.Faults(), [](const RequirementFault& f) { return !f.file.empty(); });
  const RequirementFault& first = named != check.Faults().end() ? *named : check.Faults().front();
  const std::string namedFile = "Data/" + first.file;
  // Files are noted without their extension, so the name is compared as "Data/Shop". If that file
  // was never read, the message points to the index instead of a missing entry.
  if (!first.file.empty() && !sources.HasRead(namedFile)) {
    throw std::runtime_error(
        fmt::format("Data/Index.json does not list {}, the file that holds {}", first.file, first.id));
  }
  const std::string entry = first.component.empty() ? "" : first.id + ": ";
  throw std::runtime_error(fmt::format("{}: {}{}", sources.FileOf(first), entry, first.text));
}

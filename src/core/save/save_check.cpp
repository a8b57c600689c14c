#include "core/save/save_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <ranges>
#include <vector>

#include "base/collections.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/save/meta_save_data.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "ecs/saved_lists.h"

using EntitySerializationExtensions::DeserializeComponent;

namespace {

// Walks one record's lists, remembering where each single thing first stood.
class RecordCheck {
 public:
  RecordCheck(std::string_view key, ContextCore& context, std::span<const SavedSingle> singles)
      : key(key), context(context), singles(singles) {}

  void CheckList(const SavedList& list, const Json& entities) {
    if (entities.is_object()) CheckEntity(list, std::string(list.member), entities);
    if (!entities.is_array()) return;
    for (size_t i = 0; i < entities.size(); ++i) {
      CheckEntity(list, fmt::format("{}[{}]", list.member, i), entities[i]);
    }
    // The load rebuilds a whole list before it drops any of it, and the lists after that never meet them.
    for (const std::string& single : droppedSingles) firstPlaces.erase(single);
    droppedSingles.clear();
  }

  void CheckAmounts(const std::string& where, const Json& amounts) {
    if (!amounts.is_object()) return;
    for (const auto& [name, amount] : amounts.items()) CheckLeast(where + "." + name, amount, 0);
  }

 private:
  void CheckEntity(const SavedList& list, const std::string& where, const Json& saved) {
    const Json components = Read(list, where, saved);
    for (const std::string_view need : list.needs) {
      if (!components.contains(need)) Refuse("{} has no {}", where, need);
    }
    // Before the drop below, which would take an id that holds nothing for one that the data lacks.
    for (const SavedRule& rule : list.rules) {
      if (IsId(rule) && components.contains(rule.component)) CheckId(where, saved, rule);
    }

    // Whatever else it holds, an entity that the load drops never reaches the game.
    const bool isDropped = std::ranges::any_of(list.rules, [&components](const SavedRule& rule) {
      return rule.kind == SavedRule::Kind::NamesOrDropped && !IsEntry(Field(components, rule).get<std::string>(), "");
    });
    CheckSingles(where, components, isDropped);
    if (isDropped) return;
    for (const SavedRule& rule : list.rules) {
      try {
        CheckRule(where, components, rule);
      } catch (const SpoiltSave&) {
        // A field that the save leaves out reads as its type's default; it is that which will not do.
        if (!IsSaved(saved, rule)) Refuse("{}.{} has no {}", where, rule.component, rule.field);
        throw;
      }
    }
  }

  // The components as the load reads them, written back with their declared field names. Those that
  // read as nothing are left out; names that the context does not know are skipped, as the load skips them.
  Json Read(const SavedList& list, const std::string& where, const Json& saved) {
    Json components = Json::object();
    for (const auto& [name, fields] : saved.items()) {
      const int index = EntitySerializationExtensions::GetComponentIndex(context, name);
      if (index < 0 || fields.is_null()) continue;
      if (!Contains(list.needs, std::string_view(name)) && !Contains(list.may, std::string_view(name))) {
        Refuse("{} holds {}, which has no place in {}", where, name, list.member);
      }
      try {
        const OwnedComponent component = DeserializeComponent(context, index, fields);
        WriteJson(context.contextInfo().componentTypes[index].reflect(), component.get(), components[name]);
      } catch (const JsonError& error) {
        Refuse("{}.{}: {}", where, name, error.what());
      }
    }
    return components;
  }

  void CheckSingles(const std::string& where, const Json& components, bool isDropped) {
    for (const SavedSingle& single : singles) {
      if (!components.contains(single.component)) continue;
      std::string what(single.component);
      if (!single.field.empty()) {
        what += fmt::format(".{} {}", single.field, DumpJson(components.at(single.component).at(single.field)));
      }
      const auto [first, isFirst] = firstPlaces.emplace(what, where);
      if (!isFirst) Refuse("{} holds {} a second time, after {}", where, what, first->second);
      if (isDropped) droppedSingles.push_back(what);
    }
  }

  void CheckRule(const std::string& where, const Json& components, const SavedRule& rule) {
    const std::string field = fmt::format("{}.{}.{}", where, rule.component, rule.field);
    const Json& value = Field(components, rule);
    switch (rule.kind) {
      case SavedRule::Kind::Names:
      case SavedRule::Kind::NamesOrDropped: return CheckNames(field, value.get<std::string>(), rule.config);
      case SavedRule::Kind::NamesOrNothing: {
        const std::string& id = value.get<std::string>();
        if (ConfigManager::HasConfig(id)) CheckNames(field, id, rule.config);
        return;
      }
      case SavedRule::Kind::NamesNoEntry: {
        const std::string& id = value.get<std::string>();
        if (ConfigManager::HasConfig(id))
          Refuse("{} is \"{}\", which the data gives to an entry of its own", field, id);
        return;
      }
      case SavedRule::Kind::KeysName:
        for (const auto& [id, _] : value.items()) CheckNames(field, id, rule.config, "names");
        return;
      case SavedRule::Kind::AtLeast:
        if (!value.is_object()) return CheckLeast(field, value, rule.least);
        for (const auto& [name, number] : value.items()) CheckLeast(field + "." + name, number, rule.least);
        return;
    }
  }

  // An id is a text with something in it. The load would read null as an empty text and a number as its
  // digits, ids that no entry has, and drop a currency or an item for that with no name to warn of.
  void CheckId(const std::string& where, const Json& saved, const SavedRule& rule) {
    const Json* value = SavedField(saved, rule);
    if (!value || value->is_null()) Refuse("{}.{} has no {}", where, rule.component, rule.field);
    const std::string field = fmt::format("{}.{}.{}", where, rule.component, rule.field);
    const std::string wanted = rule.config.empty() ? "be an id" : fmt::format("name {}", WithArticle(rule.config));
    if (*value == "") Refuse("{} is empty, where it should {}", field, wanted);
    if (!value->is_string() || Text::IsBlank(value->get<std::string>())) {
      Refuse("{} is {}, where it should {}", field, DumpJson(*value), wanted);
    }
  }

  void CheckNames(const std::string& field, const std::string& id, std::string_view config,
                  std::string_view verb = "is") {
    if (id.empty()) Refuse("{} is empty, where it should name {}", field, WithArticle(config));
    if (!IsEntry(id, config)) Refuse("{} {} \"{}\", and no {} has that id", field, verb, id, config);
  }

  void CheckLeast(const std::string& field, const Json& number, int least) {
    if (!number.is_number() || !std::isfinite(number.get<double>())) {
      Refuse("{} is {}, which is no finite number", field, DumpJson(number));
    }
    if (number.get<double>() < least) Refuse("{} is {}, below {}", field, DumpJson(number), least);
  }

  static std::string WithArticle(std::string_view kind) {
    constexpr std::string_view kVowels = "AEIOU";
    return fmt::format("{} {}", !kind.empty() && kVowels.find(kind[0]) != kind.npos ? "an" : "a", kind);
  }

  // An empty kind stands for any entry.
  static bool IsEntry(const std::string& id, std::string_view config) {
    if (!ConfigManager::HasConfig(id)) return false;
    if (config.empty()) return true;
    const ConfigEntityPtr entry = ConfigManager::GetConfig(id);
    return entry->HasComponent(entry->contextInfo().IndexOf(config));
  }

  static bool IsId(const SavedRule& rule) {
    using enum SavedRule::Kind;
    return rule.kind == Names || rule.kind == NamesOrDropped || rule.kind == NamesOrNothing ||
           rule.kind == NamesNoEntry;
  }

  static bool IsSaved(const Json& saved, const SavedRule& rule) {
    const Json* value = SavedField(saved, rule);
    return value && !value->is_null();
  }

  // The field as the save holds it, under its own name or, as the load also takes it, one that differs
  // in case only; none when its component is no object.
  static const Json* SavedField(const Json& saved, const SavedRule& rule) {
    const auto component = saved.find(rule.component);
    if (component == saved.end() || !component->is_object()) return nullptr;
    if (const auto field = component->find(rule.field); field != component->end()) return &*field;
    for (const auto& [name, value] : component->items()) {
      if (Text::EqualsIgnoreCase(name, rule.field)) return &value;
    }
    return nullptr;
  }

  static const Json& Field(const Json& components, const SavedRule& rule) {
    return components.at(rule.component).at(rule.field);
  }

  template <class... Args>
  [[noreturn]] void Refuse(fmt::format_string<Args...> what, Args&&... args) const {
    throw SpoiltSave(fmt::format("The save is spoilt: {}: {}", key, fmt::format(what, std::forward<Args>(args)...)));
  }

  std::string_view key;
  ContextCore& context;
  std::span<const SavedSingle> singles;
  std::map<std::string, std::string> firstPlaces;
  std::vector<std::string> droppedSingles;
};

// "shopData.shopProducts" in the record's JSON; null where a step is missing.
const Json& MemberAt(const Json& record, std::string_view path) {
  static const Json kNothing;
  const Json* value = &record;
  for (const auto step : std::views::split(path, '.')) {
    const std::string name(step.begin(), step.end());
    if (!value->is_object() || !value->contains(name)) return kNothing;
    value = &value->at(name);
  }
  return *value;
}

}  // namespace

void CheckMetaSave(const MetaSaveData& record) {
  Json json;
  record.WriteJson(json);
  RecordCheck check(MetaSaveData::kKey, Contexts::sharedInstance().meta, MetaSavedSingles());
  for (const SavedList& list : MetaSavedLists()) check.CheckList(list, MemberAt(json, list.member));
  check.CheckAmounts("bag", MemberAt(json, "bag"));
}

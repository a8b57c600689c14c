/*
 * Hands out training cards copy by copy and finds the hero's weakest stat. A copy goes to a locked
 * card before anything else, so a new card entity is made only when no card is locked and a slot
 * is free. A slot holds its card by unique id, and the new card is put in its slot in the same
 * call that creates it. Copies are counted against the number in the card's config, and reaching
 * it unlocks the card.
 */
#include "meta/training/training_extensions.h"

#include <vector>

#include "base/reflect.h"
#include "core/config/config_manager.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/console_declarations.h"
#include "framework/utils/dbg.h"
#include "framework/utils/random_utils.h"

namespace TrainingExtensions {

namespace {

constexpr int kFilledSlots = 4;

auto FreeSlots(MetaContext& meta) {
  MetaEntities slots = meta.GetEntities(MetaMatcher::TrainingSlot);
  slots.KeepIf([](const MetaEntity& slot) { return !slot.hasTrainingSlotCard(); });
  return slots;
}

MetaEntityPtr FirstLockedCard(MetaContext& meta) {
  const MetaEntities locked = meta.GetEntities(MetaMatcher::AllOf(MetaMatcher::TrainingCard, MetaMatcher::Locked));
  return locked.empty() ? nullptr : MetaEntityPtr(locked[0]);
}

// The config is found through the card, so a new card must have its config id before this is
// asked.
int RequiredCopies(const MetaEntity& card) {
  return ConfigManager::GetConfig(card)->trainingCardConfig().requiredPlayToUnlock;
}

// An entry of a dungeon's table is a card id or a rarity name.
std::string DrawCardId(MetaContext& meta, const ConfigEntities& cards) {
  std::vector<std::string> ids;
  for (const ConfigEntity& card : cards) ids.push_back(card.uniqueId().id);
  // Drawn up front as the fallback, for a dungeon without entries and for a rarity that no card
  // has. The list must not be empty, which the caller checks.
  const std::string id = RandomUtils::RandomElement(ids);

  const DungeonConfigComponent& dungeon = ConfigManager::GetConfig(meta.currentDungeon().id)->dungeonConfig();
  const std::vector<std::string>& entries = dungeon.trainingCardRewards;
  if (entries.empty()) return id;

  OrderedMap<std::string, float> weights;
  // An entry listed twice keeps its last weight: A, B, A with 1, 2, 5 gives A 5 and B 2. A weight
  // list shorter than the entries throws here.
  for (size_t i = 0; i < entries.size(); ++i) weights[entries[i]] = dungeon.trainingCardRewardWeights.at(i);
  const std::string entry = RandomUtils::GetWeightedRandom(weights);
  // A config id wins over a rarity name; only an entry without a config is read as a rarity.
  if (ConfigManager::HasConfig(entry)) return entry;

  std::vector<std::string> ofRarity;
  for (const ConfigEntity& card : cards) {
    if (card.hasItemRarityConfig() && EnumName(card.itemRarityConfig().value) == entry) {
      ofRarity.push_back(card.uniqueId().id);
    }
  }
  if (ofRarity.empty()) {
    Dbg::LogWarning("No training card is of the rarity {}; giving {} instead.", entry, id);
    return id;
  }
  return RandomUtils::RandomElement(ofRarity);
}

void Unlock(MetaEntity& card) {
  card.SetLocked(false);
  card.SetReadyToSelect(true);
  // While this mark stays on, the card's view still shows it as locked.
  card.SetRecentlyUnlocked(true);
}

}  // namespace

bool HasAvailableSlots(MetaContext& meta) { return !FreeSlots(meta).empty(); }

MetaEntityPtr GetAvailableSlot(MetaContext& meta) {
  const MetaEntities slots = FreeSlots(meta);
  Dbg::Log("Free training slots: {}", slots.size());
  return slots.empty() ? nullptr : MetaEntityPtr(slots[0]);
}

bool CanGiveTrainingCard(MetaContext& meta) { return HasAvailableSlots(meta) || FirstLockedCard(meta); }

MetaEntityPtr GetRewardTrainingCard(MetaContext& meta) {
  if (const MetaEntityPtr locked = FirstLockedCard(meta)) {
    GiveTrainingCard(*locked, 1);
    return locked;
  }
  const MetaEntityPtr slot = GetAvailableSlot(meta);
  if (!slot) return nullptr;
  const ConfigEntities cards = ConfigManager::GetConfig(ConfigMatcher::TrainingCardConfig);
  if (cards.empty()) return nullptr;

  const std::string id = DrawCardId(meta, cards);
  MetaEntity& card = meta.CreateEntity();
  // The first copy counts: a card that needs one unlocks below at once, and one that needs three
  // waits for two more.
  card.AddTrainingCard(1);
  card.SetLocked(true);
  // TrainingSystem only follows cards that have a timer, so it must be there before training
  // starts.
  card.AddTimer(0);
  ConfigManager::AddUniqueId(card);
  card.AddConfigId(id);
  slot->AddTrainingSlotCard(card.uniqueId().id);
  if (1 >= RequiredCopies(card)) Unlock(card);
  return card;
}

void GiveTrainingCard(MetaEntity& trainingCardEntity, int amount) {
  const int copies = trainingCardEntity.trainingCard().amount + amount;
  trainingCardEntity.ReplaceTrainingCard(copies);
  if (copies >= RequiredCopies(trainingCardEntity)) Unlock(trainingCardEntity);
}

void FillTrainingCards() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  for (int pass = 0; pass < kFilledSlots; ++pass) {
    // A locked card uses up a pass without filling a slot. With one locked card and two free
    // slots, the first pass completes the card, the next two fill the slots and the fourth does
    // nothing.
    if (!HasAvailableSlots(meta) || !CanGiveTrainingCard(meta)) continue;
    const MetaEntityPtr card = GetRewardTrainingCard(meta);
    if (!card) continue;
    card->ReplaceTrainingCard(RequiredCopies(*card));
    card->SetLocked(false);
    card->SetReadyToSelect(true);
    // Clears the mark that unlocking may have set, so the card shows as ready straight away.
    card->SetRecentlyUnlocked(false);
  }
}

std::string GetMinimumValueStat(const std::string& givenStat) {
  std::string weakest;
  double lowest = std::numeric_limits<int>::max();
  for (const ConfigEntity& stat : ConfigManager::GetConfig(ConfigMatcher::Stat)) {
    const std::string& id = stat.uniqueId().id;
    if (id == givenStat) continue;

    // The value is looked up by the stat's type, but the result is the config's id.
    const std::string& attribute = stat.hasStatConfig() ? stat.statConfig().type : id;
    const double value = UnitStatExtensions::GetStatFinalValue(
        Contexts::sharedInstance().meta.heroStatsEntity()->unitStats(), attribute);
    // Strictly less, so values 5, 3, 3 give the second stat.
    if (value < lowest) {
      weakest = id;
      lowest = value;
    }
  }
  return weakest;
}

ConsoleTypeDeclarations ConsoleDeclarations() {
  return {.name = "TrainingExtensions",
          .operations = {
              ConsoleOperation::Of("FillTrainingCards", &FillTrainingCards).Command("fill_ready_training_cards")}};
}

}  // namespace TrainingExtensions

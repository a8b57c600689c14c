/*
 * Computes the values behind the plain records: stat digests, buffed stats, clamped ranges and
 * points, and the text of a few components. UpdateFinal folds the buffs of a stat into a sum and a
 * product for each target, and GetFinalValue reads only those, so its answer is as fresh as the
 * last UpdateFinal.
 */
#include <fmt/format.h>

#include "base/hashes.h"
#include "base/math.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/records/geometry.h"
#include "ecs/records/rewards.h"
#include "ecs/records/unit_stats.h"
#include "host/random.h"

namespace {

const std::string kDefaultTarget = "Default";

// Packs the first four bytes of the MD5, lowest first. The last one is widened to unsigned before
// its shift, since a byte of 0x80 or more would not fit an int there; such a digest comes out
// negative.
int DigestOf(const std::string& id) {
  const auto bytes = Md5(id);
  return static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

float MinMax::Clamp(float value) const { return ::Clamp(value, min, max); }

float MinMax::GetRandom() const { return Random::Range(min, max); }

// Works on each axis by itself, and a point inside comes back unchanged. With center 0 and extents
// 1, (3, 0.5, -2) gives (1, 0.5, -1).
Vector3 Bounds::ClosestPoint(Vector3 point) const { return glm::min(glm::max(point, Min()), Max()); }

// `id` is declared before `digest`, so it is filled first; the digest must read the member, as the
// parameter has been moved from.
StatAttribute::StatAttribute(std::string statId) : id(std::move(statId)), digest(DigestOf(id)) {}

namespace StatTypes {
const StatAttribute CAPACITY = "CAPACITY";
const StatAttribute HEALTH = "HEALTH";
const StatAttribute HEAL = "HEAL";
const StatAttribute MINING_DURATION = "MINING_DURATION";
const StatAttribute MINING_SPEED = "MINING_SPEED";
const StatAttribute DAMAGE = "DAMAGE";
const StatAttribute ATTACK_TIME = "ATTACK_TIME";
const StatAttribute ATTACK_SPEED = "ATTACK_SPEED";
const StatAttribute FIRE_RATE = "FIRE_RATE";
const StatAttribute ATTACK_RANGE = "ATTACK_RANGE";
const StatAttribute CRIT_CHANCE = "CRITICAL_CHANCE";
const StatAttribute CRIT_DAMAGE = "CRITICAL_DAMAGE";
const StatAttribute MAGAZINE_CAPACITY = "MAGAZINE_CAPACITY";
const StatAttribute RELOAD_SPEED = "RELOAD_SPEED";
const StatAttribute RELOAD_DURATION = "RELOAD_DURATION";
const StatAttribute MOVEMENT_SPEED = "MOVEMENT_SPEED";
}  // namespace StatTypes

void UnitStatData::UpdateFinal() {
  finalAddByTargetType.clear();
  finalMulByTargetType.clear();
  for (const auto& [source, buff] : buffs) {
    const std::string& target = buff.target.empty() ? kDefaultTarget : buff.target;
    if (buff.type == StatModifierType::MUL) {
      // A product has to start at 1, while a sum can start at the 0 of a new entry. Factors 1.5
      // and 2 for one target give 3.
      finalMulByTargetType.try_emplace(target, 1).first.value() *= buff.value;
    } else {
      finalAddByTargetType[target] += buff.value;
    }
  }
}

// With base 10, an untargeted +5 and a target's +3 and x2, the result is 15 without that target
// and 2 * (5 + 3 + 10) = 36 with it. A target listed twice counts twice.
double UnitStatData::GetFinalValue(const std::vector<std::string>& targets, std::optional<double> overrideBase) const {
  double add = 0;
  double mul = 1;
  const auto include = [&](const std::string& target) {
    if (const double* amount = FindValue(finalAddByTargetType, target)) add += *amount;
    if (const double* factor = FindValue(finalMulByTargetType, target)) mul *= *factor;
  };
  include(kDefaultTarget);
  for (const std::string& target : targets) include(target);
  return mul * (add + overrideBase.value_or(baseValue));
}

std::vector<std::shared_ptr<RewardData>> RewardsData::GetRewardsList() const {
  std::vector<std::shared_ptr<RewardData>> rewards;
  for (const auto& [id, reward] : allRewards) rewards.push_back(reward);
  return rewards;
}

std::string ConfigIdComponent::ToString() const { return "ConfigId=" + id; }

std::string UniqueIdComponent::ToString() const { return "UniqueId=" + id; }

std::string TagComponent::ToString() const { return "Tags=" + tags; }

std::string GridElementPositionComponent::ToString() const {
  return fmt::format("GridElementPosition=({}, {}, {})", position.x, position.y, position.z);
}

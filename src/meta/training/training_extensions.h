// Helpers of the training cards and of the stat tokens that they can give.
#pragma once

#include <string>

namespace TrainingExtensions {

// The id of the stat, other than the given one, in which the hero is weakest: the first of equals, and
// empty when there is no other.
std::string GetMinimumValueStat(const std::string& givenStat);

}  // namespace TrainingExtensions

// Where calls to outside services end on the desktop: one JSON line a call, in outbox/<vendor>.jsonl
// under the data folder. Nothing is sent anywhere, and nothing here throws.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/collections.h"
#include "base/reflect.h"

namespace Outbox {

// A file that would outgrow this loses its older half.
inline constexpr size_t kLargestFile = 1 << 20;

std::filesystem::path FileOf(const std::string& vendor);

// The line holds "time", "call" and then the arguments.
void Append(const std::string& vendor, const std::string& call, const OrderedMap<std::string, Value>& arguments = {});

// For the deletion of the player's data: removes the files, and drops whatever is appended later.
void DeleteAllAndClose();

}  // namespace Outbox

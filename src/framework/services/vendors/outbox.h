// Where calls to outside services end on the desktop: one JSON line a call, in outbox/<vendor>.jsonl
// under the data folder. Nothing is sent anywhere, and nothing here throws.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/collections.h"
#include "base/reflect.h"

namespace Outbox {

// A file that would outgrow this loses its older half.
inline constexpr size_t kLargestFile = 1 << 20;

// The only files the outbox writes, and so the only ones that deleting the player's data removes from
// a folder that other programs may have put files into too. A line for another vendor is dropped.
inline constexpr std::array<std::string_view, 10> kVendors = {"appsflyer", "bytebrew",     "facebook",     "engine",
                                                              "firebase",  "crashlytics",  "remoteconfig", "review",
                                                              "share",     "notifications"};

std::filesystem::path FileOf(const std::string& vendor);

// The line holds "time", "call" and then the arguments.
void Append(const std::string& vendor, const std::string& call, const OrderedMap<std::string, Value>& arguments = {});

// For the deletion of the player's data: removes the vendors' files, and the folder when nothing else is
// left in it, and drops whatever is appended later.
void DeleteAllAndClose();

}  // namespace Outbox

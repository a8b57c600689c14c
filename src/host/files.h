// Whole small files, read and written in one go.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Files {

// Absent when the file cannot be opened.
std::optional<std::string> Read(const std::filesystem::path& file);

// What stands at the path when it is something else than a file, as a player would name it, such as
// "a folder" or "a symbolic link to nothing"; absent for a file, or when nothing is there. Links are
// followed when the link itself is not asked about.
std::optional<std::string> WhatIsNotAFile(const std::filesystem::path& path, bool followLinks = true);

// Whatever happens, the file holds either its old bytes or the new ones. Throws std::system_error.
void WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
// Where WriteAtomically puts the new bytes before they take the file's place; a crash can leave it behind.
std::filesystem::path DraftOf(const std::filesystem::path& file);

}  // namespace Files

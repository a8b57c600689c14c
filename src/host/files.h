// Whole small files, read and written in one go.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Files {

// Absent when the file cannot be opened.
std::optional<std::string> Read(const std::filesystem::path& file);

// Whatever happens, the file holds either its old bytes or the new ones. Throws std::system_error.
void WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
// Where WriteAtomically puts the new bytes before they take the file's place; a crash can leave it behind.
std::filesystem::path DraftOf(const std::filesystem::path& file);

}  // namespace Files

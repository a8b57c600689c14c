/*
 * Turns asset paths into files by trying the configured asset folders in order, so a name in an
 * earlier folder hides the same name in a later one. Find is the lookup that LoadText, Read and
 * TextRequest rest on, while List walks the folders itself and merges what they hold. A missing
 * asset comes back as an empty result or false, but a file that is found and then cannot be read
 * throws. TextRequest fixes the file and its size once, and IsDone then moves the load on.
 */
#include "host/assets.h"

#include <fmt/format.h>

#include <fstream>
#include <set>

#include "base/collections.h"
#include "base/text.h"
#include "host/files.h"
#include "host/host.h"

namespace fs = std::filesystem;

bool Assets::StaysInside(std::string_view path) {
  // Only a whole ".." piece is refused: "a/../b" fails, while "a..b" passes.
  return !path.starts_with('/') && !Contains(path, '\0') && !Contains(Text::Split(path, '/'), "..");
}

namespace {

std::string ReadSlice(const fs::path& file, size_t offset, size_t size) {
  std::ifstream stream(file, std::ios::binary);
  std::string slice(size, '\0');
  stream.seekg(static_cast<std::streamoff>(offset));
  // A read that comes up short also fails here, so a file that shrank after it was measured throws
  // rather than yielding zero bytes at its end.
  if (!stream.read(slice.data(), static_cast<std::streamsize>(size))) {
    throw std::runtime_error(fmt::format("Cannot read {}", file.string()));
  }
  return slice;
}

}  // namespace

std::optional<fs::path> Assets::Find(std::string_view path, std::string_view extension) {
  if (path.empty() || !StaysInside(path)) return std::nullopt;
  for (const fs::path& folder : Host::Current().Options().assetFolders) {
    const fs::path file = folder / fmt::format("{}{}", path, extension);
    if (std::error_code error; fs::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

std::vector<std::string> Assets::List(std::string_view folder, std::string_view extension) {
  if (!StaysInside(folder)) return {};
  // The set sorts the paths and folds an asset that several folders hold into one entry.
  std::set<std::string> paths;
  for (const fs::path& root : Host::Current().Options().assetFolders) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder, error)) {
      if (entry.path().extension() != extension) continue;
      paths.insert(entry.path().lexically_relative(root).replace_extension().generic_string());
    }
  }
  return {paths.begin(), paths.end()};
}

std::optional<std::string> Assets::LoadText(std::string_view path, std::string_view extension) {
  const std::optional<fs::path> file = Find(path, extension);
  if (!file) return std::nullopt;
  return ReadSlice(*file, 0, fs::file_size(*file));
}

bool Assets::Read(std::string_view path, const Type& type, void* value) {
  // Anything else at the name would be taken for a missing asset, and its defaults used without a
  // word. A named pipe is not opened, so that it cannot hold up the start.
  if (StaysInside(path)) {
    for (const fs::path& folder : Host::Current().Options().assetFolders) {
      const fs::path file = folder / fmt::format("{}.json", path);
      if (const std::optional<std::string> kind = Files::WhatIsNotAFile(file)) {
        throw std::runtime_error(fmt::format("Cannot read {}: it is {}, not a file", file.string(), *kind));
      }
      // Find settles on the first folder with a regular file, so what stands at the name in later
      // folders does not matter.
      if (std::error_code error; fs::exists(file, error)) break;
    }
  }
  const std::optional<std::string> text = LoadText(path);
  if (!text) return false;
  try {
    ReadJsonText(*text, type, value, /*isStrict=*/true);
  } catch (const std::exception& error) {
    throw JsonError(fmt::format("{}.json: {}", path, error.what()));
  }
  return true;
}

Assets::TextRequest::TextRequest(std::string_view path) {
  const std::optional<fs::path> found = Find(path, ".json");
  if (!found) return;
  file = *found;
  fileSize = fs::file_size(file);
  // An empty text marks an asset that was found; an absent one marks a missing asset, for which
  // IsDone is true at once.
  text.emplace();
}

bool Assets::TextRequest::IsDone() {
  constexpr size_t kSliceSize = 256 * 1024;
  if (!text) return true;
  // A file of 600 KiB takes three calls, of 256, 256 and 88 KiB, and the third already returns
  // true.
  if (text->size() < fileSize) *text += ReadSlice(file, text->size(), std::min(kSliceSize, fileSize - text->size()));
  return text->size() == fileSize;
}

float Assets::TextRequest::Progress() const {
  return text && fileSize > 0 ? static_cast<float>(text->size()) / static_cast<float>(fileSize) : 1.0f;
}

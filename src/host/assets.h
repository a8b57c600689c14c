// Finds what ships with the game by asset path: folders and a name with no extension, such as
// "Data/Index". A path cannot leave the asset folders.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace Assets {

// Whether an asset path names something inside the asset folders, not beside or above them.
bool StaysInside(std::string_view path);

std::optional<std::filesystem::path> Find(std::string_view path, std::string_view extension);
// The asset paths at any depth below a folder, sorted.
std::vector<std::string> List(std::string_view folder, std::string_view extension);
std::optional<std::string> LoadText(std::string_view path, std::string_view extension = ".json");

// Fills a described value from a JSON asset; false when there is none. An unknown member is an error
// that names the asset.
bool Read(std::string_view path, const Type& type, void* value);

// A new record from a JSON asset, or null.
template <class T>
std::shared_ptr<T> Load(std::string_view path) {
  auto value = std::make_shared<T>();
  return Read(path, TypeOf<T>(), value.get()) ? value : nullptr;
}

// Reads a text asset a slice at a time, so that a large one does not hold up the frame.
class TextRequest {
 public:
  explicit TextRequest(std::string_view path);

  // Reads the next slice, and tells whether the load has ended. Ask once a frame.
  bool IsDone();
  float Progress() const;
  // Absent when there is no such asset.
  const std::optional<std::string>& Text() const { return text; }

 private:
  std::filesystem::path file;
  size_t fileSize = 0;
  std::optional<std::string> text;
};

}  // namespace Assets

/*
 * Reads and replaces whole files, and names in a reader's words what stands at a path in a file's
 * place. The functions keep no state between calls. A write goes through a draft beside the
 * target, which takes the target's name only once its bytes have been flushed.
 */
#include "host/files.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

std::optional<std::string> Files::WhatIsNotAFile(const std::filesystem::path& path, bool followLinks) {
  using std::filesystem::file_type;
  std::error_code error;
  const file_type type = std::filesystem::symlink_status(path, error).type();
  if (type == file_type::symlink && followLinks) {
    const file_type target = std::filesystem::status(path, error).type();
    if (target == file_type::not_found) return "a symbolic link to nothing";
    // The resolved path is asked about without following links, so this recurses once at most: a
    // link to a folder yields "a folder".
    if (target != file_type::unknown) return WhatIsNotAFile(std::filesystem::canonical(path, error), false);
  }
  switch (type) {
    case file_type::regular:
    case file_type::not_found:
    case file_type::none:
    // A path that is missing or cannot be examined raises no objection here.
    case file_type::unknown: return std::nullopt;
    case file_type::directory: return "a folder";
    case file_type::fifo: return "a named pipe";
    case file_type::socket: return "a socket";
    case file_type::symlink: return "a symbolic link";
    case file_type::block:
    case file_type::character: return "a device";
  }
  return "not a file";
}

std::optional<std::string> Files::Read(const std::filesystem::path& file) {
  const std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  // An empty file gives an empty string, not an absent one.
  return std::move(bytes).str();
}

void Files::WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::string draft = DraftOf(file).string();
  const auto close = [](FILE* opened) { std::fclose(opened); };
  const std::unique_ptr<FILE, decltype(close)> stream(std::fopen(draft.c_str(), "wb"), close);

  // The rename must come after both flushes: fflush empties the stream's buffer and fsync waits
  // for the disk, so the name never moves to a half-written draft.
  const bool isWritten = stream && std::fwrite(bytes.data(), 1, bytes.size(), stream.get()) == bytes.size() &&
                         std::fflush(stream.get()) == 0 && fsync(fileno(stream.get())) == 0;
  if (isWritten && std::rename(draft.c_str(), file.c_str()) == 0) return;

  // Built before the draft is removed, as that call can change errno.
  const std::system_error error(errno, std::generic_category(), "Cannot write " + file.string());
  std::remove(draft.c_str());
  throw error;
}

std::filesystem::path Files::DraftOf(const std::filesystem::path& file) { return file.string() + ".new"; }

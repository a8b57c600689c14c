/*
 * Writes one JSON line a call to the vendor's file and keeps that file bounded. Append builds the
 * line, trims the file if the line would not fit, then writes and flushes. Append and
 * DeleteAllAndClose share one OutboxState, and nothing here reopens it once it is closed, so
 * deleted files do not come back.
 */
#include "framework/services/vendors/outbox.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

#include "base/json.h"
#include "base/process_state.h"
#include "host/files.h"
#include "host/host.h"
#include "host/log.h"
#include "host/time.h"

namespace {

constexpr size_t kLongestLine = Outbox::kLargestFile / 4;

struct OutboxState {
  bool isClosed = false;
  bool hasWarned = false;
};

std::filesystem::path Folder() { return Application::PersistentDataPath() / "outbox"; }

std::string Line(const std::string& call, const OrderedMap<std::string, Value>& arguments) {
  OrderedMap<std::string, Value> members{{"time", Time::UtcNow()}, {"call", call}};
  members.insert(arguments.begin(), arguments.end());
  const std::string line = ToJson(members) + '\n';
  // A line that is too long is replaced, not cut, so that it stays valid JSON; omittedBytes gives
  // the size of what was dropped.
  return line.size() <= kLongestLine ? line : Line(call, {{"omittedBytes", static_cast<int64_t>(line.size())}});
}

void MakeRoom(const std::filesystem::path& file, size_t wanted) {
  std::error_code isMissing;
  const uintmax_t size = std::filesystem::file_size(file, isMissing);
  if (isMissing || size + wanted <= Outbox::kLargestFile) return;

  const std::string lines = Files::Read(file).value_or("");
  // The search starts half a file before the end and runs to the next line break, so the kept part
  // begins with a whole line: in 1048000 bytes it starts at 523712.
  const size_t lastDropped = lines.find('\n', lines.size() - std::min(lines.size(), Outbox::kLargestFile / 2));
  Files::WriteAtomically(file, lastDropped == lines.npos ? "" : std::string_view(lines).substr(lastDropped + 1));
}

}  // namespace

std::filesystem::path Outbox::FileOf(const std::string& vendor) { return Folder() / (vendor + ".jsonl"); }

void Outbox::Append(const std::string& vendor, const std::string& call,
                    const OrderedMap<std::string, Value>& arguments) {
  OutboxState& state = ProcessState<OutboxState>();
  if (state.isClosed) return;
  try {
    if (!Contains(Outbox::kVendors, vendor)) throw std::logic_error("There is no outbox file for " + vendor);
    const std::string line = Line(call, arguments);
    const std::filesystem::path file = FileOf(vendor);
    // Its own folder only: a data folder that was deleted in play is not made again for it.
    std::filesystem::create_directory(Folder());
    MakeRoom(file, line.size());
    std::ofstream stream(file, std::ios::app | std::ios::binary);
    // Without the flush a failed write could surface only in the stream's destructor, where it
    // would go unnoticed.
    if (!(stream << line << std::flush)) throw std::runtime_error("Cannot write " + file.string());
  } catch (const std::exception& error) {
    if (!std::exchange(state.hasWarned, true)) Log::Warning(std::string("The outbox is losing lines: ") + error.what());
  }
}

void Outbox::DeleteAllAndClose() {
  ProcessState<OutboxState>().isClosed = true;
  for (const std::string_view vendor : kVendors) {
    const std::filesystem::path file = FileOf(std::string(vendor));
    // A copy that was being written when the game last ended may lie beside a file.
    for (const std::filesystem::path& written : {file, Files::DraftOf(file)}) {
      // With an error code a failure does not throw, so the remaining files are still tried. A
      // missing file is no error.
      std::error_code error;
      std::filesystem::remove(written, error);
      if (error) Log::Error(fmt::format("The outbox file {} cannot be deleted: {}", written.string(), error.message()));
    }
  }
  // Only an empty folder goes: whatever else lies in it is not the game's.
  rmdir(Folder().c_str());
}

// A part of a diagnostic snapshot, and a place a finished snapshot file can go. The snapshot tool
// (devtools/) collects the parts that the application registers; a part may belong to any layer.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The bytes of a part, now or later. A part that fails holds the error instead.
class SnapshotResult {
 public:
  static std::shared_ptr<SnapshotResult> Pending() { return std::make_shared<SnapshotResult>(); }
  static std::shared_ptr<SnapshotResult> Ready(std::string bytes) {
    auto result = Pending();
    result->Complete(std::move(bytes));
    return result;
  }

  void Complete(std::string newBytes) { bytes = std::move(newBytes); }
  void Fail(std::exception_ptr newError) { error = std::move(newError); }
  bool IsDone() const { return bytes.has_value() || error != nullptr; }
  // Throws the part's error.
  const std::string& Bytes() const {
    if (error) std::rethrow_exception(error);
    return bytes.value();
  }

 private:
  std::optional<std::string> bytes;
  std::exception_ptr error;
};

class ISnapshot {
 public:
  virtual ~ISnapshot() = default;
  // Its name inside the snapshot, unique among the parts.
  virtual std::string FileName() const = 0;
  virtual std::shared_ptr<SnapshotResult> Take() = 0;
};

class ISnapshotWriter {
 public:
  virtual ~ISnapshotWriter() = default;
  // Its button label, and its key.
  virtual std::string Name() const = 0;
  virtual void Write(const std::filesystem::path& filePath) = 0;
};

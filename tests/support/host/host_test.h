// The fixture for whatever needs a running host: a virtual clock, fixed entropy, a temporary data
// folder and a record of the log. An exception in the log fails the test unless it is taken.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/log.h"

class SceneObject;

// A new empty folder, removed with all it holds.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& Path() const { return path; }
  // Makes the folders on the way.
  void Write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  std::filesystem::path path;
};

// While it lives, the calling thread is held to the permission bits of files and folders as a
// player's game is, also when the tests run as root, whose override would let every write through.
class HeldToPermissions {
 public:
  HeldToPermissions();
  HeldToPermissions(const HeldToPermissions&) = delete;
  ~HeldToPermissions();

 private:
  // The overrides that the thread had, and gets back.
  uint32_t overrides = 0;
};

class HostTest : public testing::Test {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60;

  HostTest();
  ~HostTest() override;

  // Ends the host in order, and starts a new one on the same folders where the calendar left off.
  void StopHost();
  void StartHost();
  void RestartHost(double secondsAway = 0);

  void RunFrames(int count = 1);
  void RunSeconds(double seconds);
  void RunSteps(int count = 1);
  // False when the time runs out first.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10);

  // Lays a file over the shipped assets, by its name with the extension.
  void WriteAsset(const std::filesystem::path& file, std::string_view text) const { overlay.Write(file, text); }
  // Instantiates a template given as JSON text.
  SceneObject& Spawn(std::string_view json, SceneObject* parent = nullptr);

  bool WasLogged(std::string_view piece) const;
  // Removes the lines of one type from the record, and returns their texts.
  std::vector<std::string> TakeLog(LogType type);

  TemporaryFolder dataFolder;
  TemporaryFolder overlay;
  HostOptions options;
  std::vector<LogMessage> log;
  std::unique_ptr<Host> host;

 private:
  int startCount = 0;
};

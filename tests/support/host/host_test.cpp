#include "support/host/host_test.h"

#include <cstdlib>
#include <fstream>

#include "base/text.h"
#include "host/random.h"
#include "host/scene/object_template.h"
#include "host/time.h"

TemporaryFolder::TemporaryFolder() {
  std::string name = std::filesystem::temp_directory_path() / "deephaul-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("Cannot make a temporary folder");
  path = name;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

void TemporaryFolder::Write(const std::filesystem::path& relative, std::string_view text) const {
  std::filesystem::create_directories((path / relative).parent_path());
  std::ofstream(path / relative, std::ios::binary) << text;
}

HostTest::HostTest() {
  Log::SetEchoInfo(false);
  options.dataFolder = dataFolder.Path();
  options.assetFolders = {overlay.Path(), Application::ProgramFolder() / "assets"};
  options.virtualStart = DateTime::Utc(2025, 3, 10, 12);
  StartHost();
}

HostTest::~HostTest() {
  StopHost();
  EXPECT_THAT(TakeLog(LogType::Exception), testing::IsEmpty());
}

void HostTest::StartHost() {
  Entropy::Fix(++startCount);
  host = std::make_unique<Host>(options);
  Log::OnMessage().Add([this](const LogMessage& message) { log.push_back(message); });
}

void HostTest::StopHost() {
  if (!host) return;
  options.virtualStart = Time::UtcNow();
  host.reset();
  Entropy::Release();
}

void HostTest::RestartHost(double secondsAway) {
  StopHost();
  options.virtualStart = options.virtualStart->AddSeconds(secondsAway);
  StartHost();
}

void HostTest::RunFrames(int count) {
  for (int i = 0; i < count; ++i) host->Frame(kFrameSeconds);
}

void HostTest::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

void HostTest::RunSteps(int count) {
  const int64_t target = Time::StepCount() + count;
  ASSERT_TRUE(RunUntil([target] { return Time::StepCount() >= target; }, count)) << "Time stands still";
}

bool HostTest::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  for (double waited = 0; !condition(); waited += kFrameSeconds) {
    if (waited >= maxSeconds) return false;
    RunFrames();
  }
  return true;
}

SceneObject& HostTest::Spawn(std::string_view json, SceneObject* parent) {
  return ObjectTemplate::Define("Spawned", json).Instantiate(parent);
}

bool HostTest::WasLogged(std::string_view piece) const {
  return std::ranges::any_of(log, [piece](const LogMessage& message) { return Text::Contains(message.text, piece); });
}

std::vector<std::string> HostTest::TakeLog(LogType type) {
  std::vector<std::string> texts;
  std::erase_if(log, [&](const LogMessage& message) {
    if (message.type == type) texts.push_back(message.text);
    return message.type == type;
  });
  return texts;
}

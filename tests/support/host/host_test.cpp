/*
 * Runs a host under a test, frame by frame on a virtual clock, and keeps what it logs. Stopping
 * writes the calendar back into the options that the constructor filled, so the next start resumes
 * from there on the same folders. Waiting for seconds, steps or a condition comes down to
 * RunFrames, a sixtieth of a second at a time.
 */
#include "support/host/host_test.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "base/text.h"
#include "host/random.h"
#include "host/scene/object_template.h"
#include "host/time.h"

TemporaryFolder::TemporaryFolder() {
  std::string name = std::filesystem::temp_directory_path() / "deephaul-XXXXXX";
  // mkdtemp replaces the six X's in place, so afterwards `name` holds the real path.
  if (!mkdtemp(name.data())) throw std::runtime_error("Cannot make a temporary folder");
  path = name;
}

TemporaryFolder::~TemporaryFolder() {
  // With an error code the removal does not throw for a file it cannot delete, which in a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

void TemporaryFolder::Write(const std::filesystem::path& relative, std::string_view text) const {
  std::filesystem::create_directories((path / relative).parent_path());
  std::ofstream(path / relative, std::ios::binary) << text;
}

namespace {

// The capabilities that let a process past the permission bits, by their bits in the first word.
constexpr uint32_t kPermissionOverrides = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER);

using Capabilities = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;

// The system calls work on the calling thread alone, which is what a guard for one thread needs.
std::optional<Capabilities> ThreadCapabilities() {
  __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
  Capabilities data{};
  if (syscall(SYS_capget, &header, data.data()) != 0) return std::nullopt;
  return data;
}

bool SetThreadCapabilities(Capabilities data) {
  __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
  return syscall(SYS_capset, &header, data.data()) == 0;
}

}  // namespace

HeldToPermissions::HeldToPermissions() {
  const std::optional<Capabilities> now = ThreadCapabilities();
  if (!now || ((*now)[0].effective & kPermissionOverrides) == 0) return;
  Capabilities held = *now;
  // Lowers the effective set alone. The permitted set keeps the bits, and that is what lets the
  // destructor raise them again.
  held[0].effective &= ~kPermissionOverrides;
  if (!SetThreadCapabilities(held)) throw std::runtime_error("Cannot give up the permission overrides");
  overrides = (*now)[0].effective & kPermissionOverrides;
}

HeldToPermissions::~HeldToPermissions() {
  if (overrides == 0) return;
  // Reads the set afresh, so that changes to other capabilities made in the meantime survive.
  std::optional<Capabilities> now = ThreadCapabilities();
  if (!now) return;
  (*now)[0].effective |= overrides;
  SetThreadCapabilities(*now);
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
  // The first host draws with seed 1, the next with 2: a restart does not repeat the draws of the
  // first start, yet each run of the test gets the same ones.
  Entropy::Fix(++startCount);
  host = std::make_unique<Host>(options);
  Log::OnMessage().Add([this](const LogMessage& message) { log.push_back(message); });
}

void HostTest::StopHost() {
  if (!host) return;
  // Taken before the host goes, so that the next one starts at the moment this one reached.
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

// Rounds to the nearest frame: 0.1 seconds are 6 frames, 0.02 are 1, and 0.005 are none.
void HostTest::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

void HostTest::RunSteps(int count) {
  const int64_t target = Time::StepCount() + count;
  // The count is also the limit in seconds: 2 steps get 2 seconds, which is about 120 frames.
  ASSERT_TRUE(RunUntil([target] { return Time::StepCount() >= target; }, count)) << "Time stands still";
}

bool HostTest::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  // The condition is checked before the first frame, so one that already holds costs no time, and
  // once more after the last frame before giving up.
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

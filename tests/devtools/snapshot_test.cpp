/*
 * Drives the snapshot tool in a game under test and reads back what it leaves on disk. Parts hand
 * over a shared result that may finish at once, later or with an error; the tool packs them into
 * one compressed JSON file, keeps its path in a preference and offers the file to the writers. The
 * helpers undo that packing so a test can look at one part's plain text. The last tests skip the
 * tool and the file and ask a single part for its text. Since the tool is one shared instance, the
 * fixture destroys it after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/start.h"
#include "base/hashes.h"
#include "base/json.h"
#include "core/save/contexts_snapshot.h"
#include "devtools/snapshot/zarn_snapshot.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/utils/compression.h"
#include "host/draw/picture_files.h"
#include "host/preferences.h"
#include "host/raster/texture.h"
#include "host/scene/component_registry.h"
#include "host/time.h"
#include "support/game/game_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The parts of a snapshot file, by name, in the file's order.
std::vector<std::pair<std::string, std::string>> Inflate(const std::filesystem::path& path) {
  // Two layers of compression come off here: the file as a whole is compressed JSON, and each
  // value in it is a part compressed by itself and then written as Base64.
  const Json file = ParseJson(Compression::Decompress(ReadFile(path)));
  std::vector<std::pair<std::string, std::string>> parts;
  for (const auto& [name, value] : file.items()) {
    const std::string encoded = value.get<std::string>();
    // Four Base64 characters carry three bytes, so this looks at how the compressed data opens. It
    // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(encoded.substr(0, 4), "H4sI") << name;
    parts.emplace_back(name, Compression::Decompress(FromBase64(encoded)));
  }
  return parts;
}

// A part whose result stays in the test's hands: Take gives out the same shared object that the
// test keeps, so the test can fail or complete it before or after the tool has asked for it.
class FixedPart : public ISnapshot {
 public:
  FixedPart(std::string name, std::shared_ptr<SnapshotResult> result)
      : name(std::move(name)), result(std::move(result)) {}
  std::string FileName() const override { return name; }
  std::shared_ptr<SnapshotResult> Take() override { return result; }

 private:
  std::string name;
  std::shared_ptr<SnapshotResult> result;
};

class RecordingWriter : public ISnapshotWriter {
 public:
  // Each instance answers the same name, so adding a second one is a clash.
  std::string Name() const override { return "Keep"; }
  void Write(const std::filesystem::path& filePath) override { written.push_back(filePath); }
  std::vector<std::filesystem::path> written;
};

class SnapshotTest : public GameTest {
 protected:
  // Runs before the base fixture is torn down, and keeps the parts and writers of one test from
  // reaching the next.
  ~SnapshotTest() override { ZarnSnapshot::Destroy(); }

  std::filesystem::path LastFile() const { return Preferences::GetString("last_snapshot_path"); }
  // A directory iterator promises no order, so comparing this list with ElementsAre is only
  // reliable while at most one file is expected.
  std::vector<std::filesystem::path> SnapshotFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Application::PersistentDataPath())) {
      if (entry.path().extension() == ".zarn") files.push_back(entry.path());
    }
    return files;
  }
};

TEST_F(SnapshotTest, AFileHoldsEveryPartInOrderAndAWriterReceivesIt) {
  Start();
  ZarnSnapshot& snapshot = ZarnSnapshot::Instance();
  // The order of these calls is the order of the parts in the file, which the indexes below rely
  // on.
  snapshot.AddSnapshot(std::make_shared<AppSnapshot>());
  snapshot.AddSnapshot(std::make_shared<LogSnapshot>());
  snapshot.AddSnapshot(std::make_shared<ScreenshotSnapshot>());
  auto writer = std::make_shared<RecordingWriter>();
  snapshot.AddWriter(writer);
  EXPECT_THROW(snapshot.AddWriter(std::make_shared<RecordingWriter>()), std::invalid_argument);
  snapshot.Initialize();

  Log::Warning("a warning for the log part");
  snapshot.Take();
  // No frame runs between Take and this line: when the parts are ready at once, the file is
  // written within the call.
  const std::filesystem::path file = LastFile();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(file.parent_path(), Application::PersistentDataPath());
  EXPECT_THAT(file.filename().string(), testing::MatchesRegex(R"(Snapshot[0-9]{18}\.zarn)"));

  const auto parts = Inflate(file);
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].first, "App.txt");
  EXPECT_EQ(parts[0].second, "Version: " + Application::Version());
  EXPECT_EQ(parts[1].first, "Logs.txt");
  EXPECT_THAT(parts[1].second, HasSubstr("] [Warning] a warning for the log part\n"));
  EXPECT_EQ(parts[2].first, "Screenshot.png");
  const std::shared_ptr<Texture> picture = DecodePicture(parts[2].second);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Height(), 1920);
  // A height of 1920 with a width of 1080, 2160 and so on passes, so several screens side by side
  // are allowed.
  EXPECT_EQ(picture->Width() % 1080, 0);

  ChooseSnapshotWriterWindow* window = snapshot.WriterWindow();
  ASSERT_TRUE(window && window->Object().IsActive());
  window->Object().FindDescendant("Writer")->FindComponent<SnapshotWriterButton>()->Clicked();
  EXPECT_THAT(writer->written, ElementsAre(file));
  EXPECT_FALSE(window->Object().IsActive());
}

TEST_F(SnapshotTest, OnlyTheLatestFileStaysAndAFailedWriteKeepsTheOldOne) {
  Start();
  ZarnSnapshot& snapshot = ZarnSnapshot::Instance();
  const std::filesystem::path first = snapshot.WriteToDisk("{}");
  // File names come from the clock. Without this second both writes could ask for the same name.
  RunSeconds(1);
  const std::filesystem::path second = snapshot.WriteToDisk(R"({"a":"b"})");
  EXPECT_NE(first, second);
  EXPECT_THAT(SnapshotFiles(), ElementsAre(second));
  EXPECT_EQ(LastFile(), second);

  // A folder in the way of the next file makes its write fail.
  RunSeconds(1);
  // Predicts the name of the next file from the ticks since 1601. This holds only if the game's
  // clock stands still between here and the write.
  const int64_t fileTime = Time::UtcNow().Ticks() - DateTime::Utc(1601, 1, 1).Ticks();
  const std::filesystem::path blocked = Application::PersistentDataPath() / fmt::format("Snapshot{}.zarn", fileTime);
  // The folder inside keeps the blocking one from being empty, so it cannot be removed or replaced
  // as an empty folder could.
  std::filesystem::create_directories(blocked / "inside");
  EXPECT_THROW(snapshot.WriteToDisk("{}"), std::exception);
  // The blocking folder ends in .zarn too and would be listed by SnapshotFiles if it were still
  // there.
  std::filesystem::remove_all(blocked);
  EXPECT_THAT(SnapshotFiles(), ElementsAre(second));
  EXPECT_EQ(LastFile(), second);
  EXPECT_EQ(Compression::Decompress(ReadFile(second)), R"({"a":"b"})");
}

// Goes back to the working folder it was made in.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
  ~WorkingFolder() { std::filesystem::current_path(original); }

 private:
  // Initialized before the constructor's body runs, so it holds the folder from before the change.
  std::filesystem::path original = std::filesystem::current_path();
};

TEST_F(SnapshotTest, TheLatestFileIsFoundAgainFromAnotherWorkingFolder) {
  // A data folder named relative to where the game was started.
  const std::filesystem::path folder = dataFolder.Path();
  std::filesystem::path first;
  {
    WorkingFolder startedIn(folder.parent_path());
    options.dataFolder = "." / folder.filename();
    RestartHost();
    first = ZarnSnapshot::Instance().WriteToDisk("{}");
    // Must be worked out while the working folder is still the one the game was started in, since
    // absolute() resolves against it.
    EXPECT_EQ(LastFile(), std::filesystem::absolute(first).lexically_normal());
    ZarnSnapshot::Destroy();
  }

  // The same data, started from another folder.
  WorkingFolder startedIn(folder);
  // The working folder is now the data folder itself, where the relative name used before would
  // lead to a different place. Deleting the first file therefore depends on its path having been
  // stored as absolute.
  options.dataFolder = folder;
  RestartHost(1);
  const std::filesystem::path second = ZarnSnapshot::Instance().WriteToDisk("{}");
  EXPECT_THAT(SnapshotFiles(), ElementsAre(second));
  EXPECT_EQ(LastFile(), second);
}

TEST_F(SnapshotTest, AFailingOrLatePartStillMakesAWholeFile) {
  Start();
  ZarnSnapshot& snapshot = ZarnSnapshot::Instance();
  snapshot.Initialize();
  auto failed = SnapshotResult::Pending();
  failed->Fail(std::make_exception_ptr(std::runtime_error("no camera")));
  auto late = SnapshotResult::Pending();
  snapshot.AddSnapshot(std::make_shared<FixedPart>("Broken.txt", failed));
  snapshot.AddSnapshot(std::make_shared<FixedPart>("Late.txt", late));

  snapshot.Take();
  EXPECT_THAT(TakeLog(LogType::Exception), ElementsAre(HasSubstr("no camera")));
  RunFrames(3);
  // The failed part is done, but the late one holds back the whole file, so no path has been
  // stored after three frames.
  EXPECT_FALSE(Preferences::HasKey("last_snapshot_path"));
  late->Complete("at last");
  RunFrames(2);

  const auto parts = Inflate(LastFile());
  ASSERT_EQ(parts.size(), 2u);
  // A failed part keeps its place in the file, with this sentence and the error as its text.
  EXPECT_THAT(parts[0].second, testing::StartsWith("Cannot take snapshot because of an error.\n"));
  EXPECT_THAT(parts[0].second, HasSubstr("no camera"));
  EXPECT_EQ(parts[1].second, "at last");
  // Every logged error offers a snapshot, the snapshot's own included.
  EXPECT_TRUE(snapshot.ErrorWindow()->Object().IsActive());
}

TEST_F(SnapshotTest, TheLogPartStopsTakingErrorsAfterThirty) {
  Start();
  LogSnapshot part;
  // Counting from 0, "error 29" is the thirtieth and last one kept; 30 to 39 are dropped and one
  // notice stands for all ten.
  for (int i = 0; i < 40; ++i) Log::Error(fmt::format("error {}", i));
  Log::Info("still here");
  TakeLog(LogType::Error);
  const std::string text = part.Take()->Bytes();
  EXPECT_THAT(text, HasSubstr("[Error] error 29\n"));
  EXPECT_THAT(text, testing::Not(HasSubstr("error 30")));
  EXPECT_THAT(text, HasSubstr("[Log] still here\n"));
  size_t notices = 0;
  // Searching on from at + 1 moves past the match just counted, or the loop would find it forever.
  for (size_t at = text.find("Too much errors"); at != std::string::npos; at = text.find("Too much errors", at + 1))
    ++notices;
  EXPECT_EQ(notices, 1u);
  // The notice stands where the limit was reached, and messages that are not errors are still
  // taken after it.
  EXPECT_LT(text.find("Too much errors"), text.find("still here"));
}

TEST_F(SnapshotTest, ThePreferencesPartListsTheKeysThatExist) {
  Preferences::SetString("b", "two");
  Preferences::SetInt("a", 1);
  PreferencesSnapshot part({"a", "missing", "b"});
  // Each entry is the key, a line break, the value and two line breaks, in the order of the
  // constructor's list rather than of setting. The integer under "a" comes out as an empty value,
  // and "missing" leaves no trace.
  EXPECT_EQ(part.Take()->Bytes(), "a\n\n\nb\ntwo\n\n");
}

TEST_F(SnapshotTest, TheContextsPartWritesEachContextAndEntityReferencesByIndex) {
  Start();
  std::string empty;
  // Position 2 is the input context. With no entities given, its block still has a heading, an
  // empty object and the closing rule.
  ContextsSnapshot::AddContext(empty, *Contexts::sharedInstance().allContexts()[2], {});
  EXPECT_EQ(empty, "Input Data: \n{}\n\n--------\n\n");

  const std::string text = ContextsSnapshot().Take()->Bytes();
  const std::vector<std::string> blocks = {"Game Data: \n", "Meta Data: \n", "Input Data: \n", "Quest Data: \n"};
  size_t last = 0;
  for (const std::string& block : blocks) {
    const size_t at = text.find(block);
    ASSERT_NE(at, std::string::npos) << block;
    EXPECT_GE(at, last) << block;
    last = at;
  }
  EXPECT_THAT(text, testing::Not(HasSubstr("Config Data")));
  // The heading "Meta Data: \n" is 12 characters long, so this is where the JSON begins; it ends
  // at the next line break, as the block's JSON is on one line.
  const size_t metaStart = text.find("Meta Data: \n") + 12;
  const Json meta = ParseJson(text.substr(metaStart, text.find('\n', metaStart) - metaStart));
  // Entities are keyed by their creation index written as text, and below that by component name.
  const std::string gold = std::to_string(Meta("gold").creationIndex());
  EXPECT_TRUE(meta.at(gold).contains("Currency"));
  EXPECT_EQ(meta.at(gold).at("UniqueId").at("id"), "gold");
}

}  // namespace

// The diagnostic snapshot: the version, the recent log, chosen preferences, a screenshot of every
// camera and the game's entities, packed into one compressed file under the data folder, then handed
// to a writer that the developer chooses. Once initialised, every logged error offers to take one.
//
// The file is gzip over compact JSON: one member a part, in registration order, named by the part's
// FileName, whose value is Base64 of the gzipped bytes of the part.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/collections.h"
#include "base/lifetime.h"
#include "framework/utils/snapshot.h"
#include "host/scene/scene_object.h"

struct LogMessage;
class Label;
class ListController;
struct ConsoleModule;

class AppSnapshot : public ISnapshot {
 public:
  std::string FileName() const override { return "App.txt"; }
  std::shared_ptr<SnapshotResult> Take() override;
};

// Every log line from its construction on; after 30 errors it keeps only the other lines.
class LogSnapshot : public ISnapshot, public Tracked {
 public:
  static constexpr int kMaxErrors = 30;

  LogSnapshot();
  ~LogSnapshot() override;
  std::string FileName() const override { return "Logs.txt"; }
  std::shared_ptr<SnapshotResult> Take() override { return SnapshotResult::Ready(text); }

 private:
  void OnMessage(const LogMessage& message);

  std::string text;
  int errors = 0;
};

// The text of the given preference keys that exist, in the order given.
class PreferencesSnapshot : public ISnapshot {
 public:
  explicit PreferencesSnapshot(std::vector<std::string> keys) : keys(std::move(keys)) {}
  std::string FileName() const override { return "Database.txt"; }
  std::shared_ptr<SnapshotResult> Take() override;

 private:
  std::vector<std::string> keys;
};

// What every camera sees at 1080x1920, side by side, as a PNG without alpha.
class ScreenshotSnapshot : public ISnapshot {
 public:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  std::string FileName() const override { return "Screenshot.png"; }
  std::shared_ptr<SnapshotResult> Take() override;
};

// A desktop has no share sheet: the nearest thing is to show the file in its folder.
class ShareSheetSnapshotWriter : public ISnapshotWriter {
 public:
  std::string Name() const override { return "Open Native Share Popup"; }
  void Write(const std::filesystem::path& filePath) override;
};

class SnapshotWriterButton : public SceneComponent {
 public:
  static void Describe(Description<SnapshotWriterButton>& d);

  void Set(const std::string& name, std::function<void(const std::string&)> clicked);
  void Clicked();

  Ref<Label> nameText;

 private:
  std::string writerName;
  std::function<void(const std::string&)> clicked;
};

class ChooseSnapshotWriterWindow : public SceneComponent {
 public:
  static void Describe(Description<ChooseSnapshotWriterWindow>& d);

  void Show(const std::vector<std::string>& writerNames, std::function<void(const std::string&)> onChosen);
  void Hide();

  Ref<ListController> listController;
};

class SnapshotErrorOccuredWindow : public SceneComponent {
 public:
  static void Describe(Description<SnapshotErrorOccuredWindow>& d);

  void Show();
  void Hide();
  // Its button.
  void Take();
};

class ZarnSnapshot : public Tracked {
 public:
  static constexpr std::string_view kLastSnapshotPathKey = "last_snapshot_path";

  static ZarnSnapshot& Instance();
  static bool Exists();
  static void Destroy();

  void Initialize();
  void AddSnapshot(std::shared_ptr<ISnapshot> part);
  // Throws for a name that is registered already.
  void AddWriter(std::shared_ptr<ISnapshotWriter> writer);

  // Runs at once up to the first part that is not ready, and goes on in a later frame when it is.
  void Take();
  // Writes the gzipped JSON and returns the new file's full path; only the latest file stays.
  std::filesystem::path WriteToDisk(const std::string& json);

  ChooseSnapshotWriterWindow* WriterWindow() const;
  SnapshotErrorOccuredWindow* ErrorWindow() const;

  static void TakeSnapshotCommand();
  static ConsoleModule Declarations();

  ~ZarnSnapshot() override;

 private:
  struct Taking;
  void Continue(std::shared_ptr<Taking> taking);
  void Finish(const Taking& taking);
  void OnMessage(const LogMessage& message);

  std::vector<std::shared_ptr<ISnapshot>> snapshots;
  OrderedMap<std::string, std::shared_ptr<ISnapshotWriter>> writers;
  Ref<SceneObject> canvas;
  Ref<ChooseSnapshotWriterWindow> chooseSnapshotWriterWindow;
  Ref<SnapshotErrorOccuredWindow> snapshotErrorOccuredWindow;
  bool isInitialized = false;
};

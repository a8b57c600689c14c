/*
 * Collects named parts into one compressed file and passes its path to a chosen writer. Take
 * copies the part list into a Taking, and Continue works through it, leaving when a part is
 * pending and resuming in the next frame. Finish encodes the results, WriteToDisk stores them and
 * replaces the previous file, and the chooser window returns the picked writer's name. Initialize
 * has to run before a take can reach that choice, since it creates the windows. Standard
 * exceptions during a take are logged instead of reaching the caller.
 */
#include "devtools/snapshot/zarn_snapshot.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/hashes.h"
#include "base/json.h"
#include "base/process_state.h"
#include "base/type.h"
#include "framework/utils/compression.h"
#include "framework/utils/console_declarations.h"
#include "framework/utils/list_controller.h"
#include "host/device.h"
#include "host/draw/camera.h"
#include "host/draw/picture_files.h"
#include "host/host.h"
#include "host/log.h"
#include "host/preferences.h"
#include "host/raster/texture.h"
#include "host/routine.h"
#include "host/scene/object_template.h"
#include "host/time.h"
#include "host/widgets/label.h"

namespace {

std::unique_ptr<ZarnSnapshot>& Singleton() { return ProcessState<std::unique_ptr<ZarnSnapshot>>(); }

std::string TypeNameOf(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Warning: return "Warning";
    case LogType::Info: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

// The count of 100-nanosecond intervals since 1601 began, in UTC.
int64_t FileTime(const DateTime& utc) { return utc.Ticks() - DateTime::Utc(1601, 1, 1).Ticks(); }

}  // namespace

std::shared_ptr<SnapshotResult> AppSnapshot::Take() {
  return SnapshotResult::Ready("Version: " + Application::Version());
}

LogSnapshot::LogSnapshot() { Log::OnMessage().Add(this, &LogSnapshot::OnMessage); }

LogSnapshot::~LogSnapshot() { Log::OnMessage().RemoveAll(this); }

// Errors and exceptions share one budget: numbers 1 to 29 are written as they are, the 30th is
// followed by the closing notice, and from the 31st on they are dropped. Warnings and plain lines
// don't count towards it.
void LogSnapshot::OnMessage(const LogMessage& message) {
  const bool isError = message.type == LogType::Error || message.type == LogType::Exception;
  if (isError) {
    if (errors >= kMaxErrors) return;
    ++errors;
  }
  const std::string now = Time::UtcNow().ToText();
  text += fmt::format("[{}] [{}] {}\n{}\n", now, TypeNameOf(message.type), message.text, message.stackTrace);
  if (isError && errors == kMaxErrors) text += fmt::format("[{}] Too much errors, stopping logging errors.\n", now);
}

std::shared_ptr<SnapshotResult> PreferencesSnapshot::Take() {
  std::string text;
  for (const std::string& key : keys) {
    if (!Preferences::HasKey(key)) continue;
    text += key + "\n" + Preferences::GetString(key) + "\n\n";
  }
  return SnapshotResult::Ready(std::move(text));
}

std::shared_ptr<SnapshotResult> ScreenshotSnapshot::Take() {
  std::vector<Camera*> cameras;
  for (Camera* camera : Camera::All()) {
    if (camera->Object().IsActive()) cameras.push_back(camera);
  }
  // Continue catches this throw, so the part then holds the error's text instead of a picture.
  if (cameras.empty()) throw std::runtime_error("No camera is active to take a picture with");
  // One column per active camera: three cameras give an image of 3240x1920, with the second pasted
  // at x = 1080 and the third at x = 2160.
  Texture image({kWidth * static_cast<int>(cameras.size()), kHeight}, Color::Black());
  for (size_t i = 0; i < cameras.size(); ++i) {
    const std::shared_ptr<Texture> seen = cameras[i]->Render({kWidth, kHeight});
    image.Paste(*seen, {static_cast<int>(i) * kWidth, 0});
  }
  return SnapshotResult::Ready(EncodePng(image, false));
}

void ShareSheetSnapshotWriter::Write(const std::filesystem::path& filePath) {
  const std::string subject = Application::ProductName() + "-Snapshot";
  Log::Info(fmt::format("{}: {} ({})", subject, filePath.string(), Time::UtcNow().Format("MM/dd/yyyy HH:mm:ss")));
  if (!Device::OpenUrl("file://" + filePath.parent_path().string()))
    throw std::runtime_error("Could not show the folder of " + filePath.string());
}

void SnapshotWriterButton::Describe(Description<SnapshotWriterButton>& d) {
  d.Base<SceneComponent>();
  d.Field("nameText", &SnapshotWriterButton::nameText);
  d.Handler("Clicked", &SnapshotWriterButton::Clicked);
}

// The name is kept beside the handler because Clicked passes it back, which lets one handler serve
// every button in the list.
void SnapshotWriterButton::Set(const std::string& name, std::function<void(const std::string&)> onClicked) {
  writerName = name;
  if (nameText) nameText->text = name;
  clicked = std::move(onClicked);
}

void SnapshotWriterButton::Clicked() {
  if (clicked) clicked(writerName);
}

void ChooseSnapshotWriterWindow::Describe(Description<ChooseSnapshotWriterWindow>& d) {
  d.Base<SceneComponent>();
  d.Field("listController", &ChooseSnapshotWriterWindow::listController);
  d.Handler("Hide", &ChooseSnapshotWriterWindow::Hide);
}

void ChooseSnapshotWriterWindow::Show(const std::vector<std::string>& writerNames,
                                      std::function<void(const std::string&)> onChosen) {
  listController->ClearList();
  for (const std::string& name : writerNames) {
    listController->AddElement().OnCreate<SnapshotWriterButton>(
        [this, name, onChosen](Ref<SnapshotWriterButton> button) {
          if (!button) return;
          button->Set(name, [this, onChosen](const std::string& chosen) {
            // The window closes before the choice is acted on, so it is gone even when the writer
            // throws.
            Hide();
            if (onChosen) onChosen(chosen);
          });
        });
  }
  Object().SetActive(true);
}

void ChooseSnapshotWriterWindow::Hide() { Object().SetActive(false); }

void SnapshotErrorOccuredWindow::Describe(Description<SnapshotErrorOccuredWindow>& d) {
  d.Base<SceneComponent>();
  d.Handler("Hide", &SnapshotErrorOccuredWindow::Hide);
  d.Handler("Take", &SnapshotErrorOccuredWindow::Take);
}

void SnapshotErrorOccuredWindow::Show() { Object().SetActive(true); }

void SnapshotErrorOccuredWindow::Hide() { Object().SetActive(false); }

void SnapshotErrorOccuredWindow::Take() {
  // Hidden first, so that if the take logs an error and the window comes up again, this call
  // doesn't close it.
  Hide();
  ZarnSnapshot::Instance().Take();
}

// Created on first use with no parts, writers or windows; those come from AddSnapshot, AddWriter
// and Initialize.
ZarnSnapshot& ZarnSnapshot::Instance() {
  std::unique_ptr<ZarnSnapshot>& snapshot = Singleton();
  if (!snapshot) snapshot = std::make_unique<ZarnSnapshot>();
  return *snapshot;
}

bool ZarnSnapshot::Exists() { return Singleton() != nullptr; }

void ZarnSnapshot::Destroy() { Singleton().reset(); }

ZarnSnapshot::~ZarnSnapshot() {
  // Unsubscribed first, so an error logged during the rest of the teardown no longer reaches
  // OnMessage.
  Log::OnMessage().RemoveAll(this);
  writers.clear();
  if (SceneObject* object = canvas.Get()) object->Destroy();
}

void ZarnSnapshot::Initialize() {
  const ObjectTemplate source = ObjectTemplate::Load("ZarnSnapshotCanvas");
  if (!source) throw std::runtime_error("There is no template ZarnSnapshotCanvas");
  SceneObject& object = source.Instantiate();
  canvas = object;
  // Inactive objects are included in the search because a hidden window is an inactive one and
  // would otherwise not be found.
  chooseSnapshotWriterWindow = object.GetComponentInChildren<ChooseSnapshotWriterWindow>(Inactive::Include);
  snapshotErrorOccuredWindow = object.GetComponentInChildren<SnapshotErrorOccuredWindow>(Inactive::Include);
  Log::OnMessage().AddUnique(this, &ZarnSnapshot::OnMessage);
  isInitialized = true;
}

ChooseSnapshotWriterWindow* ZarnSnapshot::WriterWindow() const { return chooseSnapshotWriterWindow.Get(); }

SnapshotErrorOccuredWindow* ZarnSnapshot::ErrorWindow() const { return snapshotErrorOccuredWindow.Get(); }

void ZarnSnapshot::OnMessage(const LogMessage& message) {
  if (message.type != LogType::Error && message.type != LogType::Exception) return;
  if (SnapshotErrorOccuredWindow* window = ErrorWindow()) window->Show();
}

void ZarnSnapshot::AddSnapshot(std::shared_ptr<ISnapshot> part) { snapshots.push_back(std::move(part)); }

void ZarnSnapshot::AddWriter(std::shared_ptr<ISnapshotWriter> writer) {
  // Read before the pointer is moved into the map. The name is both the key and the label on the
  // chooser's button, so it has to be unique.
  const std::string name = writer->Name();
  if (writers.contains(name)) throw std::invalid_argument("The snapshot already has a writer \"" + name + "\"");
  writers.emplace(name, std::move(writer));
}

// The state of one take, shared with the next-frame callback so that it outlives the call to Take.
// While `waiting` is set it belongs to parts[next]; when empty, that part has not been started.
// Each take has its own, so overlapping takes don't mix their results.
struct ZarnSnapshot::Taking {
  std::vector<std::shared_ptr<ISnapshot>> parts;
  size_t next = 0;
  std::shared_ptr<SnapshotResult> waiting;
  OrderedMap<std::string, std::string> compressed;
};

void ZarnSnapshot::Take() {
  auto taking = std::make_shared<Taking>();
  // A copy, so a part registered while this take is waiting joins the next take only.
  taking->parts = snapshots;
  Continue(std::move(taking));
}

void ZarnSnapshot::Continue(std::shared_ptr<Taking> taking) {
  try {
    while (taking->next < taking->parts.size()) {
      ISnapshot& part = *taking->parts[taking->next];
      // Only a part that has not been started is asked. If the second of three parts is pending,
      // the call returns with next = 1 and `waiting` set, and the next frame checks that same
      // result instead of calling Take again.
      if (!taking->waiting) {
        try {
          taking->waiting = part.Take();
        } catch (...) {
          // A part that throws at once becomes a failed result, so it is reported by the same code
          // below as one that fails later.
          taking->waiting = SnapshotResult::Pending();
          taking->waiting->Fail(std::current_exception());
        }
      }
      if (!taking->waiting->IsDone()) {
        // The retry is bound to this object's lifetime, since the callback uses `this`.
        CallAfter(Wait::NextFrame(), [this, taking] { Continue(taking); }).Start(Lifetime::Of(this));
        return;
      }
      std::string bytes;
      try {
        bytes = taking->waiting->Bytes();
      } catch (const std::exception& error) {
        // The error text stands in for the part's bytes, so one failing part costs neither its
        // entry nor the other parts.
        bytes = fmt::format("Cannot take snapshot because of an error.\n{}: {}", TypeName(typeid(error)), error.what());
        Log::Exception(error);
      }
      const std::string name = part.FileName();
      // Unlike a failing part, a repeated name ends the whole take: the outer handler logs it and
      // no file is written.
      if (taking->compressed.contains(name)) throw std::invalid_argument("Two snapshot parts are named " + name);
      taking->compressed.emplace(name, Compression::Compress(bytes));
      // Both steps belong together: a result left in `waiting` would be taken for the next part's.
      taking->waiting.reset();
      ++taking->next;
    }
    Finish(*taking);
  } catch (const std::exception& error) {
    // After a wait this runs from a frame callback with no caller of Take above it, so the error
    // is logged here.
    Log::Exception(error);
  }
}

void ZarnSnapshot::Finish(const Taking& taking) {
  Json file = Json::object();
  // Gzipped bytes are not valid text for a JSON string, hence the Base64.
  for (const auto& [name, bytes] : taking.compressed) file[name] = ToBase64(bytes);
  const std::filesystem::path path = WriteToDisk(DumpJson(file));
  Log::Info("Snapshot written to " + path.string());

  ChooseSnapshotWriterWindow* window = WriterWindow();
  // By now the file is written and its path logged, so a missing window loses only the choice of
  // writer.
  if (!window) throw std::runtime_error("The snapshot has no window to choose a writer in");
  std::vector<std::string> names;
  for (const auto& [name, writer] : writers) names.push_back(name);
  window->Show(names, [this, path](const std::string& chosen) {
    // Looked up by name at the press, so the writers registered at that moment count, not those at
    // the time of showing.
    auto found = writers.find(chosen);
    if (found == writers.end()) throw std::invalid_argument("There is no snapshot writer \"" + chosen + "\"");
    found->second->Write(path);
  });
}

std::filesystem::path ZarnSnapshot::WriteToDisk(const std::string& json) {
  const std::string bytes = Compression::Compress(json);
  // In full, so that a later start from another working folder still finds the file to replace.
  const std::filesystem::path folder = std::filesystem::absolute(Application::PersistentDataPath()).lexically_normal();
  // The number counts 100-nanosecond steps, so files written one second apart differ by 10,000,000
  // in their names.
  const std::filesystem::path path = folder / fmt::format("Snapshot{}.zarn", FileTime(Time::UtcNow()));
  std::filesystem::create_directories(path.parent_path());

  // The old file goes only once the new one is whole, so that a failed write leaves it.
  const std::filesystem::path partial = path.string() + ".partial";
  try {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may fail to reach the disk only at the
    // flush, and before the rename, so the final name never belongs to a half-written file.
    out.close();
    if (!out) throw std::runtime_error("Could not write the snapshot " + path.string());
    std::filesystem::rename(partial, path);
  } catch (...) {
    // The non-throwing overload keeps a failed cleanup from replacing the error that is rethrown.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw;
  }

  const std::string key(kLastSnapshotPathKey);
  const std::string previous = Preferences::GetString(key);
  // The new path is saved before the old file is removed, so an interruption in between leaves an
  // extra file rather than a stored path to a deleted one.
  Preferences::SetString(key, path.string());
  Preferences::Save();
  // Equal paths are skipped, since the removal would then delete the file just written.
  if (!previous.empty() && std::filesystem::path(previous) != path) {
    std::error_code ignored;
    std::filesystem::remove(previous, ignored);
  }
  return path;
}

void ZarnSnapshot::TakeSnapshotCommand() { Instance().Take(); }

ConsoleModule ZarnSnapshot::Declarations() {
  ConsoleTypeDeclarations snapshot{.name = "ZarnSnapshot"};
  snapshot.operations.push_back(
      ConsoleOperation::Of("TakeSnapshotCommand", &ZarnSnapshot::TakeSnapshotCommand).Command("snapshot"));
  return {.name = "ZarnSnapshot", .types = {snapshot}};
}

// The developer console: one-line commands typed into an in-game window, their output, and favourite
// actions on a quick-access menu. The commands, completers, quick-access entries and properties come
// from the modules' declarations (framework/utils/console_declarations.h), collected once by
// Initialize. The game never starts the console by itself; `--dev` asks for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/collections.h"
#include "base/event.h"
#include "base/lifetime.h"
#include "framework/services/settings.h"
#include "framework/utils/console_declarations.h"
#include "host/input/input.h"

struct LogMessage;
class SceneObject;
class ZarnConsoleView;

class ZarnConsoleSettings : public SettingsAsset<ZarnConsoleSettings> {
 public:
  static constexpr std::string_view path = "ZarnConsoleSettings";

  enum class TriggerPosition { None = 0, TopLeft = 1, TopRight = 2, BottomRight = 3, BottomLeft = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(TriggerPosition, None, TopLeft, TopRight, BottomRight, BottomLeft)
  // Flags.
  enum EngineLogType : int32_t { None = 0, Error = 1, Warning = 2, Log = 4 };

  struct CommandAlias {
    // The quick-access title.
    std::string name;
    // The console line it runs.
    std::string command;
    // When not empty, a command of its own that runs the same line.
    std::string aliasCommand;
    std::string category = "Default";
  };

  static void Describe(Description<ZarnConsoleSettings>& d);
  // The asset, or the defaults when there is none.
  static const ZarnConsoleSettings& Get();

  std::string VisibleName() const override { return "Console"; }

  TriggerPosition Position() const { return triggerPosition; }
  Key ToggleKey() const { return toggleKey; }
  int32_t EngineLogTypes() const { return engineLogTypes; }
  const std::vector<CommandAlias>& CommandAliases() const { return commandAliases; }

  TriggerPosition triggerPosition = TriggerPosition::TopRight;
  Key toggleKey = Key::Tab;
  int32_t engineLogTypes = Error;
  std::vector<CommandAlias> commandAliases;
};

BOOST_DESCRIBE_STRUCT(ZarnConsoleSettings::CommandAlias, (), (name, command, aliasCommand, category))

// The console's text: what was typed, what came back, and the platform log lines it mirrors.

class ZarnConsoleLogger : public Tracked {
 public:
  static constexpr std::string_view kEngineTag = "[Host]";

  ZarnConsoleLogger();
  ~ZarnConsoleLogger() override;

  void Log(const std::string& message);
  void LogError(const std::string& message);
  // Empties the text, header included.
  void Clear();
  const std::string& Content() const { return text; }
  // All the type's bits are mirrored.
  bool IsLogLevel(int32_t type) const { return (mirroredTypes & type) == type; }

  // With the whole text.
  Event<ZarnConsoleLogger&, const std::string&> OnLogChanged;

 private:
  void Append(const std::string& line);
  void OnEngineMessage(const LogMessage& message);

  std::string text;
  int32_t mirroredTypes = 0;
};

// Tracked, so that a window or trigger that outlives a destroyed console finds it gone.
class ZarnConsole : public Tracked {
 public:
  static constexpr std::string_view Version = "1.1.2";
  static constexpr size_t kMaxHistory = 20;
  static constexpr std::string_view kHistoryKey = "zarn_console_history";

  struct Parameter {
    std::string id;
    ConsoleType type = ConsoleType::Text;
    std::optional<std::string> description;
    ConsoleCompleter completer;

    std::optional<std::vector<std::string>> GetAutoComplete(const std::string& text) const;
  };

  class Command {
   public:
    std::string id;
    std::optional<std::string> description;
    std::vector<Parameter> parameters;
    ConsoleCall call;

    void Execute(const std::vector<std::string>& arguments) const;
    void PrintUsage() const;
    std::optional<std::vector<std::string>> GetParameterAutoComplete(size_t index, const std::string& text) const;
    void AddAutoCompleteMethod(const std::string& parameterName, const ConsoleCompleter& completer);
  };

  class Property {
   public:
    std::string id;
    std::optional<std::string> description;
    ConsoleType type = ConsoleType::Text;
    std::vector<std::string> enumNames;
    std::function<ConsoleValue()> get;
    std::function<void(const ConsoleValue&)> set;
    ConsoleCompleter completer;

    void Execute(const std::string& text) const;
    std::string GetValue() const;
    void PrintUsage() const;
    std::optional<std::vector<std::string>> GetAutoComplete(const std::string& text) const;
  };

  class QuickAccess {
   public:
    std::function<void()> run;
    std::string operationName;
    std::optional<std::string> name;
    int32_t priority = 0;

    // The name, or else the declaring operation's own.
    const std::string& Name() const { return name && !name->empty() ? *name : operationName; }
    int32_t Priority() const { return priority; }
    void Execute() const;
  };

  static ZarnConsole& Instance();
  static bool Exists();
  static ZarnConsoleLogger& Logger();
  // Drops the console; the next Instance is a fresh, empty one. The stored history stays.
  static void Destroy();

  // Registers the modules' declarations in the order given, then loads the history and places the
  // trigger. A repeated command or property id stops it with an error.
  void Initialize(const std::vector<ConsoleModule>& modules);
  bool IsInitialized() const { return isInitialized; }

  void Execute(const std::string& input);

  std::vector<std::string> GetCommands(const std::string& text) const;
  std::optional<std::vector<std::string>> GetParameterAutoComplete(const std::string& commandId, size_t parameterIndex,
                                                                   const std::string& text) const;
  std::vector<std::string> GetQuickAccessCategories() const;
  const std::vector<QuickAccess>* GetQuickAccesses(const std::string& category) const;
  void ExecuteQuickAccess(const std::string& category, int index);

  const Command* FindCommand(const std::string& id) const;
  const Property* FindProperty(const std::string& id) const;
  int32_t MaxIdLength() const { return maxIdLength; }

  void LoadHistory();
  void AddToHistory(const std::string& line);
  void SaveHistory() const;
  const std::vector<std::string>& GetHistory() const { return history; }

  // Shows the window, creating it the first time, or hides it.
  void Toggle();
  ZarnConsoleView* View() const;

  // The console's own commands.
  static ConsoleModule Declarations();
  static void Help(const std::string& cmd);
  static void CmdList();
  static void ClearCommandHistory();
  static void Print(const std::string& text);
  static void ClearLog();
  static std::vector<std::string> CommandAutoComplete(const std::string& text);

  ZarnConsole() = default;
  ~ZarnConsole() override;

 private:
  void Register(const ConsoleModule& module);
  void AddCommand(Command command);
  void RegisterAliases();
  void RunAlias(const std::string& aliasId, const std::string& line);
  void CreateTrigger();

  OrderedMap<std::string, Command> commands;
  OrderedMap<std::string, Property> properties;
  OrderedMap<std::string, std::vector<QuickAccess>> quickAccesses;
  int32_t maxIdLength = 0;
  std::unique_ptr<ZarnConsoleLogger> logger;
  std::vector<std::string> history;
  // Aliases being run, so that one that reaches itself fails instead of running forever.
  std::set<std::string> runningAliases;
  Ref<SceneObject> trigger;
  Ref<SceneObject> view;
  bool hasView = false;
  bool isInitialized = false;
};

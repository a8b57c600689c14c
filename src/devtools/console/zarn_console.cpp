#include "devtools/console/zarn_console.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/process_state.h"
#include "base/text.h"
#include "base/type.h"
#include "devtools/console/console_view.h"
#include "devtools/console/statement.h"
#include "host/host.h"
#include "host/log.h"
#include "host/preferences.h"
#include "host/scene/object_template.h"
#include "host/scene/scene_object.h"
#include "host/time.h"

namespace {

std::unique_ptr<ZarnConsole>& Singleton() { return ProcessState<std::unique_ptr<ZarnConsole>>(); }

// The kind of failure and its message.
std::string Describe(const std::exception& error) { return TypeName(typeid(error)) + ": " + error.what(); }

// Runs the call; a failure becomes the console's two error lines.
template <class Call>
void RunReported(Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    ZarnConsoleLogger& logger = ZarnConsole::Logger();
    logger.LogError("Execution failed");
    logger.LogError(Describe(error));
  }
}

}  // namespace

void ZarnConsoleSettings::Describe(Description<ZarnConsoleSettings>& d) {
  d.Base<ZarnSettingsObject>();
  d.Field("triggerPosition", &ZarnConsoleSettings::triggerPosition);
  d.Field("toggleKey", &ZarnConsoleSettings::toggleKey);
  d.Field("EngineLogTypes", &ZarnConsoleSettings::engineLogTypes);
  d.Field("commandAliases", &ZarnConsoleSettings::commandAliases);
}

const ZarnConsoleSettings& ZarnConsoleSettings::Get() {
  if (const ZarnConsoleSettings* asset = Instance()) return *asset;
  static const ZarnConsoleSettings defaults;
  return defaults;
}

ZarnConsoleLogger::ZarnConsoleLogger() {
  text = "\n\n\n";
  Append(fmt::format("<b><color=#ED184A>Zarn Console v{}</color></b>", ZarnConsole::Version));
  Append(Application::ProductName() + " - " + Application::Version());
  Append("");
  Append("type 'cmdlist' to see all commands");
  Append("type 'help <cmd>' to see info about <cmd>");
  Append("");
  OnLogChanged.Raise(*this, text);
  Log::OnMessage().Add(this, &ZarnConsoleLogger::OnEngineMessage);
  mirroredTypes = ZarnConsoleSettings::Get().EngineLogTypes();
}

ZarnConsoleLogger::~ZarnConsoleLogger() { Log::OnMessage().RemoveAll(this); }

void ZarnConsoleLogger::Append(const std::string& line) {
  text += line;
  text += '\n';
}

void ZarnConsoleLogger::Log(const std::string& message) {
  Append(message);
  if (!OnLogChanged.IsEmpty()) OnLogChanged.Raise(*this, text);
}

void ZarnConsoleLogger::LogError(const std::string& message) { Log(fmt::format("<color=red>{}</color>", message)); }

void ZarnConsoleLogger::Clear() {
  text.clear();
  OnLogChanged.Raise(*this, text);
}

void ZarnConsoleLogger::OnEngineMessage(const LogMessage& message) {
  const std::string now = Time::UtcNow().ToText();
  switch (message.type) {
    case LogType::Error:
    case LogType::Exception:
      if (mirroredTypes & ZarnConsoleSettings::Error)
        LogError(fmt::format("{} [{}]\n{}\n{}", kEngineTag, now, message.text, message.stackTrace));
      return;
    case LogType::Warning:
      if (mirroredTypes & ZarnConsoleSettings::Warning) Log(fmt::format("{} [{}]\n{}", kEngineTag, now, message.text));
      return;
    case LogType::Info:
      if (mirroredTypes & ZarnConsoleSettings::Log) Log(fmt::format("{} [{}]\n{}", kEngineTag, now, message.text));
      return;
  }
}

std::optional<std::vector<std::string>> ZarnConsole::Parameter::GetAutoComplete(const std::string& text) const {
  if (!completer) return std::nullopt;
  return completer(text);
}

void ZarnConsole::Command::Execute(const std::vector<std::string>& arguments) const {
  ZarnConsoleLogger& logger = Logger();
  if (arguments.size() != parameters.size()) {
    logger.LogError("Invalid parameters");
    PrintUsage();
    return;
  }
  std::vector<ConsoleValue> values;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::optional<ConsoleValue> value =
        parameters[i].type == ConsoleType::Enum ? std::nullopt : ParseConsoleValue(parameters[i].type, arguments[i]);
    if (!value) {
      logger.LogError("Invalid parameters");
      PrintUsage();
      return;
    }
    values.push_back(std::move(*value));
  }
  RunReported([&] { call(values); });
}

void ZarnConsole::Command::PrintUsage() const {
  ZarnConsoleLogger& logger = Logger();
  logger.Log("Description: " + description.value_or(""));
  std::string usage;
  for (const Parameter& parameter : parameters)
    usage += fmt::format("<{}:{}> ", parameter.id, ConsoleTypeName(parameter.type));
  logger.Log(fmt::format("Usage: {} {}", id, usage));

  std::string described;
  for (const Parameter& parameter : parameters) {
    if (parameter.description && !parameter.description->empty())
      described += parameter.id + ": " + *parameter.description + "\n";
  }
  if (!described.empty()) logger.Log(described);
}

std::optional<std::vector<std::string>> ZarnConsole::Command::GetParameterAutoComplete(size_t index,
                                                                                       const std::string& text) const {
  if (index >= parameters.size()) return std::nullopt;
  return parameters[index].GetAutoComplete(text);
}

void ZarnConsole::Command::AddAutoCompleteMethod(const std::string& parameterName, const ConsoleCompleter& completer) {
  for (Parameter& parameter : parameters) {
    if (parameter.id != parameterName) continue;
    parameter.completer = completer;
    return;
  }
}

void ZarnConsole::Property::Execute(const std::string& text) const {
  std::optional<ConsoleValue> value = ParseConsoleValue(type, text, enumNames);
  if (!value) {
    Logger().LogError("Invalid parameters");
    PrintUsage();
    return;
  }
  RunReported([&] { set(*value); });
}

std::string ZarnConsole::Property::GetValue() const { return FormatConsoleValue(get(), enumNames); }

void ZarnConsole::Property::PrintUsage() const {
  Logger().Log(fmt::format("{}\nUsage: {} <{}>\n{}", id, id, ConsoleTypeName(type), description.value_or("")));
}

std::optional<std::vector<std::string>> ZarnConsole::Property::GetAutoComplete(const std::string& text) const {
  if (!completer) return std::nullopt;
  return completer(text);
}

void ZarnConsole::QuickAccess::Execute() const {
  RunReported([&] { run(); });
}

ZarnConsole& ZarnConsole::Instance() {
  std::unique_ptr<ZarnConsole>& console = Singleton();
  if (!console) console = std::make_unique<ZarnConsole>();
  return *console;
}

bool ZarnConsole::Exists() { return Singleton() != nullptr; }

ZarnConsoleLogger& ZarnConsole::Logger() {
  ZarnConsole& console = Instance();
  if (!console.logger) console.logger = std::make_unique<ZarnConsoleLogger>();
  return *console.logger;
}

ZarnConsole::~ZarnConsole() {
  if (SceneObject* object = trigger.Get()) object->Destroy();
  if (SceneObject* object = view.Get()) object->Destroy();
}

void ZarnConsole::Destroy() {
  std::unique_ptr<ZarnConsole>& console = Singleton();
  if (!console) return;
  console->commands.clear();
  console->properties.clear();
  console.reset();
}

void ZarnConsole::Initialize(const std::vector<ConsoleModule>& modules) {
  if (!logger) logger = std::make_unique<ZarnConsoleLogger>();
  for (const ConsoleModule& module : modules) Register(module);
  RegisterAliases();
  for (auto it = quickAccesses.begin(); it != quickAccesses.end(); ++it) {
    std::stable_sort(it.value().begin(), it.value().end(),
                     [](const QuickAccess& a, const QuickAccess& b) { return a.priority < b.priority; });
  }
  LoadHistory();
  CreateTrigger();
  isInitialized = true;
}

void ZarnConsole::AddCommand(Command command) {
  if (commands.contains(command.id))
    throw std::invalid_argument("The console already has a command \"" + command.id + "\"");
  const std::string id = command.id;
  commands.emplace(id, std::move(command));
}

void ZarnConsole::Register(const ConsoleModule& module) {
  std::vector<const ConsoleOperation*> completers;
  for (const ConsoleTypeDeclarations& type : module.types) {
    for (const ConsoleOperation& operation : type.operations) {
      for (const std::string& id : operation.Commands()) {
        Command command{.id = id, .description = operation.GetDescription(), .call = operation.Call()};
        for (const ConsoleParameterDeclaration& parameter : operation.GetParameters())
          command.parameters.push_back({parameter.name, parameter.type, parameter.description, {}});
        AddCommand(std::move(command));
        maxIdLength = std::max(maxIdLength, static_cast<int32_t>(Text::Length(id)));
      }
      if (!operation.CompleterTargets().empty()) completers.push_back(&operation);
      for (const ConsoleOperation::QuickAccessDeclaration& declaration : operation.QuickAccesses()) {
        const ConsoleCall call = operation.Call();
        quickAccesses[declaration.category].push_back(
            {.run = [call] { call({}); }, .operationName = operation.Name(), .priority = declaration.priority});
      }
    }
    for (const ConsolePropertyDeclaration& declaration : type.properties) {
      if (properties.contains(declaration.id))
        throw std::invalid_argument("The console already has a property \"" + declaration.id + "\"");
      properties.emplace(declaration.id, Property{.id = declaration.id,
                                                  .description = declaration.description,
                                                  .type = declaration.type,
                                                  .enumNames = declaration.enumNames,
                                                  .get = declaration.get,
                                                  .set = declaration.set});
      maxIdLength = std::max(maxIdLength, static_cast<int32_t>(Text::Length(declaration.id)));
    }
  }
  // Only what is registered by now, in this module or an earlier one, can take a completer.
  for (const ConsoleOperation* operation : completers) {
    for (const ConsoleOperation::CompleterTarget& target : operation->CompleterTargets()) {
      if (auto command = commands.find(target.commandId); command != commands.end())
        command.value().AddAutoCompleteMethod(target.parameterName, operation->GetCompleter());
      if (auto property = properties.find(target.commandId); property != properties.end())
        property.value().completer = operation->GetCompleter();
    }
  }
}

void ZarnConsole::RegisterAliases() {
  for (const ZarnConsoleSettings::CommandAlias& alias : ZarnConsoleSettings::Get().CommandAliases()) {
    const std::string category = alias.category.empty() ? "Default" : alias.category;
    const std::string line = alias.command;
    const std::string aliasId = alias.aliasCommand.empty() ? alias.name : alias.aliasCommand;
    quickAccesses[category].push_back({.run = [this, aliasId, line] { RunAlias(aliasId, line); },
                                       .operationName = "Execute",
                                       .name = alias.name,
                                       .priority = 0});
    if (alias.aliasCommand.empty()) continue;
    AddCommand({.id = alias.aliasCommand,
                .call = [this, aliasId, line](const std::vector<ConsoleValue>&) { RunAlias(aliasId, line); }});
  }
}

void ZarnConsole::RunAlias(const std::string& aliasId, const std::string& line) {
  if (!runningAliases.insert(aliasId).second) throw std::runtime_error("The alias \"" + aliasId + "\" runs itself");
  try {
    Execute(line);
  } catch (...) {
    runningAliases.erase(aliasId);
    throw;
  }
  runningAliases.erase(aliasId);
}

void ZarnConsole::Execute(const std::string& input) {
  const Statement statement(input);
  ZarnConsoleLogger& log = Logger();
  if (statement.Length() == 0) {
    log.Log("]");
  } else {
    log.Log("] " + input);
    const std::string instruction = statement.Instruction();
    const std::vector<std::string> arguments = statement.Arguments();
    if (const Command* command = FindCommand(instruction)) {
      command->Execute(arguments);
    } else if (const Property* property = FindProperty(instruction)) {
      if (arguments.size() == 1) {
        property->Execute(arguments[0]);
      } else {
        RunReported([&] { log.Log(fmt::format("{}: {}", instruction, property->GetValue())); });
      }
    } else {
      log.LogError("Invalid command");
    }
  }
  AddToHistory(input);
}

const ZarnConsole::Command* ZarnConsole::FindCommand(const std::string& id) const {
  auto found = commands.find(id);
  return found == commands.end() ? nullptr : &found->second;
}

const ZarnConsole::Property* ZarnConsole::FindProperty(const std::string& id) const {
  auto found = properties.find(id);
  return found == properties.end() ? nullptr : &found->second;
}

std::vector<std::string> ZarnConsole::GetCommands(const std::string& text) const {
  std::vector<std::string> ids;
  for (const auto& [id, command] : commands) {
    if (id.find(text) != std::string::npos) ids.push_back(id);
  }
  for (const auto& [id, property] : properties) {
    if (id.find(text) != std::string::npos) ids.push_back(id);
  }
  return ids;
}

std::optional<std::vector<std::string>> ZarnConsole::GetParameterAutoComplete(const std::string& commandId,
                                                                              size_t parameterIndex,
                                                                              const std::string& text) const {
  if (const Command* command = FindCommand(commandId)) return command->GetParameterAutoComplete(parameterIndex, text);
  if (const Property* property = FindProperty(commandId)) return property->GetAutoComplete(text);
  return std::nullopt;
}

std::vector<std::string> ZarnConsole::GetQuickAccessCategories() const {
  std::vector<std::string> categories;
  for (const auto& [category, entries] : quickAccesses) categories.push_back(category);
  return categories;
}

const std::vector<ZarnConsole::QuickAccess>* ZarnConsole::GetQuickAccesses(const std::string& category) const {
  auto found = quickAccesses.find(category);
  return found == quickAccesses.end() ? nullptr : &found->second;
}

void ZarnConsole::ExecuteQuickAccess(const std::string& category, int index) {
  const std::vector<QuickAccess>* entries = GetQuickAccesses(category);
  if (!entries || index < 0 || index >= static_cast<int>(entries->size())) return;
  // A copy: the entry may destroy the console.
  const QuickAccess entry = (*entries)[index];
  entry.Execute();
}

void ZarnConsole::LoadHistory() {
  history.clear();
  const std::string stored = Preferences::GetString(std::string(kHistoryKey));
  if (stored.empty()) return;
  try {
    const Json json = ParseJson(stored);
    if (!json.is_array()) throw JsonError("not an array");
    std::vector<std::string> lines;
    for (const Json& line : json) {
      if (!line.is_string()) throw JsonError("an entry is not text");
      lines.push_back(line.get<std::string>());
    }
    history = std::move(lines);
  } catch (const std::exception& error) {
    // A damaged history must not keep the console from opening.
    Log::Error(fmt::format("The console history could not be read, and starts empty: {}", error.what()));
  }
}

void ZarnConsole::AddToHistory(const std::string& line) {
  const std::string trimmed = Text::Trim(line);
  if (trimmed.empty()) return;
  std::erase(history, trimmed);
  history.insert(history.begin(), trimmed);
  if (history.size() > kMaxHistory) history.pop_back();
  SaveHistory();
}

void ZarnConsole::SaveHistory() const {
  Json lines = Json::array();
  for (const std::string& line : history) lines.push_back(line);
  Preferences::SetString(std::string(kHistoryKey), DumpJson(lines));
  Preferences::Save();
}

void ZarnConsole::ClearCommandHistory() {
  ZarnConsole& console = Instance();
  console.history.clear();
  console.SaveHistory();
}

void ZarnConsole::CreateTrigger() {
  const ObjectTemplate source = ObjectTemplate::Load("ZarnConsoleTrigger");
  if (!source) throw std::runtime_error("There is no template ZarnConsoleTrigger");
  SceneObject& object = source.Instantiate();
  trigger = object;
  if (ZarnConsoleTrigger* component = object.FindComponent<ZarnConsoleTrigger>()) component->Initialize(*this);
}

void ZarnConsole::Toggle() {
  if (!hasView) {
    const ObjectTemplate source = ObjectTemplate::Load("ZarnConsole");
    if (!source) throw std::runtime_error("There is no template ZarnConsole");
    SceneObject& object = source.Instantiate();
    view = object;
    hasView = true;
    if (ZarnConsoleView* component = object.FindComponent<ZarnConsoleView>()) component->Initialize(*this);
  }
  ZarnConsoleView* shown = View();
  if (!shown) return;
  if (shown->IsActive()) {
    shown->Hide();
  } else {
    shown->Show();
  }
}

ZarnConsoleView* ZarnConsole::View() const {
  SceneObject* object = view.Get();
  return object ? object->FindComponent<ZarnConsoleView>() : nullptr;
}

void ZarnConsole::Help(const std::string& cmd) {
  ZarnConsole& console = Instance();
  if (const Command* command = console.FindCommand(cmd)) {
    command->PrintUsage();
  } else if (const Property* property = console.FindProperty(cmd)) {
    property->PrintUsage();
  } else {
    Logger().LogError("Cannot find command '" + cmd + "'");
  }
}

void ZarnConsole::CmdList() {
  ZarnConsole& console = Instance();
  ZarnConsoleLogger& log = Logger();
  const auto padded = [&console](const std::string& id) {
    const size_t length = Text::Length(id);
    const size_t width = static_cast<size_t>(std::max(console.maxIdLength, 0));
    return length >= width ? id : id + std::string(width - length, ' ');
  };
  for (const auto& [id, command] : console.commands) log.Log(padded(id) + " : cmd");
  for (const auto& [id, property] : console.properties) log.Log(padded(id) + " : " + property.GetValue());
}

void ZarnConsole::Print(const std::string& text) { Log::Info(text); }

void ZarnConsole::ClearLog() { Logger().Clear(); }

std::vector<std::string> ZarnConsole::CommandAutoComplete(const std::string& text) {
  return Instance().GetCommands(text);
}

ConsoleModule ZarnConsole::Declarations() {
  ConsoleTypeDeclarations console{.name = "ZarnConsole"};
  console.operations.push_back(ConsoleOperation::Of("Help", &ZarnConsole::Help)
                                   .Command("help")
                                   .Description("Command to provide more information about other commands.")
                                   .Parameters({"cmd"})
                                   .ParameterDescription("cmd", "Command ID"));
  console.operations.push_back(
      ConsoleOperation::Of("CmdList", &ZarnConsole::CmdList).Command("cmdlist").Description("Shows all commands"));
  console.operations.push_back(ConsoleOperation::Of("ClearCommandHistory", &ZarnConsole::ClearCommandHistory)
                                   .Command("clear_history")
                                   .Description("Clears user's command history."));
  console.operations.push_back(
      ConsoleOperation::Completer("CommandAutoComplete", &ZarnConsole::CommandAutoComplete).Completes("help", "cmd"));
  console.operations.push_back(ConsoleOperation::Of("Print", &ZarnConsole::Print)
                                   .Command("print")
                                   .Description("Writes the text to the log as an information line, as Log::Info does.")
                                   .Parameters({"text"}));

  ConsoleTypeDeclarations logger{.name = "ZarnConsoleLogger"};
  logger.operations.push_back(
      ConsoleOperation::Of("Clear", &ZarnConsole::ClearLog).Command("clear").Description("Clears all logs"));
  return {.name = "ZarnConsole", .types = {console, logger}};
}

// What a module offers the developer console: commands, their parameters and completers, quick-access
// entries and properties. Each module writes its declarations beside the operations they run and hands
// them over as a list; the console (devtools/) collects the lists once, in the order app/ gives them.
//
//   ConsoleOperation::Of("AddCurrency", &AddCurrency).Command("add_currency").Parameters({"currencyId", "amount"})
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

enum class ConsoleType { Text, Int, Float, Double, Bool, Enum };

using ConsoleValue = std::variant<std::string, int32_t, float, double, bool>;

// The type's full name, as usage lines show it.
std::string ConsoleTypeName(ConsoleType type);

// Culture-neutral conversions. Null when the text does not convert. Enumerations convert by member
// name, case-sensitive, to the member's position in `enumNames`.
std::optional<ConsoleValue> ParseConsoleValue(ConsoleType type, const std::string& text,
                                              const std::vector<std::string>& enumNames = {});
std::string FormatConsoleValue(const ConsoleValue& value, const std::vector<std::string>& enumNames = {});

template <class T>
constexpr ConsoleType ConsoleTypeOf() {
  if constexpr (std::is_same_v<T, std::string>)
    return ConsoleType::Text;
  else if constexpr (std::is_same_v<T, int32_t>)
    return ConsoleType::Int;
  else if constexpr (std::is_same_v<T, float>)
    return ConsoleType::Float;
  else if constexpr (std::is_same_v<T, double>)
    return ConsoleType::Double;
  else if constexpr (std::is_same_v<T, bool>)
    return ConsoleType::Bool;
  else
    static_assert(sizeof(T) == 0, "The console passes text, int, float, double and bool");
}

struct ConsoleParameterDeclaration {
  std::string name;
  ConsoleType type = ConsoleType::Text;
  std::optional<std::string> description;
};

using ConsoleCompleter = std::function<std::vector<std::string>(const std::string&)>;
using ConsoleCall = std::function<void(const std::vector<ConsoleValue>&)>;

// One operation, and every declaration placed on it.
class ConsoleOperation {
 public:
  struct CompleterTarget {
    std::string commandId;
    std::string parameterName;
  };
  struct QuickAccessDeclaration {
    std::string category;
    int32_t priority = 0;
  };

  template <class... Args>
  static ConsoleOperation Of(std::string name, void (*function)(Args...)) {
    ConsoleOperation operation;
    operation.name = std::move(name);
    operation.parameterTypes = {ConsoleTypeOf<std::decay_t<Args>>()...};
    operation.call = [function](const std::vector<ConsoleValue>& values) {
      if (values.size() != sizeof...(Args))
        throw std::invalid_argument("The operation takes " + std::to_string(sizeof...(Args)) + " arguments, not " +
                                    std::to_string(values.size()));
      Invoke(function, values, std::index_sequence_for<Args...>{});
    };
    return operation;
  }
  // An operation that lists the values a typed text may complete to.
  static ConsoleOperation Completer(std::string name, ConsoleCompleter completer);

  ConsoleOperation& Command(std::string id);
  ConsoleOperation& Description(std::string text);
  // The names, in order, of every parameter of the operation.
  ConsoleOperation& Parameters(std::vector<std::string> names);
  ConsoleOperation& ParameterDescription(const std::string& parameterName, std::string text);
  ConsoleOperation& Completes(std::string commandId, std::string parameterName);
  // An empty category is "Default".
  ConsoleOperation& QuickAccess(std::string category = "Default", int32_t priority = 0);

  const std::string& Name() const { return name; }
  const std::vector<std::string>& Commands() const { return commands; }
  const std::optional<std::string>& GetDescription() const { return description; }
  // Throws when the operation's parameters are not all named.
  std::vector<ConsoleParameterDeclaration> GetParameters() const;
  const std::vector<CompleterTarget>& CompleterTargets() const { return completerTargets; }
  const std::vector<QuickAccessDeclaration>& QuickAccesses() const { return quickAccesses; }
  const ConsoleCall& Call() const { return call; }
  const ConsoleCompleter& GetCompleter() const { return completer; }

 private:
  template <class... Args, size_t... I>
  static void Invoke(void (*function)(Args...), const std::vector<ConsoleValue>& values, std::index_sequence<I...>) {
    function(std::get<std::decay_t<Args>>(values[I])...);
  }

  std::string name;
  std::vector<std::string> commands;
  std::optional<std::string> description;
  std::vector<ConsoleType> parameterTypes;
  std::vector<std::string> parameterNames;
  std::vector<std::pair<std::string, std::string>> parameterDescriptions;
  std::vector<CompleterTarget> completerTargets;
  std::vector<QuickAccessDeclaration> quickAccesses;
  ConsoleCall call;
  ConsoleCompleter completer;
};

// A value that the console reads and writes by its id.
struct ConsolePropertyDeclaration {
  template <class T>
  static ConsolePropertyDeclaration Of(std::string id, T (*get)(), void (*set)(T)) {
    ConsolePropertyDeclaration property;
    property.id = std::move(id);
    property.type = ConsoleTypeOf<T>();
    property.get = [get] { return ConsoleValue(get()); };
    property.set = [set](const ConsoleValue& value) { set(std::get<T>(value)); };
    return property;
  }

  std::string id;
  std::optional<std::string> description;
  ConsoleType type = ConsoleType::Text;
  // The member names of an enumeration, whose values travel as their positions.
  std::vector<std::string> enumNames;
  std::function<ConsoleValue()> get;
  std::function<void(const ConsoleValue&)> set;
};

// The declarations of one class: its operations in declaration order, then its values.
struct ConsoleTypeDeclarations {
  std::string name;
  std::vector<ConsoleOperation> operations;
  std::vector<ConsolePropertyDeclaration> properties;
};

// A library's declarations, type by type. Completers attach once the whole module is in.
struct ConsoleModule {
  std::string name;
  std::vector<ConsoleTypeDeclarations> types;
};

// Where operations write lines for the console to show. The console sets the sink; without one the
// lines go to the log.
namespace ConsoleOutput {

void SetSink(std::function<void(const std::string&)> sink);
void Line(const std::string& line);

}  // namespace ConsoleOutput

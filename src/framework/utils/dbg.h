// The logger. A line carries the frame number and the class that wrote it: "[812] [SaveService]Saved". Informational
// lines are off unless `isLoggable` is set; warnings and errors are always written. Pass values as arguments,
// `Dbg::Log("Loaded {} files", count)`, so that nothing is built while the line is off. A message without arguments is
// written as it stands.
#pragma once

#include <fmt/core.h>

#include <atomic>
#include <concepts>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "host/log.h"

// Six hexadecimal digits.
struct LogColorCode {
  std::string_view code;
};

namespace LogColor {
inline constexpr LogColorCode WHITE{"FFFFFF"};
inline constexpr LogColorCode RED{"FF0000"};
inline constexpr LogColorCode CRIMSON{"DC143C"};
inline constexpr LogColorCode MAROON{"800000"};
inline constexpr LogColorCode DARK_ORANGE{"FF8C00"};
inline constexpr LogColorCode ORANGE{"FFA500"};
inline constexpr LogColorCode YELLOW{"FFFF00"};
inline constexpr LogColorCode GOLD{"FFD700"};
inline constexpr LogColorCode GREEN{"00CD00"};
inline constexpr LogColorCode LIME{"FFFF00"};
inline constexpr LogColorCode CYAN{"00FFFF"};
inline constexpr LogColorCode TEAL{"008080"};
inline constexpr LogColorCode DEEP_SKY_BLUE{"00BFFF"};
inline constexpr LogColorCode BLUE{"0000FF"};
inline constexpr LogColorCode MAGENTA{"FF00FF"};
inline constexpr LogColorCode PINK{"FFC0CB"};
inline constexpr LogColorCode PURPLE{"800080"};
inline constexpr LogColorCode DEEP_PINK{"FF1493"};
inline constexpr LogColorCode SILVER{"C0C0C0"};
inline constexpr LogColorCode BLACK{"000000"};
inline constexpr LogColorCode TURQUOISE{"40E0D0"};
inline constexpr LogColorCode SKOBELOFF{"007474"};
inline constexpr LogColorCode AMARANTH{"E52B50"};
inline constexpr LogColorCode SHELL_PINK{"FF7F00"};
}  // namespace LogColor

namespace StringLoggingExtensions {

std::string Colored(std::string_view message, std::string_view colorCode);
std::string Sized(std::string_view message, int size);
std::string Bold(std::string_view message);
std::string Italics(std::string_view message);

}  // namespace StringLoggingExtensions

class Dbg {
 public:
  // Any text converts to this, and brings the place of the call along.
  struct Message {
    template <std::convertible_to<std::string_view> Source>
    Message(const Source& text, std::source_location caller = std::source_location::current())
        : text(text), caller(caller) {}

    std::string_view text;
    std::source_location caller;
  };

  static std::atomic<bool> isLoggable;

  static void Init() {}

  static void Log(Message message, const auto&... args) {
    if (isLoggable) Write({LogType::Info}, message, fmt::make_format_args(args...));
  }
  static void Log(Message message, LogColorCode color, const auto&... args) {
    if (isLoggable) Write({LogType::Info, kInFrame, color}, message, fmt::make_format_args(args...));
  }
  static void LogWarning(Message message, const auto&... args) {
    Write({LogType::Warning}, message, fmt::make_format_args(args...));
  }
  static void LogError(Message message, const auto&... args) {
    Write({LogType::Error}, message, fmt::make_format_args(args...));
  }

  // For code outside the frame loop, on any thread: the frame is written as -1.
  static void LogAsync(Message message, const auto&... args) {
    if (isLoggable) Write({LogType::Info, kAsync}, message, fmt::make_format_args(args...));
  }
  static void LogAsync(Message message, LogColorCode color, const auto&... args) {
    if (isLoggable) Write({LogType::Info, kAsync, color}, message, fmt::make_format_args(args...));
  }
  static void LogWarningAsync(Message message, const auto&... args) {
    Write({LogType::Warning, kAsync}, message, fmt::make_format_args(args...));
  }
  static void LogErrorAsync(Message message, const auto&... args) {
    Write({LogType::Error, kAsync}, message, fmt::make_format_args(args...));
  }

  // "[SaveService]", or "[NoClass]" outside any class or namespace.
  static std::string CurrentClass(std::source_location caller = std::source_location::current());

 private:
  enum Timing { kInFrame, kAsync };

  struct Style {
    LogType level;
    Timing timing = kInFrame;
    std::optional<LogColorCode> color;
  };

  static void Write(const Style& style, const Message& message, fmt::format_args args);
};

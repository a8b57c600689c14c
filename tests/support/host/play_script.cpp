/*
 * Plays a text script against the game, one command to a line. Run skips blank lines and those
 * that start with #, and RunLine looks the first word up in a table and hands the rest to its
 * command, which mostly acts through the player. A log listener keeps the first exception, and it
 * is checked after each command, so the script ends at the line where it came up. Failures leave
 * Run as a PlayError with the line's number and text.
 */
#include "support/host/play_script.h"

#include <fmt/format.h>

#include <sstream>

#include "base/reflect.h"
#include "base/text.h"
#include "host/draw/stage.h"
#include "host/host.h"
#include "host/log.h"
#include "host/platform/screen.h"

namespace {

// Scripts count from the top left, as screenshots do.
Vector2 ToScreenPoint(double x, double y) { return {x, Screen::Height() - y}; }

// Gives nothing unless the line holds exactly `count` words, each a finite number of zero or more.
// Tap and Until tell numbers from text by this: for Tap, 10 20 is a point, while 10 alone is a
// text.
std::optional<std::vector<double>> ParseNumbers(std::string_view line, size_t count) {
  std::vector<double> numbers;
  for (const std::string& word : Text::SplitWords(line)) {
    const std::optional<double> number = Text::ParseDouble(word);
    if (!number || !std::isfinite(*number) || *number < 0) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers.size() == count ? std::optional(numbers) : std::nullopt;
}

}  // namespace

std::string PlayArguments::Text() const {
  if (line.empty()) throw PlayError("an argument is missing");
  // Quotes go only as a pair around the whole argument; a lone one stays part of the text.
  const bool isQuoted = line.size() >= 2 && line.front() == '"' && line.back() == '"';
  return isQuoted ? line.substr(1, line.size() - 2) : line;
}

std::vector<double> PlayArguments::Numbers(size_t count) const {
  if (const auto numbers = ParseNumbers(line, count)) return *numbers;
  throw PlayError(count == 1 ? "a number is expected" : fmt::format("{} numbers are expected", count));
}

PlayScript::PlayScript(Player& scriptPlayer, std::ostream& output) : player(scriptPlayer) {
  WatchLog();
  commands = {
      {"wait", [this](const PlayArguments& arguments) { player.Wait(arguments.Numbers(1)[0]); }},
      {"until", std::bind_front(&PlayScript::Until, this)},
      {"tap", std::bind_front(&PlayScript::Tap, this)},
      {"drag", std::bind_front(&PlayScript::Drag, this)},
      {"key", std::bind_front(&PlayScript::PressKey, this)},
      {"type", [this](const PlayArguments& arguments) { player.Type(arguments.Text()); }},
      {"expect", [this](const PlayArguments& arguments) { player.Expect(arguments.Text()); }},
      {"background", [this](const PlayArguments& arguments) { player.Background(arguments.Numbers(1)[0]); }},
      {"screenshot", [](const PlayArguments& arguments) { Stage::SaveScreenshot(arguments.Text()); }},
      {"tree", [this, &output](const PlayArguments&) { output << player.Tree() << std::flush; }},
      {"quit", [this](const PlayArguments&) { hasQuit = true; }},
  };
}

void PlayScript::WatchLog() {
  Log::OnMessage().Add(this, [this](const LogMessage& message) {
    if (message.type == LogType::Exception && !firstException) firstException = message.text;
  });
}

void PlayScript::Run(std::istream& lines) {
  std::string line;
  // Skipped lines are counted too, so the number in an error matches the script. After a quit the
  // remaining lines stay unread.
  for (int number = 1; !hasQuit && std::getline(lines, line); ++number) {
    line = Text::Trim(line);
    if (line.empty() || line.starts_with('#')) continue;
    try {
      RunLine(line);
    } catch (const std::exception& error) {
      // A logged exception takes precedence over the command's own error, which may be no more
      // than its consequence.
      const std::string cause = firstException ? "an exception was logged: " + *firstException : error.what();
      throw PlayError(fmt::format("line {} ({}): {}", number, line, cause));
    }
  }
}

void PlayScript::Run(std::string_view lines) {
  std::istringstream stream{std::string(lines)};
  Run(stream);
}

void PlayScript::CheckHealth() const {
  if (firstException) throw PlayError("an exception was logged: " + *firstException);
  if (Application::Failure()) throw PlayError(*Application::Failure());
}

void PlayScript::RunLine(const std::string& line) {
  // A command without arguments has no blank to find, and substr then takes the whole line, which
  // leaves an empty argument.
  const std::string name = line.substr(0, line.find_first_of(Text::kWhiteSpace));
  const auto command = commands.find(name);
  if (command == commands.end()) throw PlayError("there is no such command");
  command->second({Text::Trim(line.substr(name.size()))});
  CheckHealth();
}

void PlayScript::Until(const PlayArguments& arguments) {
  // A number as the last word is the time limit: "Game over" 30 waits up to 30 seconds for Game
  // over. Unquoted, Level 3 would wait 3 seconds for Level; in quotes the 3 stays in the text, as
  // the closing quote keeps it from being a number. A single word is always text.
  const size_t lastBlank = arguments.line.find_last_of(Text::kWhiteSpace);
  const auto seconds =
      lastBlank == std::string::npos ? std::nullopt : ParseNumbers(arguments.line.substr(lastBlank), 1);
  if (!seconds) return player.Until(arguments.Text());
  player.Until(PlayArguments{Text::Trim(arguments.line.substr(0, lastBlank))}.Text(), seconds->front());
}

void PlayScript::Tap(const PlayArguments& arguments) {
  const auto numbers = ParseNumbers(arguments.line, 2);
  numbers ? player.Tap(ToScreenPoint((*numbers)[0], (*numbers)[1])) : player.Tap(arguments.Text());
}

void PlayScript::Drag(const PlayArguments& arguments) {
  // Two points and then the value that the player takes last. On a screen 960 high, 100 200 100
  // 700 0.5 drags from (100, 760) to (100, 260).
  const std::vector<double> numbers = arguments.Numbers(5);
  player.Drag(ToScreenPoint(numbers[0], numbers[1]), ToScreenPoint(numbers[2], numbers[3]), numbers[4]);
}

void PlayScript::PressKey(const PlayArguments& arguments) {
  const std::string name = arguments.Text();
  std::optional<Key> key = Text::EqualsIgnoreCase(name, "Enter") ? Key::Return : ParseEnum<Key>(name);
  // Lets a script name an arrow key by its direction alone, once the plain name has matched no
  // key.
  if (!key) key = ParseEnum<Key>(name + "Arrow");
  // Whole numbers are turned away even when ParseEnum gave a key for them, so keys go by name
  // only.
  if (!key || Text::ParseInt(name)) throw PlayError("there is no such key");
  player.PressKey(*key);
}

// Runs playtest scripts, one command a line, through a Player. docs/playtest.md lists the commands.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/lifetime.h"
#include "support/host/player.h"

// What follows the command on its line.
struct PlayArguments {
  // Without the quotes, if it stands in a pair.
  std::string Text() const;
  // Throws unless the line holds exactly that many.
  std::vector<double> Numbers(size_t count) const;

  std::string line;
};

class PlayScript : public Tracked {
 public:
  // Fails its line by throwing.
  using Command = std::function<void(const PlayArguments&)>;

  // Watches the log from now on. `tree` prints to the output.
  PlayScript(Player& player, std::ostream& output);

  // Again after the host has been started anew.
  void WatchLog();
  void AddCommand(const std::string& name, Command command) { commands[name] = std::move(command); }

  // Runs to the end or to `quit`. Throws a PlayError that names the first line that fails.
  void Run(std::istream& lines);
  void Run(std::string_view lines);
  // Throws when an exception was logged, or the game has failed.
  void CheckHealth() const;

 private:
  void RunLine(const std::string& line);
  void Until(const PlayArguments& arguments);
  void Tap(const PlayArguments& arguments);
  void Drag(const PlayArguments& arguments);
  void PressKey(const PlayArguments& arguments);

  Player& player;
  std::map<std::string, Command> commands;
  std::optional<std::string> firstException;
  bool hasQuit = false;
};

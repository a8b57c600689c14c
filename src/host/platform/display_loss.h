// When the display server ends, drops the game's connection, or refuses a request because another
// program destroyed the game's window, the windowing library ends the process from inside whichever call
// finds that out. This runs the game's last words there first (the save that a quit makes), and then ends
// the process itself: nothing of the window can be used any more.
#pragma once

#include <functional>
#include <string>

namespace DisplayLoss {

// The status the process ends with once the display has gone.
inline constexpr int kExitStatus = 1;

// While it lives, a lost display runs the words once, on the thread that met the loss, with what
// happened in a few words, and ends the process. Before and after, the process ends as it would by
// default.
class LastWords {
 public:
  explicit LastWords(std::function<void(const std::string& what)> words);
  LastWords(const LastWords&) = delete;
  ~LastWords();
};

}  // namespace DisplayLoss

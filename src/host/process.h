// Runs another program and waits for it: no shell between, each argument passed as it is, standard
// input closed, and what it writes to its output and error collected while it runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProcessStartInfo {
  // Looked for on the PATH unless it holds a slash.
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path workingDirectory;
};

struct FinishedProcess {
  int exitCode = 0;
  std::string output;
  std::string error;
};

namespace Process {

// Throws std::system_error when the program cannot be started.
FinishedProcess Run(const ProcessStartInfo& startInfo);

}  // namespace Process

/*
 * Runs git as a child process and reports failure as an exception. The commands build an argument
 * list and pass it to Run, which adds the fixed program and folder, and StartProcess then waits
 * for the exit code and checks it. Callers that get a result back can rely on exit code 0.
 */
#include "framework/utils/git.h"

#include <fmt/format.h>

#include "base/text.h"

const ProcessStartInfo& Git::DefaultProcessStartInfo() {
  // Deliberately never reset: the folder must not follow later changes of the current directory.
  static const ProcessStartInfo info{.program = GitCommand, .workingDirectory = std::filesystem::current_path()};
  return info;
}

FinishedProcess Git::StartProcess(const ProcessStartInfo& startInfo) {
  FinishedProcess finished = Process::Run(startInfo);
  if (finished.exitCode != 0)
    throw GitError(fmt::format("{} {} failed with exit code {}: {}", startInfo.program,
                               Text::Join(startInfo.arguments, " "), finished.exitCode, Text::Trim(finished.error)),
                   finished.exitCode);
  return finished;
}

FinishedProcess Git::Run(std::vector<std::string> arguments) {
  // A copy, so that one command's arguments never reach the shared defaults.
  ProcessStartInfo info = DefaultProcessStartInfo();
  info.arguments = std::move(arguments);
  return StartProcess(info);
}

std::vector<std::string> Git::WithPaths(std::vector<std::string> arguments, const std::vector<std::string>& paths) {
  arguments.push_back("--");
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  return arguments;
}

std::string Git::GetBranchName() {
  const std::string output = Run({"rev-parse", "--abbrev-ref", "HEAD"}).output;
  // Drops the line break that git prints after the name. With a detached HEAD the name is "HEAD".
  return output.substr(0, output.find('\n'));
}

void Git::GitAdd(const std::vector<std::string>& filePaths) { Run(WithPaths({GitAddArgument}, filePaths)); }

// Commits what is staged; with nothing staged git exits with an error, which arrives as GitError.
void Git::GitCommit(const std::string& commitMessage) { Run({GitCommitArgument, "-m", commitMessage}); }

void Git::GitPush() { Run({GitPushArgument}); }

void Git::GitClean(const std::vector<std::string>& filePaths) {
  // git clean with no path would delete every untracked file of the project.
  if (filePaths.empty()) return;
  // By default git refuses to clean without "-f".
  Run(WithPaths({GitCleanArgument, "-f"}, filePaths));
}

// Overwrites unstaged changes in the named files with the staged content, so those edits are lost.
void Git::GitRestore(const std::vector<std::string>& filePaths) { Run(WithPaths({GitRestoreArgument}, filePaths)); }

// Version control in the project's folder, for build and editor tooling: the folder is the process's
// current directory when the class is first used. Paths and messages go to git as single arguments,
// paths after "--", so that none is read as an option. A failed command throws GitError.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/process.h"

class GitError : public std::runtime_error {
 public:
  GitError(const std::string& message, int exitCode) : std::runtime_error(message), exitCode(exitCode) {}
  int ExitCode() const { return exitCode; }

 private:
  int exitCode;
};

class Git {
 public:
  static constexpr const char* GitCommand = "git";
  static constexpr const char* GitAddArgument = "add";
  static constexpr const char* GitCommitArgument = "commit";
  static constexpr const char* GitPushArgument = "push";
  static constexpr const char* GitRestoreArgument = "restore";
  static constexpr const char* GitCleanArgument = "clean";

  static std::string GetBranchName();
  static void GitAdd(const std::vector<std::string>& filePaths);
  static void GitCommit(const std::string& commitMessage);
  static void GitPush();
  // Deletes the untracked files among those named; with none named it does nothing.
  static void GitClean(const std::vector<std::string>& filePaths);
  static void GitRestore(const std::vector<std::string>& filePaths);

  // Throws GitError when the command does not succeed.
  static FinishedProcess StartProcess(const ProcessStartInfo& startInfo);
  // Fixed at the first use.
  static const ProcessStartInfo& DefaultProcessStartInfo();

 private:
  static FinishedProcess Run(std::vector<std::string> arguments);
  static std::vector<std::string> WithPaths(std::vector<std::string> arguments, const std::vector<std::string>& paths);
};

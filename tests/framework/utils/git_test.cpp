/*
 * Runs the git helpers against real repositories in temporary folders, and the ad network reader
 * against small XML files. Each git case is a function that returns an empty string on success or
 * a description of the first mismatch. That text decides the exit code of a child process, which
 * is what the parent test checks. The machine needs git and sh.
 */
#include "framework/utils/git.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "framework/utils/ad_network_xml_parser.h"
#include "support/host/host_test.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// Goes through a shell so that commands can be chained with &&. The exit code is dropped, so a
// failed command shows only in the output.
std::string RunInRepository(const std::string& command) {
  const FinishedProcess finished = Process::Run({.program = "sh", .arguments = {"-c", command}});
  return finished.output;
}

// Git settles on its folder once, so every case runs in a child process that first moves into a
// fresh repository of its own. The child reports what went wrong on its error output.
void InFreshRepository(const std::function<std::string()>& body) {
  const TemporaryFolder folder;
  std::filesystem::current_path(folder.Path());
  // Sets the branch name and identity here, since git's defaults differ between machines and a
  // commit without an identity is refused.
  RunInRepository("git init -q -b main . && git config user.email dev@example.invalid && git config user.name Dev");
  std::string problem;
  try {
    problem = body();
  } catch (const std::exception& error) {
    // Turned into text so that a throwing case still cleans up and exits with 1.
    problem = std::string("threw: ") + error.what();
  }
  std::cerr << problem;
  std::cerr.flush();
  // _exit skips the destructors, the folder's among them.
  std::filesystem::current_path("/");
  // The overload with an error code does not throw, so a failed removal cannot change the result.
  std::error_code ignored;
  std::filesystem::remove_all(folder.Path(), ignored);
  _exit(problem.empty() ? 0 : 1);
}

// The empty pattern matches whatever the child prints, so the exit code alone decides. Commas in
// the body must stand inside parentheses, or the preprocessor splits it into several arguments.
#define EXPECT_IN_REPOSITORY(body) EXPECT_EXIT(InFreshRepository(body), testing::ExitedWithCode(0), "")

TEST(GitTest, CommitsAndStagesExactlyWhatItIsGiven) {
  // This style starts the test program anew for the child instead of only forking, so no threads
  // or settled state are carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_IN_REPOSITORY([] {
    // One name holds a space and one looks like an option; both must reach git as plain paths. The
    // third must stay unstaged.
    WriteFile("with space.txt", "a");
    WriteFile("-n", "b");
    WriteFile("other.txt", "c");
    Git::GitAdd({"with space.txt", "-n"});
    const std::string staged = RunInRepository("git diff --cached --name-only");
    if (staged != "-n\nwith space.txt\n") return "staged: " + staged;

    // A shell would expand or split this text, so it shows that the message arrives unchanged.
    const std::string message = R"(Dig "deeper"; then $HOME & `true`)";
    Git::GitCommit(message);
    const std::string logged = RunInRepository("git log -1 --format=%B");
    if (logged != message + "\n\n") return "message: " + logged;
    if (Git::GetBranchName() != "main") return "branch: " + Git::GetBranchName();
    return std::string();
  });
}

TEST(GitTest, CleanWithoutPathsDeletesNothingAndFailuresThrow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_IN_REPOSITORY([] {
    WriteFile("keep.txt", "a");
    WriteFile("drop.txt", "b");
    // Without paths, git clean would take the whole folder, so an empty list must do nothing.
    Git::GitClean({});
    if (!std::filesystem::exists("keep.txt") || !std::filesystem::exists("drop.txt")) return std::string("cleaned all");
    Git::GitClean({"drop.txt"});
    if (std::filesystem::exists("drop.txt") || !std::filesystem::exists("keep.txt")) return std::string("wrong clean");

    try {
      Git::GitRestore({"never-there.txt"});
      return std::string("restoring a missing file looked like success");
    } catch (const GitError& error) {
      if (error.ExitCode() == 0) return std::string("exit code 0");
    }
    try {
      Git::GitPush();
      return std::string("pushing with no remote looked like success");
    } catch (const GitError&) {
    }
    return std::string();
  });
}

TEST(AdNetworkXmlParserTest, ReadsTheKeysInOrder) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "ids.xml";
  WriteFile(file, R"(<array note="x"><dicts><dict><string>a</string></dict><dict><other/><string>b</string></dict>
    <dict/><dict><string>c</string></dict></dicts></array>)");
  // The empty dict keeps its place as nullopt, and the unknown element before "b" is skipped.
  EXPECT_THAT(SKAdNetworkXmlParser::GetAdNetworkIds(file), testing::ElementsAre("a", "b", std::nullopt, "c"));

  WriteFile(file, "<array><list/></array>");
  EXPECT_THROW(SKAdNetworkXmlParser::GetAdNetworkIds(file), std::runtime_error);
  WriteFile(file, "<array><dicts>");
  EXPECT_THROW(SKAdNetworkXmlParser::GetAdNetworkIds(file), std::runtime_error);
  EXPECT_THROW(SKAdNetworkXmlParser::GetAdNetworkIds(folder.Path() / "missing.xml"), std::runtime_error);
}

}  // namespace

/*
 * Run connects a child's output and error to two pipes, starts it, drains both pipes and only then
 * collects its exit status. Waiting first could hang, as a child blocked on a full pipe never
 * exits. Pipe and FileActions release what they hold when Run returns or throws.
 */
#include "host/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace {

[[noreturn]] void Fail(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

class Pipe {
 public:
  Pipe() {
    // Close-on-exec keeps these descriptors out of started programs. The copies that dup2 makes in
    // the child lack the flag, so its output and error stay open.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) Fail(errno, "pipe");
  }
  ~Pipe() {
    for (int end : ends) {
      if (end >= 0) close(end);
    }
  }
  int Read() const { return ends[0]; }
  int Write() const { return ends[1]; }
  void CloseWrite() {
    close(ends[1]);
    // Keeps the destructor from closing the number again, which by then may belong to another
    // file.
    ends[1] = -1;
  }

 private:
  std::array<int, 2> ends{-1, -1};
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  posix_spawn_file_actions_t* Get() { return &actions; }

 private:
  posix_spawn_file_actions_t actions;
};

// Reads both pipes until the program closes them, so that neither can fill up and stall it.
void Drain(Pipe& output, Pipe& error, FinishedProcess& finished) {
  std::array<pollfd, 2> fds{pollfd{output.Read(), POLLIN, 0}, pollfd{error.Read(), POLLIN, 0}};
  std::array<std::string*, 2> into{&finished.output, &finished.error};
  int open = 2;
  std::array<char, 4096> buffer{};
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "poll");
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      // A hang-up can come while data is still waiting, so it leads to a read and not straight to
      // closing. What exceeds the buffer is read in the next rounds.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t count = read(fds[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        into[i]->append(buffer.data(), static_cast<size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop while the
        // other is still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

namespace Process {

FinishedProcess Run(const ProcessStartInfo& startInfo) {
  Pipe output;
  Pipe error;
  FileActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.Get(), output.Write(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.Get(), error.Write(), STDERR_FILENO);
  if (!startInfo.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(actions.Get(), startInfo.workingDirectory.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(startInfo.program.c_str()));
  for (const std::string& argument : startInfo.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // The list must end in null. Its pointers lead into `startInfo`, which outlives the call.
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, startInfo.program.c_str(), actions.Get(), nullptr, argv.data(), environ);
  if (spawned != 0) Fail(spawned, "Could not start " + startInfo.program);
  // As long as this process holds a write end, its pipe never reports its end and Drain would wait
  // forever.
  output.CloseWrite();
  error.CloseWrite();

  FinishedProcess finished;
  Drain(output, error, finished);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) Fail(errno, "waitpid");
  }
  // A program ended by a signal gets 128 plus the signal's number, as in a shell: SIGKILL, 9,
  // gives 137.
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

}  // namespace Process

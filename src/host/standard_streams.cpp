#include "host/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsClosed(int descriptor) { return fcntl(descriptor, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

namespace StandardStreams {

void OpenClosedOnes() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!IsClosed(stream)) continue;
    // A new descriptor takes the lowest free number, this one, as those below it are open by now; and it
    // is left open across exec, as a standard stream is. Without /dev/null the stream stays closed.
    open("/dev/null", O_RDWR);
  }
}

}  // namespace StandardStreams

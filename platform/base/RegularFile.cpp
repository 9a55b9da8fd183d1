#include "platform/base/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/LastError.h"

int OpenRegularFile(const std::string& Path, int Flags, mode_t Mode, DWORD& Error)
{
  // Without waiting: opening a pipe otherwise waits for its other end.
  int fd = ::open(Path.c_str(), Flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, Mode);
  if (fd < 0) {
    // A pipe opened for writing with no reader, or a socket.
    Error = errno == ENXIO ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Error = ERROR_ACCESS_DENIED;
    return -1;
  }
  // A regular file never waits anyway; the descriptor is left as a plain
  // opening leaves it.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0)
    ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

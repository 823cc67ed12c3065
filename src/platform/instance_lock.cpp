/*
 * Picks a per-user lock path and holds an flock on that file through the descriptor fd_, where -1
 * means that no lock is held.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

std::string InstanceLockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/ZAREL-Hollowfern";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) return std::string();
  std::string cache = std::string(home) + "/.cache";
  ::mkdir(cache.c_str(), 0700);  // usually there already
  return cache + "/ZAREL-Hollowfern";
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire() {
  // A second call must stop here: an flock belongs to the open file, so opening the path again
  // would collide with the lock already held.
  if (fd_ >= 0) return Result::Acquired;
  if (path_.empty()) return Result::Failed;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Result::Failed;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // close may overwrite errno, so it is saved for the choice between AlreadyRunning and Failed.
    int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Result::AlreadyRunning : Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops the lock
  fd_ = -1;
}

}  // namespace platform

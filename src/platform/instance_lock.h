// The single-instance lock: an exclusive flock on a per-user lock file. A second program that
// tries to take it while the first holds it is told so; the lock goes with the process.
#pragma once

#include <string>

namespace platform {

// The lock file "ZAREL-Hollowfern" in $XDG_RUNTIME_DIR, else in ~/.cache; empty when neither exists.
std::string InstanceLockPath();

class InstanceLock {
 public:
  enum class Result { Acquired, AlreadyRunning, Failed };

  explicit InstanceLock(std::string path) : path_(std::move(path)) {}
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Opens the lock file (never through a symbolic link) and takes the lock without waiting.
  Result Acquire();
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform

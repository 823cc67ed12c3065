#include "platform/files.h"

#include "platform/sjis.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform {
namespace {

bool EqualsIgnoringAsciiCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return i == a.size() && b[i] == 0;
}

// Finds the entry of folder `dir` whose name equals `name` without regard to ASCII case;
// an exact match wins over a folded one.
bool FindInFolder(const std::string& dir, const std::string& name, std::string& found) {
  struct stat st;
  std::string exact = dir.empty() ? name : dir + "/" + name;
  if (::lstat(exact.c_str(), &st) == 0) {
    found = name;
    return true;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (EqualsIgnoringAsciiCase(name, e->d_name)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

}  // namespace

std::string ResolvePath(const std::string& gamePath) {
  // Names on disk are UTF-8; game paths are Shift-JIS.
  bool ascii = true;
  for (unsigned char c : gamePath) ascii = ascii && c < 0x80;
  std::string path = ascii ? gamePath : SjisToUtf8(gamePath);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::string result;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string found = part;
    if (resolving && part != "." && part != "..") resolving = FindInFolder(result == "/" ? "/" : (result.empty() ? "" : result), part, found);
    if (!result.empty() && result.back() != '/') result += '/';
    result += resolving ? found : part;
  }
  return result.empty() ? path : result;
}

namespace {

bool HasParentStep(const std::string& path) {
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    if (path.compare(pos, next - pos, "..") == 0) return true;
    pos = next + 1;
  }
  return false;
}

// The real path of `path`, or of the longest part of it that exists; "" when none can be had.
std::string RealPathOfExisting(std::string path) {
  for (;;) {
    if (char* real = ::realpath(path.empty() ? "." : path.c_str(), nullptr)) {
      std::string r = real;
      std::free(real);
      return r;
    }
    if (errno != ENOENT && errno != ENOTDIR) return std::string();
    if (path.empty()) return std::string();
    const size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
}

// A relative path resolved on disk is inside the current folder: every link on its way leads
// back into the folder.
bool InsideCurrentFolder(const std::string& path) {
  const std::string folder = RealPathOfExisting(std::string());
  const std::string real = RealPathOfExisting(path);
  if (folder.empty() || real.empty()) return false;
  if (real == folder) return true;
  const std::string prefix = folder == "/" ? folder : folder + "/";
  return real.compare(0, prefix.size(), prefix) == 0;
}

// Opens a path on disk. A relative one is opened beneath the current folder, so that the kernel
// itself refuses a link that leads out on the way (the check made before stands where the
// kernel has no such open).
int OpenOnDisk(const std::string& path, int flags, mode_t mode = 0) {
  if (path.empty() || path[0] == '/') return ::open(path.empty() ? "" : path.c_str(), flags, mode);
  open_how how{};
  how.flags = uint64_t(flags);
  how.mode = flags & O_CREAT ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return int(fd);
  return ::open(path.c_str(), flags, mode);
}

// The path on disk of a game path: a relative one only when it stays in the current folder.
std::string DiskPath(const std::string& gamePath) {
  const std::string path = ResolvePath(gamePath);
  if (!path.empty() && path[0] == '/') return path;
  return ConfinedPath(gamePath);
}

bool StatOnDisk(const std::string& gamePath, struct stat& st) {
  const std::string path = DiskPath(gamePath);
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ConfinedPath(const std::string& gamePath) {
  const std::string path = ResolvePath(gamePath);
  if (path.empty() || path[0] == '/' || HasParentStep(path) || !InsideCurrentFolder(path)) return std::string();
  return path;
}

bool FileExists(const std::string& gamePath) {
  struct stat st;
  return StatOnDisk(gamePath, st) && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& gamePath) {
  struct stat st;
  return StatOnDisk(gamePath, st) && S_ISDIR(st.st_mode);
}

int OpenRead(const std::string& gamePath) {
  const std::string path = DiskPath(gamePath);
  if (path.empty()) return -1;
  // Without blocking, so that a FIFO or a device never holds the thread; only a regular file
  // is kept, and then read as usual.
  int fd = OpenOnDisk(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadExact(int handle, void* buffer, size_t count) {
  return ReadFile(handle, buffer, int64_t(count)) == int64_t(count);
}

int ReadFile(int handle, void* buffer, int64_t count) {
  if (handle < 0 || count < 0) return -1;
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(handle, p + done, size_t(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return int(done);
}

int64_t SeekFile(int handle, int64_t offset) {
  if (handle < 0 || offset < 0) return -1;
  return ::lseek(handle, offset, SEEK_SET);
}

int64_t TellFile(int handle) { return handle < 0 ? -1 : ::lseek(handle, 0, SEEK_CUR); }

int64_t FileSize(int handle) {
  struct stat st;
  if (handle < 0 || ::fstat(handle, &st) != 0) return -1;
  return st.st_size;
}

void CloseFile(int handle) {
  if (handle >= 0) ::close(handle);
}

int32_t FileDosDateTime(int handle) {
  struct stat st;
  if (handle < 0 || ::fstat(handle, &st) != 0) return -1;
  std::tm tm{};
  time_t t = st.st_mtime;
  if (!::localtime_r(&t, &tm) || tm.tm_year < 80) return -1;
  uint32_t date = uint32_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  uint32_t time = uint32_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return int32_t((date << 16) | time);
}

bool WriteFileAtomic(const std::string& gamePath, const void* data, size_t size) {
  const std::string target = DiskPath(gamePath);
  if (target.empty()) return false;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  // The folder is held open: the temporary file, the rename and the folder's sync all happen in it.
  const int dir = OpenOnDisk(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const std::string temp = name + ".tmp";
  int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    ::close(dir);
    return false;
  }
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += size_t(n);
  }
  bool ok = done == size && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
    ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    return false;
  }
  // The rename itself reaches the disk only with the folder; a file system that cannot sync a
  // folder (EINVAL) has nothing more to do.
  ok = ::fsync(dir) == 0 || errno == EINVAL;
  ::close(dir);
  return ok;
}

bool MakeFolder(const std::string& gamePath) {
  const std::string p = DiskPath(gamePath);
  return !p.empty() && (::mkdir(p.c_str(), 0755) == 0 || errno == EEXIST);
}

bool SetCurrentFolder(const std::string& gamePath) { return ::chdir(ResolvePath(gamePath).c_str()) == 0; }

std::string AbsoluteGamePath(const std::string& gamePath) {
  if (!gamePath.empty() && (gamePath[0] == '/' || gamePath[0] == '\\')) return gamePath;
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return std::string();
  std::string folder = cwd;
  std::free(cwd);
  bool ascii = true;
  for (unsigned char c : folder) ascii = ascii && c < 0x80;
  if (!ascii) folder = Utf8ToSjis(folder);
  if (folder.back() != '/') folder += '/';
  return folder + gamePath;
}

}  // namespace platform

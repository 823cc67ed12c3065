#include "platform/files.h"

#include "platform/sjis.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool FileExists(const std::string& gamePath) {
  struct stat st;
  return ::stat(ResolvePath(gamePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& gamePath) {
  struct stat st;
  return ::stat(ResolvePath(gamePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int OpenRead(const std::string& gamePath) {
  int fd = ::open(ResolvePath(gamePath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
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
  std::string target = ResolvePath(gamePath);
  std::string temp = target + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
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
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& gamePath) {
  std::string p = ResolvePath(gamePath);
  return ::mkdir(p.c_str(), 0755) == 0 || errno == EEXIST;
}

bool SetCurrentFolder(const std::string& gamePath) { return ::chdir(ResolvePath(gamePath).c_str()) == 0; }

}  // namespace platform

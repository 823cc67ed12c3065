// Files on disk. Paths inside the game use backslashes and ignore ASCII case
// ("Saves\Zarel20.Sav", "DATA\..."); these functions find the real file.
//
// A relative game path names a file inside the current folder, the install folder, and never
// anything outside it: every function here takes it through ConfinedPath, and one that leads out
// is treated as missing. Every name the game's data makes is relative. An absolute path is one
// the program built itself from the install folder or a disc's root, and is taken as given.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Turns a game path (Shift-JIS, backslashes, any ASCII case, relative to the current directory)
// into the UTF-8 path of an existing file or folder; each component is matched without
// regard to ASCII case. Components that do not exist are kept as given (slashes
// instead of backslashes), so the result can be used to create a new file.
std::string ResolvePath(const std::string& gamePath);

// The path on disk of a relative game path (as ResolvePath gives it) when it stays inside the
// current folder; "" when it is absolute, has a ".." component or leads out through a link.
std::string ConfinedPath(const std::string& gamePath);

bool FileExists(const std::string& gamePath);    // a regular file
bool FolderExists(const std::string& gamePath);  // a directory

// File handles are plain descriptors; -1 means none. Reads and seeks report -1 on error.
// OpenRead opens regular files only, and never waits: a FIFO, a device or a folder is -1.
int OpenRead(const std::string& gamePath);
int ReadFile(int handle, void* buffer, int64_t count);  // bytes read, 0 at the end, -1 on error
bool ReadExact(int handle, void* buffer, size_t count);  // all `count` bytes, or false
int64_t SeekFile(int handle, int64_t offset);           // absolute seek; the new position or -1
int64_t TellFile(int handle);
int64_t FileSize(int handle);
void CloseFile(int handle);

// Last-write time of an open file as a DOS date and time in local time
// (date in the high 16 bits, time in the low 16 bits); -1 when unknown.
int32_t FileDosDateTime(int handle);

// Writes a whole file through a temporary file in the same folder renamed over the old one,
// so that a failed write never destroys what was there; the file and then the folder are
// synced, so that the new file is the one found after a power cut. Creates no folders.
bool WriteFileAtomic(const std::string& gamePath, const void* data, size_t size);

bool MakeFolder(const std::string& gamePath);

// Makes an existing folder the process's current directory; false (and nothing changed) otherwise.
// The folder is the user's own choice (the install folder) and is not confined.
bool SetCurrentFolder(const std::string& gamePath);

// A relative game path made absolute against the current folder (Shift-JIS, backslashes kept);
// an absolute one unchanged; "" when the current folder cannot be read.
std::string AbsoluteGamePath(const std::string& gamePath);

}  // namespace platform

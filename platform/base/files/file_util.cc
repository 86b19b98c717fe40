/*
 * Wraps POSIX calls, and std::filesystem for recursive work, in functions that turn each failure
 * into false or an empty result. Descriptors that are read or written sit in a ScopedFd, so early
 * returns close them, and calls that a signal may interrupt go through RetryOnEintr. Writers share
 * WriteFileImpl, while sized reads go through ReadUpTo. Move builds on the copy and delete
 * functions when a plain rename cannot cross file systems. No state is kept between calls, so a
 * check such as PathExists may be outdated by the time its answer is used.
 */
#include "base/files/file_util.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"

namespace base {
namespace {

// Repeats a system call interrupted by a signal.
template <typename F>
auto RetryOnEintr(F call) {
  // Only -1 with EINTR repeats the call. Any other failure is returned with errno as the last
  // attempt left it, which callers go on to inspect.
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

// Closes a descriptor when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  // A copy would close the same descriptor a second time.
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() { Reset(); }
  int get() const { return fd_; }
  bool is_valid() const { return fd_ >= 0; }
  // Closes now; false when close reported an error (lost writes).
  bool Reset() {
    if (fd_ < 0) return true;
    int result = close(fd_);
    // Marks the descriptor as gone, so the destructor does nothing after an explicit Reset(). A
    // second close could hit an unrelated file that had since been given the same number.
    fd_ = -1;
    return result == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

// write() may take only part of the data, so the loop moves on by what was accepted: if 3 of 10
// bytes go out, the next call offers the remaining 7. A result of 0 is treated as failure, since
// retrying it could loop forever.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = RetryOnEintr([&] { return write(fd, data, size); });
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The caller's flags decide what happens to existing content: O_TRUNC drops it, O_APPEND keeps it.
// The file is created if missing in both cases. A failure part way leaves the bytes already
// written in place.
bool WriteFileImpl(const FilePath& path, const char* data, size_t size,
                   int flags) {
  ScopedFd fd(RetryOnEintr([&] {
    return open(path.value().c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC,
                0666);
  }));
  if (!fd.is_valid()) return false;
  if (!WriteAll(fd.get(), data, size)) return false;
  // Closes explicitly because some write errors only show up at close; the destructor would
  // discard that result.
  return fd.Reset();
}

std::string RandomSuffix() {
  static constexpr char kChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) {
    // sizeof counts the literal's closing NUL, so one is subtracted to keep it out of the suffix.
    suffix.push_back(kChars[RandGenerator(sizeof(kChars) - 1)]);
  }
  return suffix;
}

}  // namespace

// access() follows links, so a link whose target is gone counts as missing here while IsLink()
// still reports it.
bool PathExists(const FilePath& path) {
  return access(path.value().c_str(), F_OK) == 0;
}

bool DirectoryExists(const FilePath& path) {
  struct stat info;
  return stat(path.value().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathIsReadable(const FilePath& path) {
  return access(path.value().c_str(), R_OK) == 0;
}

bool PathIsWritable(const FilePath& path) {
  return access(path.value().c_str(), W_OK) == 0;
}

// lstat() looks at the link itself; stat() would describe its target and never report a link.
bool IsLink(const FilePath& path) {
  struct stat info;
  return lstat(path.value().c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A directory that cannot be opened gives false, so false does not prove that it has entries. The
// scan stops at the first name other than "." and "..", which are listed even in an empty
// directory.
bool IsDirectoryEmpty(const FilePath& dir_path) {
  DIR* dir = opendir(dir_path.value().c_str());
  if (!dir) return false;
  bool empty = true;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  closedir(dir);
  return empty;
}

namespace {

// Reads |size| bytes into |into|, or fewer when the file ends first; false
// on a read error. |*total| is what was read either way.
bool ReadUpTo(int fd, char* into, size_t size, size_t* total) {
  *total = 0;
  while (*total < size) {
    ssize_t got = RetryOnEintr([&] { return read(fd, into + *total, size - *total); });
    if (got < 0) return false;
    // End of file is not an error here; callers detect a short file by comparing the total with
    // the size they asked for.
    if (got == 0) return true;
    *total += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool ReadFileToStringWithMaxSize(const FilePath& path, std::string* contents,
                                 size_t max_size) {
  // Cleared before any check, so a refused or unopenable path leaves an empty string rather than
  // the caller's old text.
  if (contents) contents->clear();
  if (path.ReferencesParent()) {
    // Callers build these paths from pieces; a ".." is never meant.
    return false;
  }
  ScopedFd fd(RetryOnEintr(
      [&] { return open(path.value().c_str(), O_RDONLY | O_CLOEXEC); }));
  if (!fd.is_valid()) return false;
  struct stat info;
  const bool has_info = fstat(fd.get(), &info) == 0;
  // Opening a directory read-only succeeds, so it has to be turned away explicitly.
  if (has_info && S_ISDIR(info.st_mode)) return false;
  size_t total = 0;
  // A regular file's size is known: it is read straight into the string
  // (one allocation, no copy through a smaller buffer); what a growing file
  // adds meanwhile is read after it as from any other file.
  if (contents && has_info && S_ISREG(info.st_mode) && info.st_size > 0) {
    // Capping at max_size keeps a huge file from causing a huge allocation.
    const size_t expected = std::min(static_cast<size_t>(info.st_size), max_size);
    contents->resize(expected);
    const bool read_ok = ReadUpTo(fd.get(), contents->data(), expected, &total);
    // Either a read error or a file that shrank after fstat(). The string is cut back to the bytes
    // really read, dropping the zero padding from resize(); a shrunken file still counts as
    // success.
    if (!read_ok || total < expected) {
      contents->resize(total);
      return read_ok;
    }
  }

  // Serves files without a usable size and calls with null contents. After a full sized read it
  // also finds out whether anything follows.
  char buffer[1 << 16];
  while (true) {
    ssize_t got = RetryOnEintr([&] { return read(fd.get(), buffer, sizeof(buffer)); });
    if (got < 0) return false;
    if (got == 0) return true;
    size_t take = static_cast<size_t>(got);
    // total never exceeds max_size, so the subtraction below cannot wrap. With max_size 4 and a
    // 10-byte regular file, the sized read took 4 bytes; this read gets 6, appends 0 of them and
    // fails. A file of exactly 4 bytes reads 0 here and succeeds.
    if (total + take > max_size) {
      if (contents) contents->append(buffer, max_size - total);
      return false;
    }
    if (contents) contents->append(buffer, take);
    total += take;
  }
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  return ReadFileToStringWithMaxSize(path, contents,
                                     std::numeric_limits<size_t>::max());
}

std::optional<std::vector<uint8_t>> ReadFileToBytes(const FilePath& path) {
  std::string contents;
  if (!ReadFileToString(path, &contents)) return std::nullopt;
  return std::vector<uint8_t>(contents.begin(), contents.end());
}

std::optional<AlignedFileBytes> ReadFileToAlignedBytes(const FilePath& path, size_t max_size) {
  if (path.ReferencesParent()) return std::nullopt;
  ScopedFd fd(RetryOnEintr([&] { return open(path.value().c_str(), O_RDONLY | O_CLOEXEC); }));
  if (!fd.is_valid()) return std::nullopt;
  struct stat info;
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<uint64_t>(info.st_size) > max_size) {
    return std::nullopt;
  }
  AlignedFileBytes file;
  file.size = static_cast<size_t>(info.st_size);
  // Rounds up to whole 8-byte words: 9 bytes need (9 + 7) / 8 = 2 words. An empty file still gets
  // one word. The array starts uninitialized, so only the first file.size bytes, those exposed by
  // bytes(), have meaning.
  file.words.reset(new uint64_t[std::max<size_t>((file.size + 7) / 8, 1)]);
  auto* into = reinterpret_cast<char*>(file.words.get());
  size_t total = 0;
  if (!ReadUpTo(fd.get(), into, file.size, &total) || total != file.size) return std::nullopt;
  return file;
}

bool WriteFile(const FilePath& path, std::string_view data) {
  return WriteFileImpl(path, data.data(), data.size(), O_TRUNC);
}

bool WriteFile(const FilePath& path, std::span<const uint8_t> data) {
  return WriteFileImpl(path, reinterpret_cast<const char*>(data.data()),
                       data.size(), O_TRUNC);
}

bool AppendToFile(const FilePath& path, std::string_view data) {
  return WriteFileImpl(path, data.data(), data.size(), O_APPEND);
}

bool CreateDirectory(const FilePath& full_path) {
  if (full_path.empty()) return false;
  if (DirectoryExists(full_path)) return true;
  // Create the missing ancestors first, outermost first.
  std::vector<FilePath> missing;
  // Climbs until an existing directory is found. For "/a/b/c" with only "/a" present, the list
  // becomes "/a/b/c", "/a/b".
  for (FilePath path = full_path; !DirectoryExists(path);
       path = path.DirName()) {
    missing.push_back(path);
    // DirName() of "/" or "." is the path itself, so without this stop the loop might never end.
    if (path.DirName() == path) break;
  }
  // The list runs from the innermost path outwards; walking it backwards gives mkdir() an existing
  // parent each time.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (DirectoryExists(*it)) continue;
    if (mkdir(it->value().c_str(), 0700) != 0) {
      // Another thread may have made it meanwhile.
      if (errno != EEXIST || !DirectoryExists(*it)) return false;
    }
  }
  return true;
}

bool DeleteFile(const FilePath& path) {
  struct stat info;
  // lstat() keeps a link to a directory from being taken for the directory: the link is unlinked
  // and its target stays.
  if (lstat(path.value().c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode)) return rmdir(path.value().c_str()) == 0;
  return unlink(path.value().c_str()) == 0;
}

bool DeletePathRecursively(const FilePath& path) {
  std::error_code error;
  std::filesystem::remove_all(path.value(), error);
  // IsLink() is needed beside PathExists(), which would report a leftover dangling link as gone.
  return !error && !IsLink(path) && !PathExists(path);
}

std::optional<int64_t> GetFileSize(const FilePath& path) {
  struct stat info;
  if (stat(path.value().c_str(), &info) != 0) return std::nullopt;
  return static_cast<int64_t>(info.st_size);
}

bool GetFileSize(const FilePath& path, int64_t* file_size) {
  std::optional<int64_t> size = GetFileSize(path);
  if (!size) return false;
  *file_size = *size;
  return true;
}

bool ReplaceFile(const FilePath& from_path, const FilePath& to_path) {
  return rename(from_path.value().c_str(), to_path.value().c_str()) == 0;
}

bool Move(const FilePath& from_path, const FilePath& to_path) {
  if (rename(from_path.value().c_str(), to_path.value().c_str()) == 0) {
    return true;
  }
  // Only EXDEV, a rename across file systems, is worth a copy; other errors would not be cured by
  // one.
  if (errno != EXDEV) return false;
  // Across file systems: copy, then remove the source.
  if (DirectoryExists(from_path)) {
    if (!CopyDirectory(from_path, to_path, true)) return false;
  } else if (!CopyFile(from_path, to_path)) {
    return false;
  }
  // Runs only after the copy succeeded, so a failed copy leaves the source intact. If the delete
  // fails, the result is false although the copy is in place.
  return DeletePathRecursively(from_path);
}

bool CopyFile(const FilePath& from_path, const FilePath& to_path) {
  ScopedFd in(RetryOnEintr([&] {
    return open(from_path.value().c_str(), O_RDONLY | O_CLOEXEC);
  }));
  if (!in.is_valid()) return false;
  struct stat info;
  if (fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  ScopedFd out(RetryOnEintr([&] {
    // The source's permission bits apply only when the target is newly created, and the umask
    // still filters them; an existing target keeps its own mode.
    return open(to_path.value().c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777);
  }));
  if (!out.is_valid()) return false;
  char buffer[1 << 16];
  while (true) {
    ssize_t got = RetryOnEintr([&] { return read(in.get(), buffer, sizeof(buffer)); });
    if (got < 0) return false;
    if (got == 0) break;
    if (!WriteAll(out.get(), buffer, static_cast<size_t>(got))) return false;
  }
  return out.Reset();
}

bool CopyDirectory(const FilePath& from_path, const FilePath& to_path,
                   bool recursive) {
  std::error_code error;
  // Files already in the target are overwritten, and links are copied as links instead of being
  // followed.
  auto options = std::filesystem::copy_options::overwrite_existing |
                 std::filesystem::copy_options::copy_symlinks;
  if (recursive) options |= std::filesystem::copy_options::recursive;
  std::filesystem::copy(from_path.value(), to_path.value(), options, error);
  return !error;
}

bool GetTempDir(FilePath* path) {
  // An empty TMPDIR is treated like an unset one, and the directory is not checked for existence.
  const char* tmp = getenv("TMPDIR");
  *path = FilePath(tmp && *tmp ? tmp : "/tmp");
  return true;
}

bool CreateTemporaryDirInDir(const FilePath& base_dir, std::string_view prefix,
                             FilePath* new_dir) {
  // The random part belongs to the new folder's own name, also when there
  // is no prefix (never to the base folder's).
  std::string pattern = base_dir.Append(std::string(prefix) + "XXXXXX").value();
  if (base_dir.empty()) return false;
  // mkdtemp() replaces the six trailing X characters in place, so it needs a writable,
  // NUL-terminated copy. With base "/tmp" and prefix "ab" the pattern is "/tmp/abXXXXXX".
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return false;
  *new_dir = FilePath(buffer.data());
  return true;
}

bool CreateNewTempDirectory(std::string_view prefix, FilePath* new_temp_path) {
  FilePath temp_dir;
  if (!GetTempDir(&temp_dir)) return false;
  return CreateTemporaryDirInDir(
      temp_dir, prefix.empty() ? std::string_view("talvex.") : prefix,
      new_temp_path);
}

bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    FilePath candidate = dir.Append(".talvex_tmp_" + RandomSuffix());
    // O_EXCL makes the existence check and the creation one step, so two processes cannot both
    // claim the same name.
    int fd = RetryOnEintr([&] {
      return open(candidate.value().c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
    if (fd >= 0) {
      close(fd);
      *temp_file = candidate;
      return true;
    }
    // Only a name clash is worth another random suffix; an error such as a missing directory would
    // recur on each attempt.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool GetCurrentDirectory(FilePath* path) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof(buffer))) return false;
  *path = FilePath(buffer);
  return true;
}

FilePath MakeAbsoluteFilePath(const FilePath& input) {
  char buffer[PATH_MAX];
  if (!realpath(input.value().c_str(), buffer)) return FilePath();
  return FilePath(buffer);
}

bool GetPosixFilePermissions(const FilePath& path, int* mode) {
  struct stat info;
  // stat() follows links, so the mode is that of the target. The mask drops the file type and the
  // set-ID and sticky bits.
  if (stat(path.value().c_str(), &info) != 0) return false;
  *mode = static_cast<int>(info.st_mode & 0777);
  return true;
}

bool SetPosixFilePermissions(const FilePath& path, int mode) {
  // Bits outside 0777 are ignored: 04755 is applied as 0755.
  return chmod(path.value().c_str(), static_cast<mode_t>(mode & 0777)) == 0;
}

}  // namespace base

// File system helpers over POSIX calls. Every function reports failure as a
// return value; none aborts on a missing or unreadable file. These block:
// call them on a sequence that may block.
#ifndef BASE_FILES_FILE_UTIL_H_
#define BASE_FILES_FILE_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace base {

bool PathExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);
bool PathIsReadable(const FilePath& path);
bool PathIsWritable(const FilePath& path);
bool IsLink(const FilePath& path);
bool IsDirectoryEmpty(const FilePath& dir_path);

// Reads the whole file. |contents| may be null to only test readability.
// On failure |contents| holds what was read before it. A path with a ".."
// component is refused: callers build paths from parts and never mean one.
[[nodiscard]] bool ReadFileToString(const FilePath& path,
                                    std::string* contents);
// As above, but fails once the file holds more than |max_size| bytes; then
// |contents| holds the first |max_size| bytes.
[[nodiscard]] bool ReadFileToStringWithMaxSize(const FilePath& path,
                                               std::string* contents,
                                               size_t max_size);
std::optional<std::vector<uint8_t>> ReadFileToBytes(const FilePath& path);

// A whole file's bytes in one 8-byte-aligned buffer, so that fixed-size
// records inside it can be read in place.
struct AlignedFileBytes {
  std::unique_ptr<uint64_t[]> words;
  size_t size = 0;
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(words.get()), size};
  }
};
// Reads a regular file straight into a buffer of its size (no copy through
// a smaller one). Nothing when it cannot be read, is not a regular file,
// holds more than |max_size| bytes or is cut short while it is read.
std::optional<AlignedFileBytes> ReadFileToAlignedBytes(const FilePath& path, size_t max_size);

// Creates or truncates the file and writes |data|. Not atomic: see
// ImportantFileWriter::WriteFileAtomically for files that must never be
// seen half-written.
[[nodiscard]] bool WriteFile(const FilePath& path, std::string_view data);
[[nodiscard]] bool WriteFile(const FilePath& path,
                             std::span<const uint8_t> data);
[[nodiscard]] bool AppendToFile(const FilePath& path, std::string_view data);

// Creates the directory and any missing parents. True if it exists after.
[[nodiscard]] bool CreateDirectory(const FilePath& full_path);

// Deletes a file or an empty directory. A path that does not exist counts
// as deleted.
[[nodiscard]] bool DeleteFile(const FilePath& path);
// Deletes a file or a directory with everything below it. Symbolic links
// are removed, never followed.
[[nodiscard]] bool DeletePathRecursively(const FilePath& path);

std::optional<int64_t> GetFileSize(const FilePath& path);
[[nodiscard]] bool GetFileSize(const FilePath& path, int64_t* file_size);

// Renames |from_path| to |to_path| (replacing a file there). Falls back to
// copy and delete across file systems.
[[nodiscard]] bool Move(const FilePath& from_path, const FilePath& to_path);
// Renames within one file system only; replaces |to_path|.
[[nodiscard]] bool ReplaceFile(const FilePath& from_path,
                               const FilePath& to_path);
// Copies one regular file, replacing |to_path|.
[[nodiscard]] bool CopyFile(const FilePath& from_path, const FilePath& to_path);
// Copies a directory; with |recursive| everything below it too.
[[nodiscard]] bool CopyDirectory(const FilePath& from_path,
                                 const FilePath& to_path, bool recursive);

// The system's temporary directory ($TMPDIR or /tmp).
[[nodiscard]] bool GetTempDir(FilePath* path);
// Creates a new, uniquely named directory inside |base_dir| whose name
// starts with |prefix|; private to this user (mode 0700).
[[nodiscard]] bool CreateTemporaryDirInDir(const FilePath& base_dir,
                                           std::string_view prefix,
                                           FilePath* new_dir);
[[nodiscard]] bool CreateNewTempDirectory(std::string_view prefix,
                                          FilePath* new_temp_path);
// Creates a new empty file with a unique name inside |dir|.
[[nodiscard]] bool CreateTemporaryFileInDir(const FilePath& dir,
                                            FilePath* temp_file);

[[nodiscard]] bool GetCurrentDirectory(FilePath* path);
// The absolute path with symbolic links and "." / ".." resolved, or an
// empty path when it does not exist.
FilePath MakeAbsoluteFilePath(const FilePath& input);

// POSIX permission bits (0777 mask).
[[nodiscard]] bool GetPosixFilePermissions(const FilePath& path, int* mode);
[[nodiscard]] bool SetPosixFilePermissions(const FilePath& path, int mode);

}  // namespace base

#endif  // BASE_FILES_FILE_UTIL_H_

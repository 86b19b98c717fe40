// A temporary directory that is deleted, with everything in it, when the
// owner goes away. Move-only.
#ifndef BASE_FILES_SCOPED_TEMP_DIR_H_
#define BASE_FILES_SCOPED_TEMP_DIR_H_

#include "base/files/file_path.h"

namespace base {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(ScopedTempDir&&) noexcept;
  ScopedTempDir& operator=(ScopedTempDir&&);
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  // Deletes the directory, ignoring failure (use Delete() to see it).
  ~ScopedTempDir();

  // Creates a unique directory in the system temp directory. False when one
  // is already held or creation fails.
  [[nodiscard]] bool CreateUniqueTempDir();
  // Creates a unique directory inside |base_path|.
  [[nodiscard]] bool CreateUniqueTempDirUnderPath(const FilePath& base_path);
  // Takes ownership of an existing directory (created if missing).
  [[nodiscard]] bool Set(const FilePath& path);

  // Deletes the directory now; false on failure (the path is kept).
  [[nodiscard]] bool Delete();
  // Gives up ownership: the directory is no longer deleted.
  FilePath Take();

  // The held directory; must be valid (checked).
  const FilePath& GetPath() const;
  bool IsValid() const { return !path_.empty(); }

 private:
  FilePath path_;
};

}  // namespace base

#endif  // BASE_FILES_SCOPED_TEMP_DIR_H_

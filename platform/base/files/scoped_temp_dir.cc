/*
 * Owns a directory and deletes it with its contents on destruction; a non-empty path_ marks
 * ownership, so every hand-over must clear it in the old owner.
 */
#include "base/files/scoped_temp_dir.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {
namespace {
constexpr char kTempDirPrefix[] = "talvex_scoped_dir";
}  // namespace

ScopedTempDir::ScopedTempDir() = default;

ScopedTempDir::ScopedTempDir(ScopedTempDir&& other) noexcept
    : path_(other.Take()) {}

ScopedTempDir& ScopedTempDir::operator=(ScopedTempDir&& other) {
  if (this != &other) {
    if (IsValid() && !Delete()) {
      LOG(WARNING) << "could not delete temp dir " << path_;
    }
    // Runs even if the old directory could not be deleted; that one then stays on disk without an
    // owner.
    path_ = other.Take();
  }
  return *this;
}

ScopedTempDir::~ScopedTempDir() {
  if (IsValid() && !Delete()) {
    LOG(WARNING) << "could not delete temp dir " << path_;
  }
}

bool ScopedTempDir::CreateUniqueTempDir() {
  if (IsValid()) return false;
  return CreateNewTempDirectory(kTempDirPrefix, &path_);
}

bool ScopedTempDir::CreateUniqueTempDirUnderPath(const FilePath& base_path) {
  if (IsValid()) return false;
  if (!CreateDirectory(base_path)) return false;
  return CreateTemporaryDirInDir(base_path, kTempDirPrefix, &path_);
}

bool ScopedTempDir::Set(const FilePath& path) {
  if (IsValid() || path.empty()) return false;
  // An existing directory is adopted with whatever it already holds, all of which is deleted
  // later.
  if (!DirectoryExists(path) && !CreateDirectory(path)) return false;
  path_ = path;
  return true;
}

bool ScopedTempDir::Delete() {
  if (!IsValid()) return false;
  // On failure path_ is kept, so the delete can be tried again.
  if (!DeletePathRecursively(path_)) return false;
  path_.clear();
  return true;
}

FilePath ScopedTempDir::Take() { return std::exchange(path_, FilePath()); }

const FilePath& ScopedTempDir::GetPath() const {
  CHECK(IsValid()) << "ScopedTempDir used before a directory was created";
  return path_;
}

}  // namespace base

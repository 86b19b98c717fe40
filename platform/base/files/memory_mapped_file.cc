/*
 * Maps a non-empty regular file read-only and holds the mapping until destruction.
 */
#include "base/files/memory_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

MemoryMappedFile::MemoryMappedFile() = default;

MemoryMappedFile::~MemoryMappedFile() {
  if (data_) munmap(const_cast<uint8_t*>(data_), length_);
}

bool MemoryMappedFile::Initialize(const FilePath& path) {
  // A second call fails and keeps the first mapping, so pointers already handed out stay valid.
  if (data_) return false;
  const int fd = open(path.value().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
    close(fd);
    return false;
  }
  void* mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor, so it can be closed at once.
  close(fd);
  if (mapped == MAP_FAILED) return false;
  data_ = static_cast<const uint8_t*>(mapped);
  length_ = static_cast<size_t>(info.st_size);
  return true;
}

}  // namespace base

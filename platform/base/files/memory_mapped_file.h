// A whole file mapped read-only into memory. An empty file cannot be mapped.
// Move-only; unmaps when destroyed.
#ifndef BASE_FILES_MEMORY_MAPPED_FILE_H_
#define BASE_FILES_MEMORY_MAPPED_FILE_H_

#include <cstddef>
#include <cstdint>

#include "base/files/file_path.h"

namespace base {

class MemoryMappedFile {
 public:
  MemoryMappedFile();
  MemoryMappedFile(const MemoryMappedFile&) = delete;
  MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;
  ~MemoryMappedFile();

  // Maps `path`; false (and nothing mapped) when it cannot be opened, is not
  // a regular file, is empty or cannot be mapped.
  [[nodiscard]] bool Initialize(const FilePath& path);

  const uint8_t* data() const { return data_; }
  size_t length() const { return length_; }
  bool IsValid() const { return data_ != nullptr; }

 private:
  const uint8_t* data_ = nullptr;
  size_t length_ = 0;
};

}  // namespace base

#endif  // BASE_FILES_MEMORY_MAPPED_FILE_H_

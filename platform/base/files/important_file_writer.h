// Writes files that must never be seen half-written (settings, keys, lists).
// The data goes to a temporary file in the same directory, is flushed to
// disk, and then renamed over the target, so readers see either the old or
// the new contents, also after a crash.
#ifndef BASE_FILES_IMPORTANT_FILE_WRITER_H_
#define BASE_FILES_IMPORTANT_FILE_WRITER_H_

#include <string_view>

#include "base/files/file_path.h"

namespace base {

class ImportantFileWriter {
 public:
  ImportantFileWriter() = delete;

  // Blocks. Returns false (and leaves the old file untouched, with no
  // temporary file left behind) when any step fails. |histogram_suffix|
  // names the caller in failure histograms.
  [[nodiscard]] static bool WriteFileAtomically(
      const FilePath& path, std::string_view data,
      std::string_view histogram_suffix = std::string_view());
};

}  // namespace base

#endif  // BASE_FILES_IMPORTANT_FILE_WRITER_H_

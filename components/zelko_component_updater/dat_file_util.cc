/*
 * Two whole-file readers that report failure by logging and returning an empty result, so a caller
 * cannot tell a missing file from an empty one. The byte form checks the size before and after
 * reading; the text form has no size limit.
 */
#include "components/zelko_component_updater/dat_file_util.h"

#include <cstdio>
#include <limits>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace zelko_component_updater {

DATFileDataBuffer GetDATFileData(const base::FilePath& file_path) {
  DATFileDataBuffer buffer;
  int64_t size = 0;
  if (!base::PathExists(file_path) || !base::GetFileSize(file_path, &size) || size <= 0) {
    LOG(ERROR) << "GetDATFileData: "
               << "the dat file is not found or corrupted " << file_path.value();
    return buffer;
  }
  // 2147483647 bytes is the largest size accepted.
  if (size > std::numeric_limits<int32_t>::max()) {
    LOG(ERROR) << "GetDATFileData: cannot "
               << "read dat file " << file_path.value();
    return buffer;
  }
  std::string contents;
  // The file may change under us: whatever is read must be exactly the size
  // seen a moment ago, or the data is not trusted.
  if (!base::ReadFileToStringWithMaxSize(file_path, &contents, static_cast<size_t>(size)) ||
      contents.size() != static_cast<size_t>(size)) {
    // With 100 bytes seen, a file grown to 120 fails the read, and one cut to 80 fails the
    // comparison.
    LOG(ERROR) << "GetDATFileData: cannot "
               << "read dat file " << file_path.value();
    return buffer;
  }
  buffer.assign(contents.begin(), contents.end());
  return buffer;
}

std::string GetDATFileAsString(const base::FilePath& file_path) {
  std::string contents;
  if (!base::ReadFileToString(file_path, &contents) || contents.empty()) {
    LOG(ERROR) << "GetDATFileAsString: cannot "
               << "read dat file " << file_path.value();
    // A failed read may leave part of the file in `contents`.
    contents.clear();
  }
  return contents;
}

}  // namespace zelko_component_updater

#include "base/files/important_file_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace base {
namespace {

bool WriteAndSync(const FilePath& path, std::string_view data) {
  int fd;
  do {
    fd = open(path.value().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const char* next = data.data();
  size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    ssize_t written = write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    next += written;
    left -= static_cast<size_t>(written);
  }
  // The rename must not reach the disk before the data does.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0 && errno != EINTR) ok = false;
  return ok;
}

}  // namespace

bool ImportantFileWriter::WriteFileAtomically(
    const FilePath& path, std::string_view data,
    std::string_view histogram_suffix) {
  FilePath temp_file;
  if (!CreateTemporaryFileInDir(path.DirName(), &temp_file)) {
    LOG(WARNING) << "atomic write of " << path
                 << ": cannot create a temporary file";
    return false;
  }
  if (!WriteAndSync(temp_file, data)) {
    LOG(WARNING) << "atomic write of " << path << ": writing failed";
    (void)DeleteFile(temp_file);
    return false;
  }
  if (!ReplaceFile(temp_file, path)) {
    LOG(WARNING) << "atomic write of " << path << ": rename failed";
    (void)DeleteFile(temp_file);
    return false;
  }
  return true;
}

}  // namespace base

#include "services/network/upload_body_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "net/base/net_errors.h"

namespace network {
namespace {

uint64_t ElementLength(const ResourceRequestBody::Element& element) {
  return element.type == ResourceRequestBody::Element::Type::kBytes ? element.bytes.size()
                                                                     : element.length;
}

// Opens `path` below `folder` one component at a time, following no link on
// the way (the folder itself is opened as given): a descriptor, or -1 with
// errno set (ELOOP for a link, EACCES for a path that does not lie below
// the folder).
int OpenWithoutLinksBelow(const base::FilePath& folder, const base::FilePath& path, int flags) {
  base::FilePath relative;
  if (!folder.AppendRelativePath(path, &relative)) {
    errno = EACCES;
    return -1;
  }
  const std::vector<std::string> components = relative.GetComponents();
  for (const std::string& component : components) {
    if (component == "." || component == "..") {
      errno = EACCES;
      return -1;
    }
  }
  int directory = open(folder.value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (size_t i = 0; directory >= 0 && i + 1 < components.size(); ++i) {
    const int next = openat(directory, components[i].c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int saved = errno;
    close(directory);
    errno = saved;
    directory = next;
  }
  if (directory < 0) {
    return -1;
  }
  const int fd = openat(directory, components.back().c_str(), flags | O_NOFOLLOW);
  const int saved = errno;
  close(directory);
  errno = saved;
  return fd;
}

}  // namespace

UploadBodyReader::UploadBodyReader(scoped_refptr<const ResourceRequestBody> body)
    : body_(std::move(body)) {}

UploadBodyReader::~UploadBodyReader() { CloseFile(); }

void UploadBodyReader::CloseFile() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void UploadBodyReader::Rewind() {
  CloseFile();
  element_ = 0;
  element_offset_ = 0;
  pending_error_ = net::OK;
}

int UploadBodyReader::OpenFile() {
  const ResourceRequestBody::Element& element = body_->elements()[element_];
  // Non-blocking: opening a pipe must not wait for a writer.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (element.follow_link ? 0 : O_NOFOLLOW);
  fd_ = element.no_links_below.empty()
            ? open(element.path.value().c_str(), flags)
            : OpenWithoutLinksBelow(element.no_links_below, element.path, flags);
  // A link where the body was built without one (the file, or with a folder
  // given, any component below it): what the walk saw has changed.
  if (fd_ < 0 && !element.follow_link &&
      (errno == ELOOP || (errno == ENOTDIR && !element.no_links_below.empty()))) {
    return net::ERR_UPLOAD_FILE_CHANGED;
  }
  if (fd_ < 0) {
    return errno == ENOENT || errno == ENOTDIR ? net::ERR_FILE_NOT_FOUND : net::ERR_ACCESS_DENIED;
  }
  struct stat info {};
  // Only a regular file has a length to hold the range to; a pipe or a
  // device would send whatever it yields.
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
      element.offset > static_cast<uint64_t>(info.st_size) ||
      element.length > static_cast<uint64_t>(info.st_size) - element.offset) {
    CloseFile();
    return net::ERR_UPLOAD_FILE_CHANGED;
  }
  return net::OK;
}

int64_t UploadBodyReader::Read(char* buffer, size_t capacity) {
  if (!body_) return 0;
  if (pending_error_ != net::OK) return pending_error_;
  size_t filled = 0;
  const int error = Fill(buffer, capacity, &filled);
  if (error != net::OK && filled == 0) return error;
  // What came before a failure goes out first; the failure with the next read.
  pending_error_ = error;
  return static_cast<int64_t>(filled);
}

int UploadBodyReader::Fill(char* buffer, size_t capacity, size_t* filled_out) {
  size_t& filled = *filled_out;
  const auto& elements = body_->elements();
  while (filled < capacity && element_ < elements.size()) {
    const ResourceRequestBody::Element& element = elements[element_];
    const uint64_t left = ElementLength(element) - element_offset_;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, capacity - filled));
    if (want > 0 && element.type == ResourceRequestBody::Element::Type::kBytes) {
      std::memcpy(buffer + filled, element.bytes.data() + element_offset_, want);
    } else if (want > 0) {
      if (fd_ < 0) {
        if (const int error = OpenFile(); error != net::OK) return error;
      }
      ssize_t got;
      do {
        got = pread(fd_, buffer + filled, want,
                    static_cast<off_t>(element.offset + element_offset_));
      } while (got < 0 && errno == EINTR);
      if (got < 0) return net::ERR_ACCESS_DENIED;
      // The file ended inside its range: it shrank after it was opened.
      if (got == 0) return net::ERR_UPLOAD_FILE_CHANGED;
      filled += static_cast<size_t>(got);
      element_offset_ += static_cast<uint64_t>(got);
      continue;
    }
    filled += want;
    element_offset_ += want;
    if (element_offset_ == ElementLength(element)) {
      CloseFile();
      ++element_;
      element_offset_ = 0;
    }
  }
  return net::OK;
}

// static
int UploadBodyReader::ReadAll(scoped_refptr<const ResourceRequestBody> body, size_t max_size,
                              std::string* out) {
  out->clear();
  if (!body) return net::OK;
  if (body->size() > max_size) return net::ERR_FILE_TOO_BIG;
  UploadBodyReader reader(std::move(body));
  out->resize(static_cast<size_t>(reader.size()));
  size_t filled = 0;
  while (filled < out->size()) {
    const int64_t got = reader.Read(out->data() + filled, out->size() - filled);
    if (got < 0) {
      out->clear();
      return static_cast<int>(got);
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  return net::OK;
}

}  // namespace network

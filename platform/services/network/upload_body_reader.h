// Reads a request body from its start, piece by piece, for sending: in-memory
// bytes as they are, file ranges from their files at the time of the read.
//
// A file that is missing or unreadable fails the read with
// net::ERR_FILE_NOT_FOUND or net::ERR_ACCESS_DENIED; one that no longer holds
// its whole range (it shrank, or is not a regular file) with
// net::ERR_UPLOAD_FILE_CHANGED. Blocking: for the network worker thread or a
// thread-pool sequence that may block, never the UI thread.
#ifndef SERVICES_NETWORK_UPLOAD_BODY_READER_H_
#define SERVICES_NETWORK_UPLOAD_BODY_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/resource_request.h"

namespace network {

class UploadBodyReader {
 public:
  explicit UploadBodyReader(scoped_refptr<const ResourceRequestBody> body);
  UploadBodyReader(const UploadBodyReader&) = delete;
  UploadBodyReader& operator=(const UploadBodyReader&) = delete;
  ~UploadBodyReader();

  uint64_t size() const { return body_ ? body_->size() : 0; }

  // Fills `buffer` with up to `capacity` next bytes: the count (0 only at
  // the end), or a net error (negative). Bytes read before a failure come
  // first; the failure comes with the next call.
  int64_t Read(char* buffer, size_t capacity);
  // Back to the first byte, for sending the body again.
  void Rewind();

  // The whole body, when it is at most `max_size` bytes; the net error
  // otherwise (net::ERR_FILE_TOO_BIG when it is larger).
  static int ReadAll(scoped_refptr<const ResourceRequestBody> body, size_t max_size,
                     std::string* out);

 private:
  // Opens the current element's file and checks it holds the range.
  int OpenFile();
  void CloseFile();
  // Reads into `buffer`, counting in `filled`; net::OK or the failure.
  int Fill(char* buffer, size_t capacity, size_t* filled);

  const scoped_refptr<const ResourceRequestBody> body_;
  size_t element_ = 0;
  uint64_t element_offset_ = 0;  // Bytes of the current element already read.
  int fd_ = -1;
  int pending_error_ = 0;  // net::OK
};

}  // namespace network

#endif  // SERVICES_NETWORK_UPLOAD_BODY_READER_H_

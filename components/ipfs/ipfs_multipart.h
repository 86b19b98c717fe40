// multipart/form-data bodies of uploads to the node (files, folders, texts
// and key files).
#ifndef COMPONENTS_IPFS_IPFS_MULTIPART_H_
#define COMPONENTS_IPFS_IPFS_MULTIPART_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"

namespace network {
class ResourceRequestBody;
}

namespace ipfs {

struct MultipartPart {
  // The part's file name: relative path of the entry inside the upload.
  std::string file_name;
  std::string media_type = "application/octet-stream";
  // When set, an "Abspath" header line (folder uploads).
  std::optional<std::string> absolute_path;
  std::string data;
  // When set, the part's content is the first `file_size` bytes of this
  // file instead of `data`, read only while the body is sent.
  std::optional<base::FilePath> file;
  uint64_t file_size = 0;
  // Whether `file` may be a symbolic link when the body is sent.
  bool file_may_be_link = true;
  // With `file_may_be_link` false: the folder `file` was found in, below
  // which no component of its path may have become a link either.
  base::FilePath no_links_below;
};

// A boundary that cannot occur in the parts' data by chance.
std::string GenerateMultipartBoundary();

// The Content-Type header value of a body with `boundary`.
std::string MultipartContentType(const std::string& boundary);

// The body: per part the boundary line, headers and data, then the final
// delimiter. File names are percent-escaped where a quote, a backslash, a
// percent sign or a control character would break the header line; null
// when an absolute path holds CR or LF (it cannot be written safely). File
// content goes in as file ranges, so a body may be far larger than memory.
scoped_refptr<network::ResourceRequestBody> BuildMultipartRequestBody(
    const std::string& boundary, const std::vector<MultipartPart>& parts);

// The same body as one text, for parts without files (absent when a part
// has a file).
std::optional<std::string> BuildMultipartBody(const std::string& boundary,
                                              const std::vector<MultipartPart>& parts);

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_MULTIPART_H_

/*
 * Assembles multipart/form-data bodies part by part. BuildMultipartRequestBody does the work: it
 * writes each part's headers as bytes, then its content as bytes or as a file range.
 * BuildMultipartBody runs the same code and hands out the text, so both give one format. The
 * boundary passed in must be the one put in the Content-Type header.
 */
#include "components/ipfs/ipfs_multipart.h"

#include "base/rand_util.h"
#include "base/strings/stringprintf.h"
#include "services/network/public/cpp/resource_request.h"

namespace ipfs {
namespace {

// Works on unsigned bytes, so UTF-8 bytes from 0x80 up pass unchanged instead of comparing as
// negative. Escaping the percent sign itself keeps a literal %22 in a name (written %2522)
// distinct from an escaped quote.
std::string EscapeFileName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '%') {
      out += base::StringPrintf("%%%02X", c);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace

std::string GenerateMultipartBoundary() {
  static constexpr char kCharacters[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string boundary = "----MultipartBoundary--";
  for (int i = 0; i < 32; ++i) {
    // RandInt includes both ends: 0 to 61 covers the 62 characters and leaves out the array's
    // closing NUL.
    boundary.push_back(kCharacters[base::RandInt(0, 61)]);
  }
  boundary += "----";
  return boundary;
}

std::string MultipartContentType(const std::string& boundary) {
  return "multipart/form-data; boundary=" + boundary;
}

scoped_refptr<network::ResourceRequestBody> BuildMultipartRequestBody(
    const std::string& boundary, const std::vector<MultipartPart>& parts) {
  auto body = base::MakeRefCounted<network::ResourceRequestBody>();
  for (const MultipartPart& part : parts) {
    std::string head = "--" + boundary + "\r\n";
    if (part.absolute_path) {
      // One such path drops the whole body, not just its part.
      if (part.absolute_path->find_first_of("\r\n") != std::string::npos) {
        return nullptr;
      }
      head += "Abspath: " + *part.absolute_path + "\r\n";
    }
    head += "Content-Disposition: form-data; name=\"file\"; filename=\"" +
            EscapeFileName(part.file_name) + "\"\r\n";
    head += "Content-Type: " + part.media_type + "\r\n\r\n";
    body->AppendBytes(head);
    // A set file wins; `data` is then ignored.
    if (part.file) {
      body->AppendFileRange(*part.file, 0, part.file_size, part.file_may_be_link,
                            part.no_links_below);
    } else {
      body->AppendBytes(part.data);
    }
    // This CRLF belongs to the next delimiter, not to the content, and is needed after empty
    // content too.
    body->AppendBytes("\r\n");
  }
  // Without parts this line is the whole body.
  body->AppendBytes("--" + boundary + "--\r\n");
  return body;
}

std::optional<std::string> BuildMultipartBody(const std::string& boundary,
                                              const std::vector<MultipartPart>& parts) {
  scoped_refptr<network::ResourceRequestBody> body = BuildMultipartRequestBody(boundary, parts);
  if (!body || body->has_file_ranges()) return std::nullopt;
  return body->bytes();
}

}  // namespace ipfs

// Feeds arbitrary headers, names and addresses to the download naming: it
// never reads outside them, and a name it gives is one bounded file name
// that is valid UTF-8, never a path, "." or "..", never hidden.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/download/public/common/download_file_name.h"
#include "url/gurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Header, page name and address, separated by newlines.
  const size_t first = bytes.find('\n');
  const std::string_view header = bytes.substr(0, first);
  std::string_view rest = first == std::string_view::npos ? std::string_view() : bytes.substr(first + 1);
  const size_t second = rest.find('\n');
  const std::string_view suggested = rest.substr(0, second);
  const std::string_view address =
      second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
  (void)download::ParseContentDisposition(bytes);
  const std::string name =
      download::GenerateFileName(GURL(std::string(address)), header, suggested);
  CHECK(!name.empty());
  CHECK_LE(name.size(), download::kMaxFileNameBytes);
  CHECK(base::IsStringUTF8(name));
  CHECK_EQ(std::string::npos, name.find('/'));
  CHECK_EQ(std::string::npos, name.find('\\'));
  CHECK_NE('.', name.front());
  CHECK_NE('.', name.back());
  return 0;
}

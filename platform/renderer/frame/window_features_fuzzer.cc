// A page's window.open() features string and matchMedia() query, into the
// renderer's parsers. Input: the features string, a NUL byte, then the
// query.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/strings/string_util.h"
#include "renderer/frame/screen_binding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view features = input.substr(0, split);
  const std::string_view query =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  (void)content::ParseWindowFeatures(features);
  // A query and a list of that query twice answer alike.
  const bool once = content::EvaluateMediaQuery(query, 1200, 800, 1920, 1080);
  // (An empty list holds, a list of two empty entries does not.)
  if (query.find(',') == std::string_view::npos &&
      query.find_first_not_of(base::kWhitespaceASCII) != std::string_view::npos) {
    std::string twice(query);
    twice += ",";
    twice += query;
    if (content::EvaluateMediaQuery(twice, 1200, 800, 1920, 1080) != once) {
      __builtin_trap();
    }
  }
  return 0;
}

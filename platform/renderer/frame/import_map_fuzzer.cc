// A page's import map and the specifiers its modules import, into the
// import map's parser and resolution. Input: the map's JSON, a NUL byte,
// then specifiers, one a line. A map that does not parse says why, and
// whatever a specifier resolves to is a valid URL or nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/frame/import_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view text = input.substr(0, split);
  std::string_view specifiers =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const GURL base("https://site.test/app/main.js");
  std::string error;
  std::vector<std::string> warnings;
  std::optional<content::ImportMap> map = content::ImportMap::Parse(text, base, &error, &warnings);
  if (!map) {
    if (error.empty()) {
      __builtin_trap();
    }
    return 0;
  }
  while (!specifiers.empty()) {
    const size_t end = specifiers.find('\n');
    const std::string specifier(specifiers.substr(0, end));
    specifiers = end == std::string_view::npos ? std::string_view() : specifiers.substr(end + 1);
    for (const GURL& from : {base, GURL("https://site.test/other/deep/x.js")}) {
      const GURL resolved = map->Resolve(specifier, from);
      if (!resolved.is_empty() && !resolved.is_valid()) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

// Feeds arbitrary text to the pattern parser (patterns come from stored
// preference files and from callers with page input): parsing must never
// crash, a valid pattern must read back from its text form unchanged, and
// comparing it with itself and a few fixed patterns must be consistent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "url/gurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ContentSettingsPattern pattern = ContentSettingsPattern::FromString(text);
  if (!pattern.IsValid()) {
    CHECK(pattern.ToString().empty());
    return 0;
  }
  ContentSettingsPattern reparsed =
      ContentSettingsPattern::FromString(pattern.ToString());
  CHECK(reparsed.IsValid());
  CHECK(reparsed == pattern);
  CHECK(pattern.Compare(pattern) == ContentSettingsPattern::IDENTITY);

  const ContentSettingsPattern others[] = {
      ContentSettingsPattern::Wildcard(),
      ContentSettingsPattern::FromString("[*.]example.com"),
      ContentSettingsPattern::FromString("https://example.com:443"),
  };
  for (const ContentSettingsPattern& other : others) {
    ContentSettingsPattern::Relation forward = pattern.Compare(other);
    ContentSettingsPattern::Relation backward = other.Compare(pattern);
    CHECK(static_cast<int>(forward) == -static_cast<int>(backward));
  }
  // Matching a URL made from the pattern's host must not crash either way.
  (void)pattern.Matches(GURL("https://" + pattern.GetHost() + "/"));
  (void)ContentSettingsPattern::ToDomainWildcardPattern(pattern);
  return 0;
}

/*
 * Feeds arbitrary bytes to the appcast parser and runs the version choice on whatever feed comes
 * out.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sparkle/su_appcast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<sparkle::SUAppcast> appcast =
      sparkle::SUAppcast::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (appcast) {
    appcast->BestItemNewerThan("1.0");
  }
  return 0;
}

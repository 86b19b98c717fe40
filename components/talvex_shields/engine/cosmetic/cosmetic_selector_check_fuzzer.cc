// Feeds arbitrary text to the cosmetic selector check. Whatever it accepts
// must be accepted again, unchanged, in its canonical form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/cosmetic/cosmetic_selector_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool extended = data[0] & 1;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::optional<std::string> canonical =
      adblock::check_cosmetic_selector(text, extended);
  if (canonical) {
    std::optional<std::string> again =
        adblock::check_cosmetic_selector(*canonical, /*extended_syntax=*/false);
    if (!again || *again != *canonical) std::abort();
  }
  return 0;
}

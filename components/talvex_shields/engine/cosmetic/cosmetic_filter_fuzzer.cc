// Feeds arbitrary cosmetic lines to the filter parser and stores what it
// accepts: every accepted filter's selector passes the selector check again
// (scriptlet rules aside) and the rule store takes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "components/talvex_shields/engine/cosmetic/cosmetic_filter.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_selector_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::optional<adblock::CosmeticFilter> filter =
      adblock::parse_cosmetic_filter(line, /*debug=*/true, /*permission=*/1);
  if (!filter) return 0;
  if (!filter->is_script_inject() &&
      !adblock::check_cosmetic_selector(filter->selector, false)) {
    std::abort();
  }
  adblock::CosmeticRuleStore store;
  store.add_filter(*filter);
  return 0;
}

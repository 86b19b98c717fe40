// Removes, at shutdown, the browsing data each loaded regular profile chose
// to clear on exit, and waits in a nested run loop (no time limit) until every
// removal it started has finished.
#ifndef BROWSER_BROWSING_DATA_ZELKO_CLEAR_BROWSING_DATA_H_
#define BROWSER_BROWSING_DATA_ZELKO_CLEAR_BROWSING_DATA_H_

#include <cstdint>

class Profile;

class ZelkoClearBrowsingData {
 public:
  // The platform's browsing-data types, as the on-exit choices select them.
  static constexpr uint64_t kDataTypeHistory = 1ull << 24;
  static constexpr uint64_t kDataTypeFormData = 1ull << 25;
  static constexpr uint64_t kDataTypePasswords = 1ull << 26;
  static constexpr uint64_t kDataTypeContentSettings = 1ull << 32;
  static constexpr uint64_t kDataTypeSiteData = 0x2470ff51feull;

  struct Masks {
    uint64_t remove_mask = 0;
    uint64_t origin_mask = 0;
  };

  // What `profile`'s on-exit choices remove.
  static Masks GetRemovalMasks(Profile* profile);

  static void ClearOnExit();
};

#endif  // BROWSER_BROWSING_DATA_ZELKO_CLEAR_BROWSING_DATA_H_

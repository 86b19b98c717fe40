/*
 * Decides whether a preference takes part in sync from its registration flags.
 */
#include "components/pref_registry/pref_registry_syncable.h"

namespace user_prefs {

PrefRegistrySyncable::PrefRegistrySyncable() = default;
PrefRegistrySyncable::~PrefRegistrySyncable() = default;

bool PrefRegistrySyncable::IsSyncable(std::string_view path) const {
  // Bits 8 to 11 give 0xF00; one of them is enough.
  constexpr uint32_t kSyncMask = SYNCABLE_PREF | SYNCABLE_PRIORITY_PREF |
                                 SYNCABLE_OS_PREF | SYNCABLE_OS_PRIORITY_PREF;
  return (GetRegistrationFlags(path) & kSyncMask) != 0;
}

}  // namespace user_prefs

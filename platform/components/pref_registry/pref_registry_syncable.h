// The registry of profile preferences. Adds the sync flags; the product's own
// keys never take part in sync.
#ifndef COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_
#define COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_

#include "components/prefs/pref_registry_simple.h"

namespace user_prefs {

class PrefRegistrySyncable : public PrefRegistrySimple {
 public:
  enum PrefRegistrationFlags : uint32_t {
    NO_REGISTRATION_FLAGS = 0,
    SYNCABLE_PREF = 1 << 8,
    SYNCABLE_PRIORITY_PREF = 1 << 9,
    SYNCABLE_OS_PREF = 1 << 10,
    SYNCABLE_OS_PRIORITY_PREF = 1 << 11,
  };

  PrefRegistrySyncable();

  // True when `path` is registered with one of the sync flags.
  bool IsSyncable(std::string_view path) const;

 protected:
  ~PrefRegistrySyncable() override;
};

}  // namespace user_prefs

#endif  // COMPONENTS_PREF_REGISTRY_PREF_REGISTRY_SYNCABLE_H_

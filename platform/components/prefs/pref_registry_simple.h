// A registry with typed registration calls. 64-bit integers, times and time
// deltas are stored as decimal text because JSON numbers cannot hold them
// exactly.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/pref_registry.h"

// Opens registration to outside callers, since RegisterPreference is protected in the base class.
// Each path may be registered once, whichever call is used: a second call for it stops the
// process, even with the same type and default.
class PrefRegistrySimple : public PrefRegistry {
 public:
  PrefRegistrySimple();
  ~PrefRegistrySimple() override;

  void RegisterBooleanPref(std::string_view path, bool default_value,
                           uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterIntegerPref(std::string_view path, int default_value,
                           uint32_t flags = NO_REGISTRATION_FLAGS);
  // An integer argument is converted at the call, so a default of 1 is stored as the double 1.0
  // and the preference has type DOUBLE.
  void RegisterDoublePref(std::string_view path, double default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterStringPref(std::string_view path,
                          std::string_view default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterFilePathPref(std::string_view path,
                            const base::FilePath& default_value,
                            uint32_t flags = NO_REGISTRATION_FLAGS);
  // A flag as second argument selects this overload, with an empty list as default; a
  // base::Value::List selects the next one.
  void RegisterListPref(std::string_view path,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterListPref(std::string_view path, base::Value::List default_value,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDictionaryPref(std::string_view path,
                              uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterDictionaryPref(std::string_view path,
                              base::Value::Dict default_value,
                              uint32_t flags = NO_REGISTRATION_FLAGS);
  // The stored type is STRING, so SetString on such a preference passes the type check as well. If
  // that text is not a number, GetInt64 returns 0.
  void RegisterInt64Pref(std::string_view path, int64_t default_value,
                         uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterUint64Pref(std::string_view path, uint64_t default_value,
                          uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterTimePref(std::string_view path, base::Time default_value,
                        uint32_t flags = NO_REGISTRATION_FLAGS);
  void RegisterTimeDeltaPref(std::string_view path,
                             base::TimeDelta default_value,
                             uint32_t flags = NO_REGISTRATION_FLAGS);
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_

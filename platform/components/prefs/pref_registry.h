// The set of registered preferences: each name with its default value and its
// registration flags. A preference must be registered before it is read or
// written; the registry is filled at start-up, before any store is read.
//
// Lives on the UI sequence, like the PrefService that reads it.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/memory/ref_counted.h"
#include "base/values.h"

class PrefRegistry : public base::RefCounted<PrefRegistry> {
 public:
  // Registration flags. The lower bits are the platform's; registries of
  // other kinds (the syncable registry) use the bits from 1 << 8 upwards.
  enum PrefRegistrationFlags : uint32_t {
    NO_REGISTRATION_FLAGS = 0,
    // Changes are not urgent to write: they may be lost at a crash.
    LOSSY_PREF = 1 << 1,
    // The preference is written to disk at once when it changes.
    PUBLIC = 1 << 2,
  };

  PrefRegistry();
  PrefRegistry(const PrefRegistry&) = delete;
  PrefRegistry& operator=(const PrefRegistry&) = delete;
  // Returns the default of `path`, or null when it is not registered.
  const base::Value* GetDefaultValue(std::string_view path) const;
  bool IsRegistered(std::string_view path) const;
  uint32_t GetRegistrationFlags(std::string_view path) const;

  // Replaces the default of an already registered preference. The new
  // default must have the type of the old one.
  void SetDefaultPrefValue(std::string_view path, base::Value value);

  // Every registered name with its default, in name order.
  const std::map<std::string, base::Value, std::less<>>& defaults() const {
    return defaults_;
  }

 protected:
  friend class base::RefCounted<PrefRegistry>;
  virtual ~PrefRegistry();

  void RegisterPreference(std::string_view path, base::Value default_value,
                          uint32_t flags);

 private:
  std::map<std::string, base::Value, std::less<>> defaults_;
  std::map<std::string, uint32_t, std::less<>> flags_;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_H_

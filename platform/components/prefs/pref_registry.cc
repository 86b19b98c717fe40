/*
 * Keeps two maps in step under the same path, one for default values and one for flags.
 * RegisterPreference is the only place that adds entries; the lookups answer null, false or no
 * flags for an unknown path. A wrong registration or a wrong replacement of a default stops the
 * process through CHECK.
 */
#include "components/prefs/pref_registry.h"

#include "base/logging.h"

PrefRegistry::PrefRegistry() = default;
PrefRegistry::~PrefRegistry() = default;

const base::Value* PrefRegistry::GetDefaultValue(std::string_view path) const {
  auto it = defaults_.find(path);
  return it == defaults_.end() ? nullptr : &it->second;
}

bool PrefRegistry::IsRegistered(std::string_view path) const {
  return defaults_.find(path) != defaults_.end();
}

uint32_t PrefRegistry::GetRegistrationFlags(std::string_view path) const {
  auto it = flags_.find(path);
  return it == flags_.end() ? NO_REGISTRATION_FLAGS : it->second;
}

void PrefRegistry::SetDefaultPrefValue(std::string_view path,
                                       base::Value value) {
  auto it = defaults_.find(path);
  CHECK(it != defaults_.end()) << "Setting default for unregistered pref "
                               << path;
  // PrefService compares stored values with the type of the default, so a default of a new type
  // would hide values that are already stored.
  CHECK(it->second.type() == value.type())
      << "Wrong type for new default of " << path;
  it->second = std::move(value);
}

void PrefRegistry::RegisterPreference(std::string_view path,
                                      base::Value default_value,
                                      uint32_t flags) {
  CHECK(!default_value.is_none()) << "Pref " << path << " needs a default";
  auto [it, inserted] =
      defaults_.emplace(std::string(path), std::move(default_value));
  // emplace leaves an existing entry untouched, so a second registration of a path shows up as
  // inserted being false.
  CHECK(inserted) << "Trying to register a previously registered pref "
                  << path;
  flags_[std::string(path)] = flags;
}

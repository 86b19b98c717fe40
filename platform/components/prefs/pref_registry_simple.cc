/*
 * Turns typed defaults into base::Value and hands each one to RegisterPreference, which rejects
 * duplicates and stores it. The type of that value is the one later reads and writes are checked
 * against, so the call chosen here decides which PrefService getters work. Strings, file paths,
 * 64-bit integers, times and time deltas all become STRING values, and the type check cannot tell
 * them apart.
 */
#include "components/prefs/pref_registry_simple.h"

#include "base/strings/string_number_conversions.h"
#include "base/json/values_util.h"

PrefRegistrySimple::PrefRegistrySimple() = default;
PrefRegistrySimple::~PrefRegistrySimple() = default;

void PrefRegistrySimple::RegisterBooleanPref(std::string_view path,
                                             bool default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterIntegerPref(std::string_view path,
                                             int default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterDoublePref(std::string_view path,
                                            double default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

// base::Value copies the characters, so default_value only has to live for the length of the call.
void PrefRegistrySimple::RegisterStringPref(std::string_view path,
                                            std::string_view default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterFilePathPref(
    std::string_view path,
    const base::FilePath& default_value,
    uint32_t flags) {
  RegisterPreference(path, base::Value(default_value.value()), flags);
}

// The empty list is a real default of type LIST. A none value would be rejected by
// RegisterPreference.
void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          uint32_t flags) {
  RegisterPreference(path, base::Value(base::Value::List()), flags);
}

void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          base::Value::List default_value,
                                          uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                uint32_t flags) {
  RegisterPreference(path, base::Value(base::Value::Dict()), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(
    std::string_view path,
    base::Value::Dict default_value,
    uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

// A default of 1 << 40 is stored as the text "1099511627776". SetInt64 writes the same form and
// GetInt64 parses it back.
void PrefRegistrySimple::RegisterInt64Pref(std::string_view path,
                                           int64_t default_value,
                                           uint32_t flags) {
  RegisterPreference(path, base::Value(base::NumberToString(default_value)),
                     flags);
}

// Text also covers the upper half of the unsigned range: 18446744073709551615 can be stored here
// but would not fit in an int64_t.
void PrefRegistrySimple::RegisterUint64Pref(std::string_view path,
                                            uint64_t default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(base::NumberToString(default_value)),
                     flags);
}

// The text counts microseconds since the Windows epoch, so a null base::Time() is stored as "0".
void PrefRegistrySimple::RegisterTimePref(std::string_view path,
                                          base::Time default_value,
                                          uint32_t flags) {
  RegisterPreference(path, base::TimeToValue(default_value), flags);
}

// The text counts microseconds: a default of base::Seconds(2) is stored as "2000000".
void PrefRegistrySimple::RegisterTimeDeltaPref(std::string_view path,
                                               base::TimeDelta default_value,
                                               uint32_t flags) {
  RegisterPreference(path, base::TimeDeltaToValue(default_value), flags);
}

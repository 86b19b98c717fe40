/*
 * Resolves reads through the managed, user and default layers, and sends writes to the user store
 * once they match the type of the registered default. GetEffectiveValue picks the layer and
 * GetCheckedValue adds the type check for the typed getters other than GetDouble, while the
 * setters wrap their argument and go through SetUserPrefValue. Setters do not call observers
 * themselves: the stores report a changed key to OnPrefValueChanged, and NotifyObservers matches
 * it with the observed names. Edits in place take two steps, GetMutableUserPref and then
 * ReportUserPrefChanged.
 */
#include "components/prefs/pref_service.h"

#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "components/prefs/pref_registry.h"
#include "base/json/values_util.h"

PrefService::Preference::Preference(const PrefService* service,
                                    std::string name)
    : service_(service), name_(std::move(name)) {}

// Needs a registered name, because the default is dereferenced without a null test. FindPreference
// checks this before it creates a Preference.
base::Value::Type PrefService::Preference::GetType() const {
  return service_->registry_->GetDefaultValue(name_)->type();
}

const base::Value* PrefService::Preference::GetValue() const {
  return service_->GetEffectiveValue(name_);
}

bool PrefService::Preference::IsManaged() const {
  return service_->GetManagedValue(name_) != nullptr;
}

bool PrefService::Preference::HasUserSetting() const {
  return service_->GetUserPrefValue(name_) != nullptr;
}

// Tells which layer supplies the value, not whether it equals the default: with a default of 3 and
// a stored user value of 3 this is false.
bool PrefService::Preference::IsDefaultValue() const {
  return !IsManaged() && !HasUserSetting();
}

PrefService::PrefService(scoped_refptr<PrefRegistry> registry,
                         std::unique_ptr<PersistentPrefStore> user_prefs,
                         std::unique_ptr<PrefStore> managed_prefs)
    : registry_(std::move(registry)),
      user_prefs_(std::move(user_prefs)),
      managed_prefs_(std::move(managed_prefs)) {
  // These checks come before the first use of the user store. Only the managed store may be null,
  // so later code tests that one alone.
  CHECK(registry_);
  CHECK(user_prefs_);
  user_prefs_->AddObserver(this);
  if (managed_prefs_) {
    managed_prefs_->AddObserver(this);
  }
}

// Unsubscribes while both stores are still alive; the members are destroyed after this body, and a
// store must not be left with a pointer to a service that is going away.
PrefService::~PrefService() {
  user_prefs_->RemoveObserver(this);
  if (managed_prefs_) {
    managed_prefs_->RemoveObserver(this);
  }
}

const PrefService::Preference* PrefService::FindPreference(
    std::string_view path) const {
  if (!registry_->IsRegistered(path)) {
    return nullptr;
  }
  // Preference objects are made on first request and kept in a mutable map, so this const method
  // can fill it. Entries are never erased and are held by unique_ptr, so a returned pointer stays
  // valid as long as the service.
  auto it = preferences_.find(path);
  if (it == preferences_.end()) {
    it = preferences_
             .emplace(std::string(path),
                      std::make_unique<Preference>(this, std::string(path)))
             .first;
  }
  return it->second.get();
}

bool PrefService::IsManagedPreference(std::string_view path) const {
  return GetManagedValue(path) != nullptr;
}

// An unregistered path is not modifiable, in line with SetUserPrefValue, which stops on one.
bool PrefService::IsUserModifiablePreference(std::string_view path) const {
  return registry_->IsRegistered(path) && !IsManagedPreference(path);
}

bool PrefService::HasPrefPath(std::string_view path) const {
  return GetUserPrefValue(path) != nullptr;
}

const base::Value* PrefService::GetDefaultPrefValue(
    std::string_view path) const {
  return registry_->GetDefaultValue(path);
}

// A managed value counts only if the path is registered and the types match. Otherwise the result
// is null, the preference is not reported as managed, and the user layer is consulted next.
const base::Value* PrefService::GetManagedValue(std::string_view path) const {
  if (!managed_prefs_) {
    return nullptr;
  }
  const base::Value* def = registry_->GetDefaultValue(path);
  const base::Value* value = managed_prefs_->GetValue(path);
  if (!def || !value || value->type() != def->type()) {
    return nullptr;
  }
  return value;
}

const base::Value* PrefService::GetUserPrefValue(std::string_view path) const {
  const base::Value* def = registry_->GetDefaultValue(path);
  const base::Value* value = user_prefs_->GetValue(path);
  // A stored value of another type (an old or hand-edited file) is ignored.
  if (!def || !value || value->type() != def->type()) {
    return nullptr;
  }
  return value;
}

// With managed 11, user 7 and default 3 the result is 11; without the managed value it is 7, and
// without both it is 3. Null comes back only for an unregistered path, which is what the callers'
// CHECKs rely on.
const base::Value* PrefService::GetEffectiveValue(std::string_view path) const {
  if (const base::Value* managed = GetManagedValue(path)) {
    return managed;
  }
  if (const base::Value* user = GetUserPrefValue(path)) {
    return user;
  }
  return registry_->GetDefaultValue(path);
}

// The reference is to the value held by a layer, not to a copy, so callers of GetString, GetList
// and GetDict should not keep it across a change of the preference.
const base::Value& PrefService::GetCheckedValue(std::string_view path,
                                                base::Value::Type type) const {
  const base::Value* value = GetEffectiveValue(path);
  CHECK(value) << "Trying to read an unregistered pref: " << path;
  CHECK(value->type() == type) << "Wrong type for pref " << path;
  return *value;
}

bool PrefService::GetBoolean(std::string_view path) const {
  return GetCheckedValue(path, base::Value::Type::BOOLEAN).GetBool();
}

int PrefService::GetInteger(std::string_view path) const {
  return GetCheckedValue(path, base::Value::Type::INTEGER).GetInt();
}

double PrefService::GetDouble(std::string_view path) const {
  const base::Value* value = GetEffectiveValue(path);
  CHECK(value) << "Trying to read an unregistered pref: " << path;
  // The integer case serves preferences registered as integers. A double preference cannot yield
  // an integer here, because the layers drop values whose type differs from the default's.
  CHECK(value->is_double() || value->is_int()) << "Wrong type for pref "
                                               << path;
  return value->GetDouble();
}

const std::string& PrefService::GetString(std::string_view path) const {
  return GetCheckedValue(path, base::Value::Type::STRING).GetString();
}

base::FilePath PrefService::GetFilePath(std::string_view path) const {
  return base::FilePath(GetString(path));
}

const base::Value::List& PrefService::GetList(std::string_view path) const {
  return GetCheckedValue(path, base::Value::Type::LIST).GetList();
}

const base::Value::Dict& PrefService::GetDict(std::string_view path) const {
  return GetCheckedValue(path, base::Value::Type::DICT).GetDict();
}

const base::Value& PrefService::GetValue(std::string_view path) const {
  const base::Value* value = GetEffectiveValue(path);
  CHECK(value) << "Trying to read an unregistered pref: " << path;
  return *value;
}

int64_t PrefService::GetInt64(std::string_view path) const {
  int64_t number = 0;
  // The parser may leave a partial or clamped number behind when it fails, so 0 is returned
  // explicitly. That is 0 and not the registered default.
  if (!base::StringToInt64(GetString(path), &number)) {
    return 0;
  }
  return number;
}

uint64_t PrefService::GetUint64(std::string_view path) const {
  uint64_t number = 0;
  if (!base::StringToUint64(GetString(path), &number)) {
    return 0;
  }
  return number;
}

// Text that does not parse as a time gives the null base::Time(), again not the registered
// default.
base::Time PrefService::GetTime(std::string_view path) const {
  return base::ValueToTime(GetCheckedValue(path, base::Value::Type::STRING))
      .value_or(base::Time());
}

base::TimeDelta PrefService::GetTimeDelta(std::string_view path) const {
  return base::ValueToTimeDelta(
             GetCheckedValue(path, base::Value::Type::STRING))
      .value_or(base::TimeDelta());
}

// Every setter ends here. A managed preference is not refused: the value goes to the user store
// and takes effect once the managed value is gone.
void PrefService::SetUserPrefValue(std::string_view path, base::Value value) {
  const base::Value* def = registry_->GetDefaultValue(path);
  CHECK(def) << "Trying to write an unregistered pref: " << path;
  // Set() with base::Value(2) on a double preference stores 2.0. Without this conversion the type
  // check below would stop the process.
  if (def->is_double() && value.is_int()) {
    value = base::Value(value.GetDouble());
  }
  CHECK(def->type() == value.type()) << "Wrong type for pref " << path;
  user_prefs_->SetValue(path, std::move(value),
                        registry_->GetRegistrationFlags(path));
}

void PrefService::Set(std::string_view path, base::Value value) {
  SetUserPrefValue(path, std::move(value));
}
void PrefService::SetBoolean(std::string_view path, bool value) {
  SetUserPrefValue(path, base::Value(value));
}
void PrefService::SetInteger(std::string_view path, int value) {
  SetUserPrefValue(path, base::Value(value));
}
void PrefService::SetDouble(std::string_view path, double value) {
  SetUserPrefValue(path, base::Value(value));
}
void PrefService::SetString(std::string_view path, std::string_view value) {
  SetUserPrefValue(path, base::Value(value));
}
void PrefService::SetFilePath(std::string_view path,
                              const base::FilePath& value) {
  SetUserPrefValue(path, base::Value(value.value()));
}
void PrefService::SetList(std::string_view path, base::Value::List value) {
  SetUserPrefValue(path, base::Value(std::move(value)));
}
void PrefService::SetDict(std::string_view path, base::Value::Dict value) {
  SetUserPrefValue(path, base::Value(std::move(value)));
}
void PrefService::SetInt64(std::string_view path, int64_t value) {
  SetUserPrefValue(path, base::Value(base::NumberToString(value)));
}
void PrefService::SetUint64(std::string_view path, uint64_t value) {
  SetUserPrefValue(path, base::Value(base::NumberToString(value)));
}
void PrefService::SetTime(std::string_view path, base::Time value) {
  SetUserPrefValue(path, base::TimeToValue(value));
}
void PrefService::SetTimeDelta(std::string_view path, base::TimeDelta value) {
  SetUserPrefValue(path, base::TimeDeltaToValue(value));
}

void PrefService::ClearPref(std::string_view path) {
  CHECK(registry_->IsRegistered(path))
      << "Trying to clear an unregistered pref: " << path;
  user_prefs_->RemoveValue(path, registry_->GetRegistrationFlags(path));
}

// Skips the registry check that ClearPref makes, since its purpose is to remove keys the registry
// does not know; there are no flags to look up either.
void PrefService::ClearUnregisteredPref(std::string_view path) {
  user_prefs_->RemoveValue(path, PrefRegistry::NO_REGISTRATION_FLAGS);
}

// Returns the stored value itself for editing. The caller must follow the edit with
// ReportUserPrefChanged, as nothing here tells the store that the content changed.
base::Value* PrefService::GetMutableUserPref(std::string_view path,
                                             base::Value::Type type) {
  const base::Value* def = registry_->GetDefaultValue(path);
  CHECK(def) << "Trying to update an unregistered pref: " << path;
  CHECK(def->type() == type) << "Wrong type for pref " << path;
  base::Value* value = user_prefs_->GetMutableValue(path);
  if (!value || value->type() != type) {
    // Start from the effective value so an update edits what the user sees.
    const base::Value* current = GetEffectiveValue(path);
    // The clone keeps the edit away from the registered default. It is stored silently so that
    // observers hear of the finished edit and not of this starting copy. The current value cannot
    // be null, because the path was found to be registered above.
    user_prefs_->SetValueSilently(path, current->Clone(),
                                  registry_->GetRegistrationFlags(path));
    // Fetched again because the earlier pointer was null or referred to the value of the wrong
    // type that has just been replaced.
    value = user_prefs_->GetMutableValue(path);
  }
  return value;
}

void PrefService::ReportUserPrefChanged(std::string_view path) {
  user_prefs_->ReportValueChanged(path, registry_->GetRegistrationFlags(path));
}

// Creates the list for a path on first use and does not require the path to be registered. The
// list holds plain pointers, so an observer must be removed before it is destroyed.
void PrefService::AddPrefObserver(std::string_view path,
                                  PrefObserver* observer) {
  observers_[std::string(path)].AddObserver(observer);
}

void PrefService::RemovePrefObserver(std::string_view path,
                                     PrefObserver* observer) {
  auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  it->second.RemoveObserver(observer);
  // Dropping empty lists keeps NotifyObservers from matching names that nobody watches.
  if (it->second.empty()) {
    observers_.erase(it);
  }
}

void PrefService::CommitPendingWrite(base::OnceClosure done) {
  user_prefs_->CommitPendingWrite(std::move(done));
}

PersistentPrefStore::PrefReadError PrefService::GetInitializationError()
    const {
  return user_prefs_->GetReadError();
}

base::Value::Dict PrefService::GetUserPrefValues() const {
  return user_prefs_->GetValues();
}

// The cast is unchecked, so it is valid only if the managed store passed to the constructor is a
// WriteablePrefStore. A null store gives null.
WriteablePrefStore* PrefService::managed_store_for_testing() const {
  return static_cast<WriteablePrefStore*>(managed_prefs_.get());
}

void PrefService::OnPrefValueChanged(std::string_view key) {
  NotifyObservers(key);
}

void PrefService::NotifyObservers(std::string_view path) {
  // A change of "a.b" is a change of every observed pref under it and of the
  // observed prefs it lies under (dictionary prefs are often updated whole).
  std::string changed(path);
  // Names are collected before any callback runs, because a callback may add or remove entries of
  // observers_ and upset a loop over the map.
  std::vector<std::string> names;
  for (const auto& [name, list] : observers_) {
    bool same = name == changed;
    // For a change of "test.dict", the name "test.dict.a" matches because its character at index 9
    // is a dot, while "test.dictionary" has an "i" there and does not. Comparing the sizes first
    // keeps that index in range.
    bool child = name.size() > changed.size() &&
                 name.compare(0, changed.size(), changed) == 0 &&
                 name[changed.size()] == '.';
    bool parent = changed.size() > name.size() &&
                  changed.compare(0, name.size(), name) == 0 &&
                  changed[name.size()] == '.';
    if (same || child || parent) {
      names.push_back(name);
    }
  }
  for (const std::string& name : names) {
    auto it = observers_.find(name);
    // An earlier callback may have removed the last observer of this name, and its entry with it.
    if (it == observers_.end()) {
      continue;
    }
    for (PrefObserver& observer : it->second) {
      // The observer receives the name it registered for, which can be a parent or child of the
      // path that changed.
      observer.OnPreferenceChanged(this, name);
    }
  }
}

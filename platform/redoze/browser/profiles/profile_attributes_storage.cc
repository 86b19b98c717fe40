/*
 * Keeps a small dictionary of attributes per profile directory and hands out entry objects that
 * read and write it. The data sits either in a local-state preference or, without a preference
 * service, in a dictionary in memory; cache() chooses between them for reads and SetEntryValue for
 * writes. Entries hold no attribute values: they go back to the storage by path, so they must not
 * outlive it. The constructor rebuilds the entries from the stored data, after which adding and
 * removing profiles changes the map first and tells the observers last.
 */
#include "redoze/browser/profiles/profile_attributes_storage.h"

#include "base/strings/utf_string_conversions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string_view>

#include "redoze/browser/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace {

// FindDict also gives null when the key holds something other than a dictionary, and Set then
// replaces that value. The returned pointer points into `parent`, so use it before `parent`
// changes again.
base::Value::Dict* EnsureDict(base::Value::Dict& parent, const std::string& key) {
  if (base::Value::Dict* found = parent.FindDict(key)) {
    return found;
  }
  return &parent.Set(key, base::Value(base::Value::Dict()))->GetDict();
}

constexpr char kNameKey[] = "name";
constexpr char kIsUsingDefaultNameKey[] = "is_using_default_name";
constexpr char kAvatarIconIndexKey[] = "avatar_icon_index";
constexpr std::string_view kDefaultNamePrefix = "Person ";
constexpr std::string_view kLegacyDefaultNamePrefix = "Profile ";

// The n of "<prefix><n>", n a positive decimal without leading zeros.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
  // A bare prefix is refused here, which also makes digits[0] below valid.
  if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) {
    return std::nullopt;
  }
  std::string_view digits = name.substr(prefix.size());
  if (digits[0] == '0') {
    return std::nullopt;
  }
  int n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars stops at the first character that is not a digit, so "Person 3b" fails the end
  // check, while a number too large for int sets `error`. It accepts a minus sign, so "Person -1"
  // is caught only by n <= 0.
  if (error != std::errc() || end != digits.data() + digits.size() || n <= 0) {
    return std::nullopt;
  }
  return n;
}

}  // namespace

ProfileAttributesEntry::ProfileAttributesEntry(ProfileAttributesStorage* storage,
                                               base::FilePath profile_path)
    : storage_(storage), profile_path_(std::move(profile_path)) {}

std::string ProfileAttributesEntry::GetLocalProfileName() const {
  const base::Value* name = GetValue(kNameKey);
  return name && name->is_string() ? name->GetString() : std::string();
}

// A missing, non-integer or negative stored value gives index 0. There is no upper bound here, so
// a caller indexing a table must check the range itself.
size_t ProfileAttributesEntry::GetAvatarIconIndex() const {
  const base::Value* index = GetValue(kAvatarIconIndexKey);
  return index && index->is_int() && index->GetInt() >= 0
             ? static_cast<size_t>(index->GetInt())
             : 0;
}

// The result points into the stored dictionary rather than a copy; do not hold it across a write
// to the storage.
const base::Value* ProfileAttributesEntry::GetValue(const char* key) const {
  const base::Value::Dict* dict = storage_->GetEntryDict(profile_path_);
  return dict ? dict->Find(key) : nullptr;
}

// The flag is written with the name so that it describes the current one. Observer has no event
// for a rename.
void ProfileAttributesEntry::SetLocalProfileName(const std::string& name,
                                                 bool is_default_name) {
  storage_->SetEntryValue(profile_path_, kNameKey, base::Value(name));
  storage_->SetEntryValue(profile_path_, kIsUsingDefaultNameKey,
                          base::Value(is_default_name));
}

ProfileAttributesStorage::ProfileAttributesStorage(
    PrefService* local_state, const base::FilePath& user_data_dir)
    : local_state_(local_state), user_data_dir_(user_data_dir) {
  for (const auto [key, value] : cache()) {
    if (value.is_dict()) {
      // The path is rebuilt from the key: "Default" under /data becomes /data/Default. Values that
      // are not dictionaries get no entry.
      entries_[key] = std::make_unique<ProfileAttributesEntry>(
          this, user_data_dir_.Append(key));
    }
  }
}

ProfileAttributesStorage::~ProfileAttributesStorage() = default;

const base::Value::Dict& ProfileAttributesStorage::cache() const {
  return local_state_ ? local_state_->GetDict(prefs::kProfileInfoCache)
                      : in_memory_cache_;
}

// Only the last path component identifies a profile, so /data/Default and /other/Default would
// share one entry. Callers must keep profiles directly under one parent directory.
std::string ProfileAttributesStorage::KeyFor(
    const base::FilePath& profile_path) const {
  return profile_path.BaseName().value();
}

const base::Value::Dict* ProfileAttributesStorage::GetEntryDict(
    const base::FilePath& profile_path) const {
  return cache().FindDict(KeyFor(profile_path));
}

void ProfileAttributesStorage::SetEntryValue(const base::FilePath& profile_path,
                                             const char* key,
                                             base::Value value) {
  const std::string entry_key = KeyFor(profile_path);
  if (local_state_) {
    // The update object reports the preference change when it goes out of scope, after the value
    // has been set.
    ScopedDictPrefUpdate update(local_state_, prefs::kProfileInfoCache);
    EnsureDict(update.Get(), entry_key)->Set(key, std::move(value));
  } else {
    EnsureDict(in_memory_cache_, entry_key)->Set(key, std::move(value));
  }
}

// Adding a directory that already has an entry overwrites its three attributes and replaces the
// entry object, which ends the life of pointers handed out for it earlier. The values are stored
// before the observers run, so they can read the complete entry.
void ProfileAttributesStorage::AddProfile(const base::FilePath& profile_path,
                                          const std::string& name,
                                          bool is_using_default_name,
                                          size_t icon_index) {
  SetEntryValue(profile_path, kNameKey, base::Value(name));
  SetEntryValue(profile_path, kIsUsingDefaultNameKey,
                base::Value(is_using_default_name));
  SetEntryValue(profile_path, kAvatarIconIndexKey,
                base::Value(static_cast<int>(icon_index)));
  entries_[KeyFor(profile_path)] =
      std::make_unique<ProfileAttributesEntry>(this, profile_path);
  for (Observer& observer : observers_) {
    observer.OnProfileAdded(profile_path);
  }
}

void ProfileAttributesStorage::RemoveProfile(const base::FilePath& profile_path) {
  auto it = entries_.find(KeyFor(profile_path));
  if (it == entries_.end()) {
    return;
  }
  // The name is read through the entry, so it must be copied before the erase; observers can no
  // longer look it up by path.
  const std::u16string name = base::UTF8ToUTF16(it->second->GetLocalProfileName());
  entries_.erase(it);
  for (Observer& observer : observers_) {
    observer.OnProfileWasRemoved(profile_path, name);
  }
}

void ProfileAttributesStorage::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void ProfileAttributesStorage::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

ProfileAttributesEntry* ProfileAttributesStorage::GetProfileAttributesWithPath(
    const base::FilePath& profile_path) {
  auto it = entries_.find(KeyFor(profile_path));
  return it == entries_.end() ? nullptr : it->second.get();
}

size_t ProfileAttributesStorage::GetNumberOfProfiles() const {
  return entries_.size();
}

// The map yields entries in key order and the stable sort keeps that order for equal names. Names
// compare byte by byte, so "Person 10" comes before "Person 2".
std::vector<ProfileAttributesEntry*>
ProfileAttributesStorage::GetAllProfilesAttributesSortedByNameWithCheck() {
  std::vector<ProfileAttributesEntry*> result;
  for (const auto& [key, entry] : entries_) {
    result.push_back(entry.get());
  }
  std::stable_sort(result.begin(), result.end(),
                   [](ProfileAttributesEntry* a, ProfileAttributesEntry* b) {
                     return a->GetLocalProfileName() < b->GetLocalProfileName();
                   });
  return result;
}

// Judges the text alone, not the stored is_using_default_name flag: "Person 3" passes even if the
// user typed it, "Person 03" does not, and "Profile 3" passes only with the legacy check.
bool ProfileAttributesStorage::IsDefaultProfileName(
    const std::string& name, bool include_check_for_legacy_profile_name) const {
  if (NumberAfter(name, kDefaultNamePrefix)) {
    return true;
  }
  return include_check_for_legacy_profile_name &&
         NumberAfter(name, kLegacyDefaultNamePrefix).has_value();
}

// With profiles named "Person 1", "Person 3" and "Work", `used` is {1, 3} and the result is
// "Person 2". Names of the older "Profile <n>" form do not take up a number. Nothing is reserved:
// a second call before AddProfile returns the same name.
std::string ProfileAttributesStorage::ChooseNameForNewProfile(
    size_t icon_index) const {
  std::set<int> used;
  for (const auto& [key, entry] : entries_) {
    if (auto n = NumberAfter(entry->GetLocalProfileName(), kDefaultNamePrefix)) {
      used.insert(*n);
    }
  }
  int n = 1;
  while (used.count(n)) {
    ++n;
  }
  return std::string(kDefaultNamePrefix) + std::to_string(n);
}

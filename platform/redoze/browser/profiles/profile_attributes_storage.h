// What the browser remembers about each profile between runs (name, whether
// the name is a generated default, avatar), kept in local state under
// "profile.info_cache", one dictionary per profile directory name.
//
// Lives on the UI thread; owned by the ProfileManager.
#ifndef REDOZE_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/values.h"

class PrefService;
class ProfileAttributesStorage;

class ProfileAttributesEntry {
 public:
  ProfileAttributesEntry(ProfileAttributesStorage* storage,
                         base::FilePath profile_path);

  const base::FilePath& GetPath() const { return profile_path_; }
  std::string GetLocalProfileName() const;
  size_t GetAvatarIconIndex() const;
  // A raw attribute ("name", "is_using_default_name", "avatar_icon_index");
  // null when it is not stored.
  const base::Value* GetValue(const char* key) const;

  void SetLocalProfileName(const std::string& name, bool is_default_name);

 private:
  ProfileAttributesStorage* storage_;
  base::FilePath profile_path_;
};

class ProfileAttributesStorage {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnProfileAdded(const base::FilePath& profile_path) {}
    virtual void OnProfileWasRemoved(const base::FilePath& profile_path,
                                     const std::u16string& profile_name) {}
  };

  // `local_state` may be null (tests): the attributes then live in memory.
  ProfileAttributesStorage(PrefService* local_state,
                           const base::FilePath& user_data_dir);
  ProfileAttributesStorage(const ProfileAttributesStorage&) = delete;
  ProfileAttributesStorage& operator=(const ProfileAttributesStorage&) = delete;
  ~ProfileAttributesStorage();

  void AddProfile(const base::FilePath& profile_path, const std::string& name,
                  bool is_using_default_name, size_t icon_index);
  ProfileAttributesEntry* GetProfileAttributesWithPath(
      const base::FilePath& profile_path);
  size_t GetNumberOfProfiles() const;
  // Forgets the profile's entry; the observers hear of it.
  void RemoveProfile(const base::FilePath& profile_path);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // Every entry, sorted by local profile name (then by directory).
  std::vector<ProfileAttributesEntry*> GetAllProfilesAttributesSortedByNameWithCheck();

  // Whether `name` has the current default form "Person <n>"; with the
  // legacy check also the older "Profile <n>" form.
  bool IsDefaultProfileName(const std::string& name,
                            bool include_check_for_legacy_profile_name) const;
  // The default name for a new profile: "Person <n>" with the smallest n that
  // no profile uses.
  std::string ChooseNameForNewProfile(size_t icon_index) const;

 private:
  friend class ProfileAttributesEntry;

  std::string KeyFor(const base::FilePath& profile_path) const;
  const base::Value::Dict* GetEntryDict(const base::FilePath& profile_path) const;
  void SetEntryValue(const base::FilePath& profile_path, const char* key,
                     base::Value value);
  const base::Value::Dict& cache() const;

  PrefService* const local_state_;
  const base::FilePath user_data_dir_;
  base::Value::Dict in_memory_cache_;
  std::map<std::string, std::unique_ptr<ProfileAttributesEntry>> entries_;
  base::ObserverList<Observer> observers_;
};

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_ATTRIBUTES_STORAGE_H_

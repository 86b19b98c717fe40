// The preference service: typed reads and writes of registered preferences
// over three layers, managed (policy) values over the user's values over the
// registered defaults. Writes go to the user layer; observers hear about every
// change of a preference's effective value.
//
// Reading or writing a preference that was never registered, or writing a
// value of another type than its default, is a programming error and stops
// the process. Stored values of the wrong type (a hand-edited or old file)
// are ignored: the default shows through.
//
// Lives on the UI sequence.
#ifndef COMPONENTS_PREFS_PREF_SERVICE_H_
#define COMPONENTS_PREFS_PREF_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_observer.h"

class PrefRegistry;

class PrefService : public PrefStore::Observer {
 public:
  // One registered preference as seen through the layers.
  class Preference {
   public:
    Preference(const PrefService* service, std::string name);

    const std::string& name() const { return name_; }
    base::Value::Type GetType() const;
    const base::Value* GetValue() const;
    // The user's value, null when the user has none.
    const base::Value* GetRecommendedValue() const { return nullptr; }
    bool IsManaged() const;
    bool HasUserSetting() const;
    bool IsDefaultValue() const;
    bool IsUserModifiable() const { return !IsManaged(); }

   private:
    const PrefService* service_;
    std::string name_;
  };

  // `managed_prefs` may be null (no policy). The user store must already be
  // read or be readable with ReadPrefs().
  PrefService(scoped_refptr<PrefRegistry> registry,
              std::unique_ptr<PersistentPrefStore> user_prefs,
              std::unique_ptr<PrefStore> managed_prefs = nullptr);
  PrefService(const PrefService&) = delete;
  PrefService& operator=(const PrefService&) = delete;
  ~PrefService() override;

  const Preference* FindPreference(std::string_view path) const;
  bool IsManagedPreference(std::string_view path) const;
  bool IsUserModifiablePreference(std::string_view path) const;
  // True when the user layer has a value for `path`.
  bool HasPrefPath(std::string_view path) const;

  bool GetBoolean(std::string_view path) const;
  int GetInteger(std::string_view path) const;
  double GetDouble(std::string_view path) const;
  const std::string& GetString(std::string_view path) const;
  base::FilePath GetFilePath(std::string_view path) const;
  const base::Value::List& GetList(std::string_view path) const;
  const base::Value::Dict& GetDict(std::string_view path) const;
  const base::Value& GetValue(std::string_view path) const;
  int64_t GetInt64(std::string_view path) const;
  uint64_t GetUint64(std::string_view path) const;
  base::Time GetTime(std::string_view path) const;
  base::TimeDelta GetTimeDelta(std::string_view path) const;
  // The registered default, whatever the layers hold.
  const base::Value* GetDefaultPrefValue(std::string_view path) const;
  // The user layer's value, null when it has none.
  const base::Value* GetUserPrefValue(std::string_view path) const;

  void Set(std::string_view path, base::Value value);
  void SetBoolean(std::string_view path, bool value);
  void SetInteger(std::string_view path, int value);
  void SetDouble(std::string_view path, double value);
  void SetString(std::string_view path, std::string_view value);
  void SetFilePath(std::string_view path, const base::FilePath& value);
  void SetList(std::string_view path, base::Value::List value);
  void SetDict(std::string_view path, base::Value::Dict value);
  void SetInt64(std::string_view path, int64_t value);
  void SetUint64(std::string_view path, uint64_t value);
  void SetTime(std::string_view path, base::Time value);
  void SetTimeDelta(std::string_view path, base::TimeDelta value);
  // Removes the user's value; the default (or managed value) shows again.
  void ClearPref(std::string_view path);

  // Removes from the user layer a value of a preference that is not
  // registered (for migrations of keys that are no longer declared).
  void ClearUnregisteredPref(std::string_view path);

  void AddPrefObserver(std::string_view path, PrefObserver* observer);
  void RemovePrefObserver(std::string_view path, PrefObserver* observer);

  // Writes the user layer's pending changes; `done` runs afterwards.
  void CommitPendingWrite(base::OnceClosure done = base::OnceClosure());

  PersistentPrefStore::PrefReadError GetInitializationError() const;

  // The user layer's values, nested (for the settings pages and tests).
  base::Value::Dict GetUserPrefValues() const;

  PrefRegistry* registry() const { return registry_.get(); }
  PersistentPrefStore* user_pref_store() const { return user_prefs_.get(); }

  // Used by ScopedDictPrefUpdate / ScopedListPrefUpdate.
  base::Value* GetMutableUserPref(std::string_view path,
                                  base::Value::Type type);
  void ReportUserPrefChanged(std::string_view path);

 protected:
  // For the test service, which swaps the managed layer's values.
  WriteablePrefStore* managed_store_for_testing() const;

 private:
  friend class Preference;

  // PrefStore::Observer:
  void OnPrefValueChanged(std::string_view key) override;

  const base::Value* GetEffectiveValue(std::string_view path) const;
  const base::Value* GetManagedValue(std::string_view path) const;
  const base::Value& GetCheckedValue(std::string_view path,
                                     base::Value::Type type) const;
  void SetUserPrefValue(std::string_view path, base::Value value);
  void NotifyObservers(std::string_view path);

  scoped_refptr<PrefRegistry> registry_;
  std::unique_ptr<PersistentPrefStore> user_prefs_;
  std::unique_ptr<PrefStore> managed_prefs_;
  mutable std::map<std::string, std::unique_ptr<Preference>, std::less<>>
      preferences_;
  std::map<std::string, base::ObserverList<PrefObserver>::Unchecked,
           std::less<>>
      observers_;
};

#endif  // COMPONENTS_PREFS_PREF_SERVICE_H_

// An in-memory writeable store. Base of the JSON file store and of the test
// stores.
#ifndef COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
#define COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_

#include "base/observer_list.h"
#include "components/prefs/persistent_pref_store.h"

class ValueMapPrefStore : public PersistentPrefStore {
 public:
  ValueMapPrefStore();
  ~ValueMapPrefStore() override;

  // PrefStore:
  void AddObserver(PrefStore::Observer* observer) override;
  void RemoveObserver(PrefStore::Observer* observer) override;
  const base::Value* GetValue(std::string_view key) const override;
  base::Value::Dict GetValues() const override;

  // WriteablePrefStore:
  void SetValue(std::string_view key, base::Value value,
                uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  void SetValueSilently(std::string_view key, base::Value value,
                        uint32_t flags) override;
  base::Value* GetMutableValue(std::string_view key) override;
  void ReportValueChanged(std::string_view key, uint32_t flags) override;

  // PersistentPrefStore (an in-memory store has nothing to read or write):
  PrefReadError ReadPrefs() override;
  PrefReadError GetReadError() const override;
  bool ReadOnly() const override;
  void CommitPendingWrite(base::OnceClosure done) override;


 protected:
  // Called after every change; the file store schedules its write here.
  virtual void OnValuesChanged(uint32_t flags) {}
  void NotifyValueChanged(std::string_view key);
  void NotifyInitializationCompleted(bool succeeded);
  base::Value::Dict& values() { return values_; }
  void ReplaceValues(base::Value::Dict values) { values_ = std::move(values); }

 private:
  base::Value::Dict values_;
  base::ObserverList<PrefStore::Observer>::Unchecked observers_;
};

#endif  // COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_

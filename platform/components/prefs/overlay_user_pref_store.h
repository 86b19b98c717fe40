// A writeable store in front of another: reads find the overlay's own value
// first, then the underlying store's; writes stay in the overlay (in memory).
// Off-the-record profiles read their original profile's values this way and
// keep their own changes to themselves.
//
// Lives on the UI sequence; the underlying store must outlive it.
#ifndef COMPONENTS_PREFS_OVERLAY_USER_PREF_STORE_H_
#define COMPONENTS_PREFS_OVERLAY_USER_PREF_STORE_H_

#include "base/observer_list.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/value_map_pref_store.h"

class OverlayUserPrefStore : public PersistentPrefStore,
                             public PrefStore::Observer {
 public:
  explicit OverlayUserPrefStore(PersistentPrefStore* underlying);
  ~OverlayUserPrefStore() override;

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
  // PersistentPrefStore: nothing of the overlay reaches a disk.
  PrefReadError ReadPrefs() override;
  PrefReadError GetReadError() const override;
  bool ReadOnly() const override;
  void CommitPendingWrite(base::OnceClosure done) override;

 private:
  // PrefStore::Observer (the underlying store):
  void OnPrefValueChanged(std::string_view key) override;

  PersistentPrefStore* const underlying_;
  ValueMapPrefStore overlay_;
  base::ObserverList<PrefStore::Observer>::Unchecked observers_;
};

#endif  // COMPONENTS_PREFS_OVERLAY_USER_PREF_STORE_H_

/*
 * Keeps preference values in one nested dictionary addressed by dotted path. SetValue and
 * RemoveValue change it, call the OnValuesChanged hook and then notify observers, while an
 * in-place edit through GetMutableValue is followed by ReportValueChanged, which does the last two
 * steps alone.
 */
#include "components/prefs/value_map_pref_store.h"

ValueMapPrefStore::ValueMapPrefStore() = default;
ValueMapPrefStore::~ValueMapPrefStore() = default;

void ValueMapPrefStore::AddObserver(PrefStore::Observer* observer) {
  observers_.AddObserver(observer);
}

void ValueMapPrefStore::RemoveObserver(PrefStore::Observer* observer) {
  observers_.RemoveObserver(observer);
}

const base::Value* ValueMapPrefStore::GetValue(std::string_view key) const {
  return values_.FindByDottedPath(key);
}

base::Value::Dict ValueMapPrefStore::GetValues() const {
  // A dictionary is not copied implicitly; the deep clone lets the caller change the result
  // without touching the store.
  return values_.Clone();
}

void ValueMapPrefStore::SetValue(std::string_view key, base::Value value,
                                 uint32_t flags) {
  const base::Value* old = values_.FindByDottedPath(key);
  // Setting an equal value stops here, so neither the hook nor the observers run. This is also
  // what ends a loop where an observer sets the same value again.
  if (old && *old == value) {
    return;
  }
  values_.SetByDottedPath(key, std::move(value));
  OnValuesChanged(flags);
  NotifyValueChanged(key);
}

void ValueMapPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  if (!values_.RemoveByDottedPath(key)) {
    return;
  }
  OnValuesChanged(flags);
  NotifyValueChanged(key);
}

base::Value* ValueMapPrefStore::GetMutableValue(std::string_view key) {
  return values_.FindByDottedPath(key);
}

// Nothing is compared here: the old value is already overwritten, so observers are told even if
// the edit left it the same.
void ValueMapPrefStore::ReportValueChanged(std::string_view key,
                                           uint32_t flags) {
  OnValuesChanged(flags);
  NotifyValueChanged(key);
}

PersistentPrefStore::PrefReadError ValueMapPrefStore::ReadPrefs() {
  // Observers hear of completion before ReadPrefs returns, so they must be ready for the call
  // during it.
  NotifyInitializationCompleted(true);
  return PREF_READ_ERROR_NONE;
}

PersistentPrefStore::PrefReadError ValueMapPrefStore::GetReadError() const {
  return PREF_READ_ERROR_NONE;
}

bool ValueMapPrefStore::ReadOnly() const {
  return false;
}

void ValueMapPrefStore::CommitPendingWrite(base::OnceClosure done) {
  // Nothing is pending, so the closure runs at once, inside this call. The check is needed because
  // running a null closure crashes.
  if (done) {
    std::move(done).Run();
  }
}

void ValueMapPrefStore::SetValueSilently(std::string_view key,
                                         base::Value value,
                                         uint32_t flags) {
  values_.SetByDottedPath(key, std::move(value));
}

void ValueMapPrefStore::NotifyValueChanged(std::string_view key) {
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
}

void ValueMapPrefStore::NotifyInitializationCompleted(bool succeeded) {
  for (PrefStore::Observer& observer : observers_) {
    observer.OnInitializationCompleted(succeeded);
  }
}

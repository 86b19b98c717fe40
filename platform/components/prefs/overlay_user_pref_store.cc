/*
 * Layers an in-memory store over another one and presents both as a single store. Writes touch
 * only overlay_, and a key held there hides the same key below until it is removed. Observers
 * register with this object, not with either layer: it notifies them itself for overlay changes
 * and forwards changes from below that are not hidden.
 */
#include "components/prefs/overlay_user_pref_store.h"

OverlayUserPrefStore::OverlayUserPrefStore(PersistentPrefStore* underlying)
    : underlying_(underlying) {
  // Paired with the removal in the destructor, which dereferences the underlying store.
  underlying_->AddObserver(this);
}

OverlayUserPrefStore::~OverlayUserPrefStore() {
  underlying_->RemoveObserver(this);
}

void OverlayUserPrefStore::AddObserver(PrefStore::Observer* observer) {
  observers_.AddObserver(observer);
}

void OverlayUserPrefStore::RemoveObserver(PrefStore::Observer* observer) {
  observers_.RemoveObserver(observer);
}

const base::Value* OverlayUserPrefStore::GetValue(std::string_view key) const {
  if (const base::Value* value = overlay_.GetValue(key)) {
    return value;
  }
  return underlying_->GetValue(key);
}

base::Value::Dict OverlayUserPrefStore::GetValues() const {
  base::Value::Dict values = underlying_->GetValues();
  // Merged on top, so the overlay wins where both have a key.
  values.Merge(overlay_.GetValues());
  return values;
}

void OverlayUserPrefStore::SetValue(std::string_view key, base::Value value,
                                    uint32_t flags) {
  // The comparison uses the visible value and must come before the write, which moves `value` and
  // may replace what `old` points to.
  const base::Value* old = GetValue(key);
  const bool changed = !old || *old != value;
  // Stored even when equal to the value below: if both are 1 and the store below later changes to
  // 2, readers still see 1. The silent call leaves notifying to the loop below.
  overlay_.SetValueSilently(key, std::move(value), flags);
  if (changed) {
    for (PrefStore::Observer& observer : observers_) {
      observer.OnPrefValueChanged(key);
    }
  }
}

void OverlayUserPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  // A key present only in the underlying store is left alone, and nobody is notified.
  if (!overlay_.GetValue(key)) {
    return;
  }
  overlay_.RemoveValue(key, flags);
  // After the removal, observers that read the key get the underlying value, if there is one.
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
}

void OverlayUserPrefStore::SetValueSilently(std::string_view key,
                                            base::Value value, uint32_t flags) {
  overlay_.SetValueSilently(key, std::move(value), flags);
}

base::Value* OverlayUserPrefStore::GetMutableValue(std::string_view key) {
  if (base::Value* value = overlay_.GetMutableValue(key)) {
    return value;
  }
  // Changes in place must not reach the underlying store: copy first.
  const base::Value* underlying = underlying_->GetValue(key);
  if (!underlying) {
    return nullptr;
  }
  // Silent, because copying does not change the visible value; a caller that edits the copy
  // announces it through ReportValueChanged.
  overlay_.SetValueSilently(key, underlying->Clone(), 0);
  return overlay_.GetMutableValue(key);
}

void OverlayUserPrefStore::ReportValueChanged(std::string_view key,
                                              uint32_t flags) {
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
}

PersistentPrefStore::PrefReadError OverlayUserPrefStore::ReadPrefs() {
  return PREF_READ_ERROR_NONE;
}

PersistentPrefStore::PrefReadError OverlayUserPrefStore::GetReadError() const {
  return PREF_READ_ERROR_NONE;
}

bool OverlayUserPrefStore::ReadOnly() const {
  return false;
}

void OverlayUserPrefStore::CommitPendingWrite(base::OnceClosure done) {
  // Nothing is ever waiting for a disk, so the callback runs before this returns.
  if (done) {
    std::move(done).Run();
  }
}

void OverlayUserPrefStore::OnPrefValueChanged(std::string_view key) {
  // A change below shows through only where the overlay has no value.
  if (overlay_.GetValue(key)) {
    return;
  }
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
}

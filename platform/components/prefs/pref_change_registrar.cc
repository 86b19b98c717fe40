/*
 * Keeps one callback per preference path and registers itself with the service as the observer for
 * each. Init must come before Add, and the service must stay alive until the watches are removed,
 * because removal calls into it. A non-empty map therefore implies a non-null service_.
 */
#include "components/prefs/pref_change_registrar.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"

namespace {

// Adapts a callback without arguments to the named form by dropping the preference name.
void RunClosure(const base::RepeatingClosure& closure, const std::string&) {
  closure.Run();
}

}  // namespace

PrefChangeRegistrar::PrefChangeRegistrar() = default;

PrefChangeRegistrar::~PrefChangeRegistrar() {
  RemoveAll();
}

void PrefChangeRegistrar::Init(PrefService* service) {
  // Switching to another service with watches in place would make later removals go to the wrong
  // one.
  CHECK(IsEmpty() || service_ == service);
  service_ = service;
}

void PrefChangeRegistrar::Reset() {
  RemoveAll();
  service_ = nullptr;
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const base::RepeatingClosure& callback) {
  Add(path, base::BindRepeating(&RunClosure, callback));
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const NamedChangeCallback& callback) {
  CHECK(service_) << "PrefChangeRegistrar::Add before Init";
  // A second callback for the same path is a fatal error, not a replacement.
  CHECK(!IsObserved(path)) << "Already registered " << path;
  observers_.emplace(std::string(path), callback);
  service_->AddPrefObserver(path, this);
}

void PrefChangeRegistrar::Remove(std::string_view path) {
  auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  // Done before the erase, as `path` may be a view of the map's own key.
  service_->RemovePrefObserver(path, this);
  observers_.erase(it);
}

void PrefChangeRegistrar::RemoveAll() {
  for (const auto& [path, callback] : observers_) {
    service_->RemovePrefObserver(path, this);
  }
  observers_.clear();
}

bool PrefChangeRegistrar::IsObserved(std::string_view path) const {
  return observers_.find(path) != observers_.end();
}

void PrefChangeRegistrar::OnPreferenceChanged(PrefService* service,
                                              const std::string& pref_name) {
  auto it = observers_.find(pref_name);
  if (it == observers_.end()) {
    return;
  }
  // Copy: the callback may remove itself.
  NamedChangeCallback callback = it->second;
  callback.Run(pref_name);
}

/*
 * Implements the cached preference: the base class handles registration and notification, and the
 * specializations convert between base::Value and the C++ type. The cache is filled in Init and
 * refreshed on each change notification, so reads never go to the service. Writes go to the
 * service and come back through OnPreferenceChanged.
 */
#include "components/prefs/pref_member.h"

#include "base/logging.h"
#include "components/prefs/pref_service.h"

namespace subtle {

PrefMemberBase::PrefMemberBase() = default;

PrefMemberBase::~PrefMemberBase() {
  Destroy();
}

void PrefMemberBase::Init(std::string_view pref_name, PrefService* prefs,
                          NamedChangeCallback observer) {
  CHECK(prefs);
  // Destroy keeps the name, so a member cannot be initialized again after it either.
  CHECK(pref_name_.empty()) << "Double initialization of a pref member";
  prefs_ = prefs;
  pref_name_ = std::string(pref_name);
  observer_ = std::move(observer);
  CHECK(prefs_->FindPreference(pref_name_))
      << "Pref member of an unregistered pref " << pref_name_;
  prefs_->AddPrefObserver(pref_name_, this);
  // Loads the first value directly, so the observer does not run for it.
  UpdateValueFromPref();
}

void PrefMemberBase::Destroy() {
  // Clearing prefs_ below makes a second call, such as the destructor's after an explicit Destroy,
  // do nothing.
  if (prefs_ && !pref_name_.empty()) {
    prefs_->RemovePrefObserver(pref_name_, this);
    prefs_ = nullptr;
  }
}

bool PrefMemberBase::IsManaged() const {
  return prefs_ && prefs_->IsManagedPreference(pref_name_);
}

void PrefMemberBase::UpdateValueFromPref() const {
  UpdateCachedValue(prefs_->GetValue(pref_name_));
}

void PrefMemberBase::OnPreferenceChanged(PrefService* service,
                                         const std::string& pref_name) {
  // Refreshed first, so the callback already reads the new value from the member.
  UpdateValueFromPref();
  if (observer_) {
    observer_.Run(pref_name);
  }
}

}  // namespace subtle

template <>
void PrefMember<bool>::UpdateCachedValue(const base::Value& value) const {
  // A value of another type reads as false instead of crashing.
  value_ = value.GetIfBool().value_or(false);
}
template <>
void PrefMember<bool>::SetValue(const bool& value) {
  // value_ is not touched here; it changes only when the service reports the change.
  prefs()->SetBoolean(pref_name(), value);
}

template <>
void PrefMember<int>::UpdateCachedValue(const base::Value& value) const {
  value_ = value.GetIfInt().value_or(0);
}
template <>
void PrefMember<int>::SetValue(const int& value) {
  prefs()->SetInteger(pref_name(), value);
}

template <>
void PrefMember<double>::UpdateCachedValue(const base::Value& value) const {
  // GetIfDouble also accepts integers, so a stored 3 reads as 3.0; other types give 0.0.
  value_ = value.GetIfDouble().value_or(0.0);
}
template <>
void PrefMember<double>::SetValue(const double& value) {
  prefs()->SetDouble(pref_name(), value);
}

template <>
void PrefMember<std::string>::UpdateCachedValue(
    const base::Value& value) const {
  // Null when the value is not a string, which then reads as empty.
  const std::string* text = value.GetIfString();
  value_ = text ? *text : std::string();
}
template <>
void PrefMember<std::string>::SetValue(const std::string& value) {
  prefs()->SetString(pref_name(), value);
}

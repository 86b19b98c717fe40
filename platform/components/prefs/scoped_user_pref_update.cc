/*
 * Gives in-place access to a user preference and delays the change report until the update object
 * is destroyed. The first Get() fetches the value from the service and keeps the pointer; the
 * destructor uses that pointer as the sign that a report is due. The service must therefore
 * outlive the update object.
 */
#include "components/prefs/scoped_user_pref_update.h"

#include "components/prefs/pref_service.h"

ScopedDictPrefUpdate::ScopedDictPrefUpdate(PrefService* service,
                                           std::string_view path)
    : service_(service), path_(path) {}

ScopedDictPrefUpdate::~ScopedDictPrefUpdate() {
  // Reports after any access, even one that only read; an update that was never accessed reports
  // nothing.
  if (dict_) {
    service_->ReportUserPrefChanged(path_);
  }
}

base::Value::Dict& ScopedDictPrefUpdate::Get() {
  if (!dict_) {
    dict_ = &service_->GetMutableUserPref(path_, base::Value::Type::DICT)
                 ->GetDict();
  }
  return *dict_;
}

ScopedListPrefUpdate::ScopedListPrefUpdate(PrefService* service,
                                           std::string_view path)
    : service_(service), path_(path) {}

ScopedListPrefUpdate::~ScopedListPrefUpdate() {
  if (list_) {
    service_->ReportUserPrefChanged(path_);
  }
}

base::Value::List& ScopedListPrefUpdate::Get() {
  if (!list_) {
    list_ = &service_->GetMutableUserPref(path_, base::Value::Type::LIST)
                 ->GetList();
  }
  return *list_;
}

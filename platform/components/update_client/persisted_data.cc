/*
 * Keeps small strings per component id in one dictionary preference, nested as "apps", then id,
 * then key. The typed getters and setters go through GetString and SetString, where the sequence
 * check and the null-store check sit. Nothing is cached here, so a read sees the last write.
 * RegisterPrefs has to run on the registry before the store is read or updated.
 */
#include "components/update_client/persisted_data.h"

#include <vector>

#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace update_client {

PersistedData::PersistedData(PrefService* pref_service) : pref_service_(pref_service) {}

PersistedData::~PersistedData() = default;

// static
void PersistedData::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(kPersistedDataPreference);
}

std::string PersistedData::GetString(std::string_view id, std::string_view key) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pref_service_) {
    return std::string();
  }
  const base::Value::Dict& root = pref_service_->GetDict(kPersistedDataPreference);
  const base::Value::Dict* apps = root.FindDict("apps");
  const base::Value::Dict* app = apps ? apps->FindDict(id) : nullptr;
  const std::string* value = app ? app->FindString(key) : nullptr;
  return value ? *value : std::string();
}

void PersistedData::SetString(std::string_view id, std::string_view key, std::string_view value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pref_service_) {
    return;
  }
  ScopedDictPrefUpdate update(pref_service_, kPersistedDataPreference);
  base::Value::Dict* apps = update->FindDict("apps");
  if (!apps) {
    apps = &update->Set("apps", base::Value::Dict())->GetDict();
  }
  base::Value::Dict* app = apps->FindDict(id);
  if (!app) {
    // Set returns a pointer into the stored dictionary, so the write below lands in the preference
    // itself. It takes the id as one key, dots included.
    app = &apps->Set(id, base::Value::Dict())->GetDict();
  }
  app->Set(key, value);
}

base::Version PersistedData::GetProductVersion(std::string_view id) const {
  return base::Version(GetString(id, "pv"));
}

void PersistedData::SetProductVersion(std::string_view id, const base::Version& version) {
  // An invalid version is dropped, so the one stored earlier stays.
  if (version.IsValid()) {
    SetString(id, "pv", version.GetString());
  }
}

std::string PersistedData::GetFingerprint(std::string_view id) const {
  return GetString(id, "fp");
}

void PersistedData::SetFingerprint(std::string_view id, std::string_view fingerprint) {
  SetString(id, "fp", fingerprint);
}

int PersistedData::GetDateLastRollCall(std::string_view id) const {
  const std::string value = GetString(id, "dlrc");
  if (value.empty()) {
    return -2;
  }
  int result = 0;
  for (char c : value) {
    // The bound is tested before the multiplication: 100000000 still passes and grows to at most
    // 1000000009, which fits an int, while a further digit gives -2.
    if (c < '0' || c > '9' || result > 100000000) {
      return -2;
    }
    result = result * 10 + (c - '0');
  }
  return result;
}

void PersistedData::SetDateLastData(const std::vector<std::string>& ids, int datenum) {
  // The parser reports -1 when the response has no day count; the earlier count then stays.
  if (datenum < 0) {
    return;
  }
  for (const std::string& id : ids) {
    SetString(id, "dlrc", std::to_string(datenum));
  }
}

}  // namespace update_client

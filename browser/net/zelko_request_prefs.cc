#include "browser/net/zelko_request_prefs.h"

#include "base/values.h"
#include "components/prefs/pref_service.h"

namespace zelko {
namespace {

const base::Value* FindValue(const PrefService* prefs, std::string_view path) {
  if (!prefs) {
    return nullptr;
  }
  const PrefService::Preference* pref = prefs->FindPreference(path);
  return pref ? pref->GetValue() : nullptr;
}

}  // namespace

int ReadIntegerPref(const PrefService* prefs, std::string_view path, int fallback) {
  const base::Value* value = FindValue(prefs, path);
  return value && value->is_int() ? value->GetInt() : fallback;
}

bool ReadBooleanPref(const PrefService* prefs, std::string_view path, bool fallback) {
  const base::Value* value = FindValue(prefs, path);
  return value && value->is_bool() ? value->GetBool() : fallback;
}

std::string ReadStringPref(const PrefService* prefs, std::string_view path) {
  const base::Value* value = FindValue(prefs, path);
  return value && value->is_string() ? value->GetString() : std::string();
}

}  // namespace zelko

#include "redoze/browser/autocomplete/redoze_autocomplete_provider_client.h"

#include <string>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/prefs/pref_service.h"
#include "net/base/url_util.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/profiles/profile.h"

RedozeAutocompleteProviderClient::RedozeAutocompleteProviderClient(Profile* profile)
    : profile_(profile), scheme_classifier_(profile) {}

RedozeAutocompleteProviderClient::~RedozeAutocompleteProviderClient() = default;

GURL RedozeAutocompleteProviderClient::GetSearchURL(const std::u16string& terms) const {
  PrefService* prefs = profile_ ? profile_->GetPrefs() : nullptr;
  if (!prefs || !prefs->FindPreference(prefs::kDefaultSearchProviderData)) {
    return GURL();
  }
  const std::string* pattern = prefs->GetDict(prefs::kDefaultSearchProviderData).FindString("url");
  if (!pattern || pattern->find("{searchTerms}") == std::string::npos) {
    return GURL();
  }
  std::string url = *pattern;
  base::ReplaceSubstringsAfterOffset(&url, 0, "{searchTerms}",
                                     net::EscapeQueryParamValue(base::UTF16ToUTF8(terms)));
  GURL result(url);
  return result.is_valid() && result.SchemeIsHTTPOrHTTPS() ? result : GURL();
}

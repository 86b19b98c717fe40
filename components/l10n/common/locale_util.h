// The product's notion of the user's locale: the process's default locale
// (from the system, once), its parts, the default language and country codes,
// the local-state preference that keeps the country code, and localized
// user-interface strings.
#ifndef COMPONENTS_L10N_COMMON_LOCALE_UTIL_H_
#define COMPONENTS_L10N_COMMON_LOCALE_UTIL_H_

#include <optional>
#include <string>

class PrefRegistrySimple;

namespace zelko_l10n {

inline constexpr char kCountryCodePref[] = "zelko.country_code";

struct LocaleComponents {
  std::string language;  // lower case
  std::string script;    // first letter upper case, the rest lower case
  std::string country;   // upper case
  std::string charset;   // as written
  std::string modifier;  // as written, after the at sign

  friend bool operator==(const LocaleComponents&,
                         const LocaleComponents&) = default;
};

// The system's locale as "<language>_<country>", "US" standing in for a
// missing country; empty text when the system names no language.
std::optional<std::string> GetSystemLocaleIdentifier();
// The system locale, or "en_US" when the system gives none; fixed for the
// life of the process.
std::string GetDefaultLocaleString();
LocaleComponents ParseLocaleComponents(const std::string& locale);
// "en" when the default locale has no language.
std::string GetDefaultLanguageCode();
// "US" when the default locale has no country.
std::string GetDefaultCountryCode();
void RegisterCountryCodePref(PrefRegistrySimple* registry);

// The localized string `message_id` of the shared resource bundle, which
// must exist.
std::string GetLocalizedStringUTF8(int message_id);
std::u16string GetLocalizedStringUTF16(int message_id);

// Replaces the default locale for the rest of the process (tests).
void SetDefaultLocaleForTesting(const std::string& locale);

}  // namespace zelko_l10n

#endif  // COMPONENTS_L10N_COMMON_LOCALE_UTIL_H_

/*
 * Splits locale texts into parts and derives the process's default language and country from them.
 * The default comes from a test override if one is set, otherwise from the environment, read once
 * and kept. The code getters each parse that default again, which the one-entry cache makes cheap
 * when no other text was parsed in between. Fallbacks are applied by the callers; the parser
 * itself leaves missing parts empty.
 */
#include "components/l10n/common/locale_util.h"

#include <cstdlib>
#include <mutex>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/prefs/pref_registry_simple.h"
#include "ui/base/resource/resource_bundle.h"

namespace zelko_l10n {
namespace {

// Null means no override; an empty string is an override too.
std::string* g_default_locale_for_testing = nullptr;

// The one-entry parse cache; the functions are used on the main thread.
struct ParseCache {
  // Starts empty with empty components, which is also the right answer for an empty text, so a
  // first lookup of "" is correct.
  std::string input;
  LocaleComponents components;
};

ParseCache& Cache() {
  static ParseCache* cache = new ParseCache();
  return *cache;
}

std::string Lower(std::string text) {
  return base::ToLowerASCII(text);
}

std::string Upper(std::string text) {
  return base::ToUpperASCII(text);
}

}  // namespace

std::optional<std::string> GetSystemLocaleIdentifier() {
  // The POSIX locale environment stands in for the system's current locale.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string value;
  for (const char* name : names) {
    // A variable set to empty text counts as unset, and the first one with a value decides alone:
    // LC_ALL=C hides LANG=de_DE.
    const char* set = std::getenv(name);
    if (set && *set) {
      value = set;
      break;
    }
  }
  LocaleComponents parts = ParseLocaleComponents(value);
  // The parser has lower-cased the language and cut off the character set, so "C.UTF-8" arrives
  // here as "c".
  if (parts.language.empty() || parts.language == "c" ||
      parts.language == "posix") {
    return std::string();
  }
  // Script, character set and modifier are dropped: "sr_RS.UTF-8@latin" gives "sr_RS", and plain
  // "de" gives "de_US".
  return parts.language + "_" + (parts.country.empty() ? "US" : parts.country);
}

std::string GetDefaultLocaleString() {
  if (g_default_locale_for_testing) {
    return *g_default_locale_for_testing;
  }
  static const std::string* locale = [] {
    std::optional<std::string> system = GetSystemLocaleIdentifier();
    return new std::string(system && !system->empty() ? *system : "en_US");
  }();
  return *locale;
}

LocaleComponents ParseLocaleComponents(const std::string& locale) {
  ParseCache& cache = Cache();
  // 1. The last answer, when asked again.
  if (locale == cache.input) {
    return cache.components;
  }
  // 2.-3.
  cache.input = locale;
  LocaleComponents parts;
  if (locale.empty()) {
    cache.components = parts;
    return parts;
  }
  // 4. Hyphens before the first full stop or at sign become underscores.
  std::string text = locale;
  // The limit protects hyphens in the later parts: in "sr-RS.UTF-8" the stop is at 5, so "UTF-8"
  // keeps its hyphen.
  const size_t stop = text.find_first_of(".@");
  const size_t limit = stop == std::string::npos ? text.size() : stop;
  for (size_t i = 0; i < limit; ++i) {
    if (text[i] == '-') {
      text[i] = '_';
    }
  }
  // 5. The modifier.
  if (size_t at = text.find('@'); at != std::string::npos) {
    // Cut off before the character set is looked for, so "UTF-8@latin" doesn't end up whole in
    // charset and a full stop inside the modifier splits nothing.
    parts.modifier = text.substr(at + 1);
    text.resize(at);
  }
  // 6. The character set.
  if (size_t dot = text.find('.'); dot != std::string::npos) {
    parts.charset = text.substr(dot + 1);
    text.resize(dot);
  }
  // 7.-8. Language, script and country.
  const size_t first = text.find('_');
  if (first == std::string::npos) {
    parts.language = Lower(text);
  } else {
    parts.language = Lower(text.substr(0, first));
    size_t country_start = first + 1;
    const size_t second = text.find('_', first + 1);
    // With two underscores the middle part is the script: "zh_Hans_CN" has them at 2 and 7, so the
    // script is the 4 characters from 3 and the country starts at 8. In "en__US" the middle is
    // empty and script stays unset.
    if (second != std::string::npos) {
      std::string script = text.substr(first + 1, second - first - 1);
      if (!script.empty()) {
        script = Lower(script);
        script[0] = base::ToUpperASCII(script[0]);
        parts.script = script;
      }
      country_start = second + 1;
    }
    // Takes all that is left, further underscores included. For "en_" the start equals the length,
    // which substr allows and answers with empty text.
    parts.country = Upper(text.substr(country_start));
  }
  // 9.
  cache.components = parts;
  return parts;
}

std::string GetDefaultLanguageCode() {
  std::string language = ParseLocaleComponents(GetDefaultLocaleString()).language;
  return language.empty() ? "en" : language;
}

std::string GetDefaultCountryCode() {
  std::string country = ParseLocaleComponents(GetDefaultLocaleString()).country;
  return country.empty() ? "US" : country;
}

void RegisterCountryCodePref(PrefRegistrySimple* registry) {
  // The default is worked out at registration; a later locale override doesn't change it.
  registry->RegisterStringPref(kCountryCodePref, GetDefaultCountryCode());
}

std::string GetLocalizedStringUTF8(int message_id) {
  return base::UTF16ToUTF8(GetLocalizedStringUTF16(message_id));
}

std::u16string GetLocalizedStringUTF16(int message_id) {
  return ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
}

void SetDefaultLocaleForTesting(const std::string& locale) {
  delete g_default_locale_for_testing;
  g_default_locale_for_testing = new std::string(locale);
}

}  // namespace zelko_l10n

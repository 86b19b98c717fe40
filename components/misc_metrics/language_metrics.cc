/*
 * Reports the first accepted language of a profile as an index into a sorted table of two-letter
 * codes. The constructor records once and subscribes to the preference, so each later change
 * records again. Input that matches no code is reported with a separate answer outside the table's
 * range.
 */
#include "components/misc_metrics/language_metrics.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_split.h"
#include "components/prefs/pref_service.h"

namespace misc_metrics {
namespace {

constexpr char kAcceptLanguagesPref[] = "intl.accept_languages";
// Lies above every table index, so it cannot be mistaken for a language.
constexpr int kSuspendedAnswer = 2147483646;

// The two-letter codes of ISO 639-1, in byte order, as the Debian package
// iso-codes lists them (iso_639-2.json, its "alpha_2" members): the edition
// that still has "bh".
constexpr std::array<std::string_view, 184> kLanguageCodes = {
    "aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az", "ba", "be",
    "bg", "bh", "bi", "bm", "bn", "bo", "br", "bs", "ca", "ce", "ch", "co", "cr", "cs",
    "cu", "cv", "cy", "da", "de", "dv", "dz", "ee", "el", "en", "eo", "es", "et", "eu",
    "fa", "ff", "fi", "fj", "fo", "fr", "fy", "ga", "gd", "gl", "gn", "gu", "gv", "ha",
    "he", "hi", "ho", "hr", "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig", "ii", "ik",
    "io", "is", "it", "iu", "ja", "jv", "ka", "kg", "ki", "kj", "kk", "kl", "km", "kn",
    "ko", "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li", "ln", "lo", "lt",
    "lu", "lv", "mg", "mh", "mi", "mk", "ml", "mn", "mr", "ms", "mt", "my", "na", "nb",
    "nd", "ne", "ng", "nl", "nn", "no", "nr", "nv", "ny", "oc", "oj", "om", "or", "os",
    "pa", "pi", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru", "rw", "sa", "sc", "sd",
    "se", "sg", "si", "sk", "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su", "sv",
    "sw", "ta", "te", "tg", "th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw",
    "ty", "ug", "uk", "ur", "uz", "ve", "vi", "vo", "wa", "wo", "xh", "yi", "yo", "za",
    "zh", "zu",
};

struct LegacyCode {
  std::string_view old_code;
  std::string_view code;
};
// No replacement is itself an old code, so the lookup loop maps a code at most once even though it
// does not stop at a match.
constexpr LegacyCode kLegacyCodes[] = {
    {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};

}  // namespace

// "iw-IL,en" is cut to "iw", mapped to "he" and answered with 56, its zero-based place in the
// table. The comparison is case-sensitive.
std::optional<int> PrimaryLanguageAnswer(std::string_view accept_languages) {
  // 1.-3.
  std::vector<std::string_view> parts = base::SplitStringPiece(
      accept_languages, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  if (parts.empty()) {
    return std::nullopt;
  }
  // Without a hyphen, find() returns npos and substr() keeps the whole entry.
  std::string_view base_language = parts[0].substr(0, parts[0].find('-'));
  // 4.
  if (base_language.size() == 2) {
    for (const LegacyCode& legacy : kLegacyCodes) {
      if (base_language == legacy.old_code) base_language = legacy.code;
    }
  }
  // 5.
  auto it = std::lower_bound(kLanguageCodes.begin(), kLanguageCodes.end(), base_language);
  // lower_bound() gives the first code not less than the input, so both checks are needed: "zz"
  // reaches the end, while "fil" stops at "fj".
  if (it == kLanguageCodes.end() || *it != base_language) {
    return std::nullopt;
  }
  // The position is the reported value, so adding or removing a code would shift the answers of
  // those after it.
  return static_cast<int>(it - kLanguageCodes.begin());
}

LanguageMetrics::LanguageMetrics(PrefService* profile_prefs) : profile_prefs_(profile_prefs) {
  pref_change_registrar_.Init(profile_prefs_);
  // Unretained works because the registrar is a member and ends its subscriptions when destroyed.
  pref_change_registrar_.Add(kAcceptLanguagesPref,
                             base::BindRepeating(&LanguageMetrics::RecordPrimaryLanguage,
                                                 base::Unretained(this)));
  // The registrar reports only later changes, so the current value is recorded here.
  RecordPrimaryLanguage();
}

LanguageMetrics::~LanguageMetrics() = default;

void LanguageMetrics::RecordPrimaryLanguage() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<int> answer =
      PrimaryLanguageAnswer(profile_prefs_->GetString(kAcceptLanguagesPref));
  // The limit is exclusive and equals the table size, so indexes 0 to 183 keep their own buckets
  // and the fallback answer goes to overflow.
  base::UmaHistogramExactLinear(kPrimaryLanguageHistogramName,
                                answer.value_or(kSuspendedAnswer), 184);
}

}  // namespace misc_metrics

// Reports the user's primary accepted language as its index in the list of
// ISO 639-1 codes, again at each change of the accepted languages.
//
// Lives on the UI thread, with its profile's usage metrics.
#ifndef COMPONENTS_MISC_METRICS_LANGUAGE_METRICS_H_
#define COMPONENTS_MISC_METRICS_LANGUAGE_METRICS_H_

#include <optional>
#include <string_view>

#include "base/sequence_checker.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace misc_metrics {

inline constexpr char kPrimaryLanguageHistogramName[] = "Zelko.Core.PrimaryLang";

// The answer for an "intl.accept_languages" text: the index of its first
// language's base code; none when there is no known one.
std::optional<int> PrimaryLanguageAnswer(std::string_view accept_languages);

class LanguageMetrics {
 public:
  // `profile_prefs` must outlive the metrics.
  explicit LanguageMetrics(PrefService* profile_prefs);
  LanguageMetrics(const LanguageMetrics&) = delete;
  LanguageMetrics& operator=(const LanguageMetrics&) = delete;
  ~LanguageMetrics();

 private:
  void RecordPrimaryLanguage();

  PrefChangeRegistrar pref_change_registrar_;
  PrefService* const profile_prefs_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace misc_metrics

#endif  // COMPONENTS_MISC_METRICS_LANGUAGE_METRICS_H_

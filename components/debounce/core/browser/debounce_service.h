// A profile's debouncing: rewrites a URL with the browser's debounce rules.
// One per regular profile (off-the-record profiles use their regular
// profile's); lives on the UI thread. The rule holder and the preference
// service outlive it.
#ifndef COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_SERVICE_H_
#define COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_SERVICE_H_

#include <optional>

#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

class PrefService;

namespace debounce {

class DebounceComponentInstaller;

inline constexpr char kDebounceEnabledPref[] = "zelko.debounce.enabled";

class DebounceService : public KeyedService {
 public:
  DebounceService(DebounceComponentInstaller* rule_holder, PrefService* prefs);
  DebounceService(const DebounceService&) = delete;
  DebounceService& operator=(const DebounceService&) = delete;
  ~DebounceService() override;

  // The destination of the first rule that rewrites `original_url` to a
  // different URL; none when no rule applies (cheap for hosts whose
  // registrable domain no rule names).
  std::optional<GURL> RewriteURL(const GURL& original_url) const;

  PrefService* prefs() const { return prefs_; }

 private:
  DebounceComponentInstaller* const rule_holder_;
  PrefService* const prefs_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace debounce

#endif  // COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_SERVICE_H_

/*
 * Looks up the URL's registrable domain in the holder's domain set and, on a hit, asks the rules
 * in file order until one gives a different URL. Set and rules are read from the holder on each
 * call, so a new delivery counts from the next call on.
 */
#include "components/debounce/core/browser/debounce_service.h"

#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/debounce/core/browser/debounce_rule.h"

namespace debounce {

DebounceService::DebounceService(DebounceComponentInstaller* rule_holder, PrefService* prefs)
    : rule_holder_(rule_holder), prefs_(prefs) {}

DebounceService::~DebounceService() = default;

std::optional<GURL> DebounceService::RewriteURL(const GURL& original_url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. One lookup skips every rule for almost every navigation.
  if (!rule_holder_ ||
      !rule_holder_->host_cache().contains(DebounceRule::DebounceDomain(original_url.host()))) {
    // Without a rule holder nothing is rewritten.
    return std::nullopt;
  }
  // 2.
  for (const std::unique_ptr<DebounceRule>& rule : rule_holder_->rules()) {
    std::optional<GURL> rewritten = rule->Rewrite(original_url, prefs_);
    if (rewritten && rewritten->spec() != original_url.spec()) {
      return rewritten;
    }
  }
  return std::nullopt;
}

}  // namespace debounce

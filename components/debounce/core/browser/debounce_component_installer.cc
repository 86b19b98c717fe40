/*
 * Parses each delivered rule text in full before touching state, then swaps rules_ and host_cache_
 * together and tells the rule observers.
 */
#include "components/debounce/core/browser/debounce_component_installer.h"

#include <utility>

#include "base/logging.h"

namespace debounce {

DebounceComponentInstaller::DebounceComponentInstaller(
    https_upgrade_exceptions::LocalDataUpdaterService* service)
    : DebounceComponent(service) {
  AddObserver(this);
}

DebounceComponentInstaller::~DebounceComponentInstaller() {
  RemoveObserver(this);
}

void DebounceComponentInstaller::OnRulesReady(const std::string& contents) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DebounceRuleList parsed = DebounceRule::ParseList(contents);
  if (!parsed.has_value()) {
    LOG(WARNING) << parsed.error();
    return;
  }
  rules_ = std::move(parsed.value().first);
  host_cache_ = std::move(parsed.value().second);
  // Comes after both swaps, so an observer reading back through `this` gets rules and domain set
  // from one delivery.
  for (Observer& observer : rule_observers_) {
    observer.OnRulesChanged(this);
  }
}

}  // namespace debounce

// The browser's debounce rules: reads "debounce.json" of every delivery of
// the local-data component and keeps the parsed rules and their domain set.
// A delivery that does not parse keeps the rules in force.
//
// One per browser process (owned by the browser-process object); lives on
// the UI thread.
#ifndef COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_COMPONENT_INSTALLER_H_
#define COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_COMPONENT_INSTALLER_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/debounce/core/browser/debounce_rule.h"
#include "components/local_data_rules/local_data_file_consumer.h"

namespace debounce {

class DebounceComponentInstaller : public DebounceComponent,
                                   private local_data_rules::LocalDataFileConsumer::Observer {
 public:
  class Observer {
   public:
    virtual void OnRulesChanged(DebounceComponentInstaller* installer) = 0;

   protected:
    virtual ~Observer() = default;
  };

  explicit DebounceComponentInstaller(https_upgrade_exceptions::LocalDataUpdaterService* service);
  ~DebounceComponentInstaller() override;

  const std::vector<std::unique_ptr<DebounceRule>>& rules() const { return rules_; }
  const std::set<std::string>& host_cache() const { return host_cache_; }

  void AddRulesObserver(Observer* observer) { rule_observers_.AddObserver(observer); }
  void RemoveRulesObserver(Observer* observer) { rule_observers_.RemoveObserver(observer); }

  // Parses `contents` as a delivery would (tests and tools).
  void SetRulesForTesting(const std::string& contents) { OnRulesReady(contents); }

 private:
  // local_data_rules::LocalDataFileConsumer::Observer:
  void OnRulesReady(const std::string& contents) override;

  std::vector<std::unique_ptr<DebounceRule>> rules_;
  std::set<std::string> host_cache_;
  base::ObserverList<Observer>::Unchecked rule_observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace debounce

#endif  // COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_COMPONENT_INSTALLER_H_

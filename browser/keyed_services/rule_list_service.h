// A per-profile service that follows one of the browser-wide rule lists of
// the local-data component (debouncing, URL sanitizing,
// request-off-the-record): it
// observes the list's consumer from its creation and keeps the latest list.
// The feature's own service takes this one's place when it lands.
//
// Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_RULE_LIST_SERVICE_H_
#define BROWSER_KEYED_SERVICES_RULE_LIST_SERVICE_H_

#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "browser/keyed_services/product_service_factory.h"
#include "components/local_data_rules/local_data_file_consumer.h"

namespace zelko {

class RuleListService : public ProductService,
                        public local_data_rules::LocalDataFileConsumer::Observer {
 public:
  // `consumer` may be null (no list to follow) and may go first.
  RuleListService(std::string name, local_data_rules::LocalDataFileConsumer* consumer);
  ~RuleListService() override;

  const std::optional<std::string>& rules() const { return rules_; }
  // Whether a consumer hands it lists (it was made with one still alive).
  bool follows_a_list() const { return !!consumer_; }

  // local_data_rules::LocalDataFileConsumer::Observer:
  void OnRulesReady(const std::string& rules) override;

 private:
  base::WeakPtr<local_data_rules::LocalDataFileConsumer> consumer_;
  std::optional<std::string> rules_;
};

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_RULE_LIST_SERVICE_H_

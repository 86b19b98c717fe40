/*
 * Registers with the consumer on construction, replaces the stored rules at each delivery and
 * unregisters on destruction.
 */
#include "browser/keyed_services/rule_list_service.h"

#include <utility>

namespace zelko {

RuleListService::RuleListService(std::string name,
                                 local_data_rules::LocalDataFileConsumer* consumer)
    : ProductService(std::move(name)) {
  if (consumer) {
    consumer_ = consumer->AsWeakPtr();
    consumer->AddObserver(this);
  }
}

RuleListService::~RuleListService() {
  // The weak pointer is null if the consumer went first.
  if (consumer_) {
    consumer_->RemoveObserver(this);
  }
}

void RuleListService::OnRulesReady(const std::string& rules) {
  rules_ = rules;
}

}  // namespace zelko

/*
 * Implements the move-only rule and a list iterator that moves its rules out, so a list can be
 * walked only once.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_rule.h"

namespace content_settings {

Rule::Rule() = default;

Rule::Rule(const ContentSettingsPattern& primary_pattern,
           const ContentSettingsPattern& secondary_pattern,
           base::Value value,
           const RuleMetaData& metadata)
    : primary_pattern(primary_pattern),
      secondary_pattern(secondary_pattern),
      value(std::move(value)),
      metadata(metadata) {}

Rule::Rule(Rule&& other) = default;
Rule& Rule::operator=(Rule&& other) = default;
Rule::~Rule() = default;

Rule Rule::Clone() const {
  // The value needs an explicit deep copy because base::Value cannot be copied implicitly.
  return Rule(primary_pattern, secondary_pattern, value.Clone(), metadata);
}

ListRuleIterator::ListRuleIterator(std::vector<Rule> rules)
    : rules_(std::move(rules)) {}

ListRuleIterator::~ListRuleIterator() = default;

bool ListRuleIterator::HasNext() const {
  return next_ < rules_.size();
}

Rule ListRuleIterator::Next() {
  // Call only after HasNext() returned true: the index is not checked here.
  return std::move(rules_[next_++]);
}

std::vector<Rule> CollectRules(std::unique_ptr<RuleIterator> iterator) {
  std::vector<Rule> rules;
  if (!iterator) {
    return rules;
  }
  // The iterator is owned by this call, so any lock it holds ends with it.
  while (iterator->HasNext()) {
    rules.push_back(iterator->Next());
  }
  return rules;
}

}  // namespace content_settings

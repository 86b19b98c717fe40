// A rule of a provider (patterns, value, metadata) and the iterators that
// hand a provider's rules out in precedence order.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_RULE_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_RULE_H_

#include <memory>
#include <vector>

#include "base/values.h"
#include "components/durezevi_content_settings/core/common/content_settings_metadata.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"

namespace content_settings {

struct Rule {
  Rule();
  Rule(const ContentSettingsPattern& primary_pattern,
       const ContentSettingsPattern& secondary_pattern,
       base::Value value,
       const RuleMetaData& metadata);
  Rule(Rule&& other);
  Rule& operator=(Rule&& other);
  Rule(const Rule&) = delete;
  Rule& operator=(const Rule&) = delete;
  ~Rule();

  Rule Clone() const;

  ContentSettingsPattern primary_pattern;
  ContentSettingsPattern secondary_pattern;
  base::Value value;
  RuleMetaData metadata;
};

// One pass over rules. An iterator may hold its provider's lock while it
// lives: finish with it before writing to the provider.
class RuleIterator {
 public:
  virtual ~RuleIterator() = default;
  virtual bool HasNext() const = 0;
  virtual Rule Next() = 0;
};

// Iterates a list of rules it owns.
class ListRuleIterator : public RuleIterator {
 public:
  explicit ListRuleIterator(std::vector<Rule> rules);
  ~ListRuleIterator() override;

  bool HasNext() const override;
  Rule Next() override;

 private:
  std::vector<Rule> rules_;
  size_t next_ = 0;
};

// Every rule of `iterator`, in order (null gives none).
std::vector<Rule> CollectRules(std::unique_ptr<RuleIterator> iterator);

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_RULE_H_

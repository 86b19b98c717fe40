/*
 * Finds one rule by walking the provider's own iterator: the first rule whose two patterns both
 * match wins, so precedence rests wholly on the iterator's order.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_provider.h"

#include "url/gurl.h"

namespace content_settings {

std::optional<Rule> ProviderInterface::GetRule(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType content_type,
    bool off_the_record,
    const PartitionKey& partition_key) const {
  std::unique_ptr<RuleIterator> rules =
      GetRuleIterator(content_type, off_the_record, partition_key);
  if (!rules) {
    return std::nullopt;
  }
  while (rules->HasNext()) {
    Rule rule = rules->Next();
    if (rule.primary_pattern.Matches(primary_url) &&
        rule.secondary_pattern.Matches(secondary_url)) {
      // Leaving here destroys the iterator too, which frees any lock it holds.
      return rule;
    }
  }
  return std::nullopt;
}

}  // namespace content_settings

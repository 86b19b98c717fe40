// A source of content-settings rules. The map asks its providers in priority
// order; a provider answers for the regular rules (off_the_record false) and,
// in an off-the-record map, for the rules of that profile alone
// (off_the_record true).
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PROVIDER_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PROVIDER_H_

#include <memory>
#include <optional>

#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_partition_key.h"
#include "components/durezevi_content_settings/core/browser/content_settings_rule.h"
#include "components/durezevi_content_settings/core/common/content_settings_constraints.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"

class GURL;

namespace content_settings {

class ProviderInterface {
 public:
  virtual ~ProviderInterface() = default;

  // The rules of `content_type`, in precedence order; null when there are
  // none. The iterator may hold a lock: use it up before writing.
  virtual std::unique_ptr<RuleIterator> GetRuleIterator(
      ContentSettingsType content_type,
      bool off_the_record,
      const PartitionKey& partition_key = PartitionKey::GetDefault()) const = 0;

  // The rule that applies to the URLs, or nothing.
  virtual std::optional<Rule> GetRule(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      bool off_the_record,
      const PartitionKey& partition_key = PartitionKey::GetDefault()) const;

  // Stores (or, with an empty value, removes) the rule of a pattern pair.
  // Returns true when this provider handled the write (whether or not it
  // changed anything); false lets the map offer it to the next provider.
  virtual bool SetWebsiteSetting(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType content_type,
      base::Value&& value,
      const ContentSettingConstraints& constraints,
      const PartitionKey& partition_key = PartitionKey::GetDefault()) = 0;

  // Removes every rule of `content_type` this provider can change.
  virtual void ClearAllContentSettingsRules(
      ContentSettingsType content_type,
      const PartitionKey& partition_key = PartitionKey::GetDefault()) = 0;

  // Drops every reference to other services; called before destruction.
  virtual void ShutdownOnUIThread() = 0;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PROVIDER_H_

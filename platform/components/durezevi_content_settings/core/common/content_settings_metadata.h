// What a rule carries besides its patterns and value.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_METADATA_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_METADATA_H_

#include "base/time/time.h"
#include "components/durezevi_content_settings/core/common/content_settings_constraints.h"

namespace content_settings {

// Visits are recorded to the week, so the stored time says little about
// when exactly a site was visited.
base::Time GetCoarseVisitedTime(base::Time time);

struct RuleMetaData {
  // Takes the session model, lifetime and expiration of `constraints`.
  void SetFromConstraints(const ContentSettingConstraints& constraints);
  void SetExpirationAndLifetime(base::Time expiration,
                                base::TimeDelta lifetime);
  bool IsExpired(base::Time now) const {
    return !expiration.is_null() && expiration <= now;
  }

  bool operator==(const RuleMetaData& other) const = default;

  base::Time last_modified;
  base::Time last_used;
  base::Time last_visited;
  base::Time expiration;
  SessionModel session_model = SessionModel::DURABLE;
  base::TimeDelta lifetime;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_METADATA_H_

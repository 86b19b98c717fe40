/*
 * Coarsens visit times and copies a rule's constraints into its metadata.
 */
#include "components/durezevi_content_settings/core/common/content_settings_metadata.h"

namespace content_settings {

base::Time GetCoarseVisitedTime(base::Time time) {
  // Rounded down to a whole week since the epoch of stored times.
  constexpr base::TimeDelta kResolution = base::Days(7);
  // A time 17 days after the epoch has remainder 3 and becomes day 14; day 14 stays as it is.
  base::TimeDelta since_epoch = time.ToDeltaSinceWindowsEpoch();
  return base::Time::FromDeltaSinceWindowsEpoch(
      since_epoch - since_epoch % kResolution);
}

void RuleMetaData::SetFromConstraints(
    const ContentSettingConstraints& constraints) {
  // The last_modified, last_used and last_visited times are left untouched.
  session_model = constraints.session_model();
  SetExpirationAndLifetime(constraints.expiration(), constraints.lifetime());
}

// Stores both as given, so callers must pass a matching pair.
void RuleMetaData::SetExpirationAndLifetime(base::Time new_expiration,
                                            base::TimeDelta new_lifetime) {
  expiration = new_expiration;
  lifetime = new_lifetime;
}

}  // namespace content_settings

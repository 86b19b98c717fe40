/*
 * Takes allow and block decisions that carry a lifetime and sets their content settings back to
 * the default when it ends. PermissionDecided files a decision in expirations_ under an expiry
 * time or a site's domain. It comes out again through the timer, the monitor's callback or the
 * constructor's catch-up at start, and these paths meet in ResetPermission.
 * OnContentSettingChanged discards records the map no longer agrees with, while removing_ keeps
 * the manager's own resets out of that check. Whenever time records are added or removed,
 * UpdateExpirationTimer has to run so that the timer matches the earliest one.
 */
#include "components/permissions/permission_lifetime_manager.h"

#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/clock.h"
#include "base/time/default_clock.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/permissions/permission_request.h"

namespace permissions {
namespace {

// Request types whose decisions never expire: the platform keeps them its
// own way, or they store nothing.
bool IsExcludedType(RequestType type) {
  switch (type) {
    case RequestType::kDiskQuota:
    case RequestType::kMultipleDownloads:
    case RequestType::kRegisterProtocolHandler:
    case RequestType::kTalvexWidevine:
    case RequestType::kZelkoWidevine:
      return true;
    default:
      return false;
  }
}

// `now + lifetime`, kept within the time range instead of overflowing.
base::Time SaturatedExpiry(base::Time now, base::TimeDelta lifetime) {
  const int64_t start = now.ToDeltaSinceWindowsEpoch().InMicroseconds();
  const int64_t add = lifetime.InMicroseconds();
  int64_t sum = 0;
  // On overflow the sign of the lifetime tells which end was passed: TimeDelta::Max() added to a
  // present-day time gives the int64_t maximum, which becomes base::Time::Max().
  if (__builtin_add_overflow(start, add, &sum)) {
    sum = add > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(sum));
}

// A stored value that is not one of the settings counts as the default.
ContentSetting SettingOf(HostContentSettingsMap* map, const GURL& primary, const GURL& secondary,
                         ContentSettingsType type) {
  const int setting = map->GetContentSetting(primary, secondary, type);
  return setting >= 0 && setting < CONTENT_SETTING_NUM_SETTINGS
             ? static_cast<ContentSetting>(setting)
             : CONTENT_SETTING_DEFAULT;
}

}  // namespace

PermissionLifetimeManager::PermissionLifetimeManager(
    HostContentSettingsMap* content_settings_map, PrefService* prefs,
    std::unique_ptr<PermissionOriginLifetimeMonitor> monitor, const base::Clock* clock,
    const base::TickClock* tick_clock)
    : content_settings_map_(content_settings_map),
      monitor_(std::move(monitor)),
      clock_(clock ? clock : base::DefaultClock::GetInstance()),
      expirations_(prefs),
      expiration_timer_(clock_, tick_clock) {
  // 2. Decisions that ran out while the browser was closed end now.
  RemoveExpiredPermissions(Now());
  // 3. No page can be open yet: every until-closed decision of the last run
  // ends here.
  if (monitor_) {
    // The old value is saved and put back, not just cleared, because ResetPermission raises the
    // same flag inside this section and must not end it early.
    const bool was_removing = std::exchange(removing_, true);
    ResetExpiredPermissions(expirations_.RemoveAllDomainPermissions());
    removing_ = was_removing;
    monitor_->SetOnPermissionOriginDestroyedCallback(base::BindRepeating(
        &PermissionLifetimeManager::OnPermissionOriginDestroyed, weak_factory_.GetWeakPtr()));
  }
  // 4.
  content_settings_observation_.Observe(content_settings_map_);
}

PermissionLifetimeManager::~PermissionLifetimeManager() = default;

// static
void PermissionLifetimeManager::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterDictionaryPref(kPermissionLifetimeRootPref);
  registry->RegisterDictionaryPref(kPermissionLifetimeExpirationsPref);
}

base::Time PermissionLifetimeManager::Now() const {
  return clock_->Now();
}

// Must run while the map still exists, because the observation unregisters from it. With the
// monitor dropped and the timer stopped, neither can start another removal.
void PermissionLifetimeManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content_settings_observation_.Reset();
  monitor_.reset();
  expiration_timer_.Stop();
  armed_time_ = base::Time();
}

void PermissionLifetimeManager::PermissionDecided(const PermissionRequest& request,
                                                  const GURL& requesting_origin,
                                                  const GURL& embedding_origin,
                                                  ContentSetting setting, bool is_one_time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A decision to last forever has no lifetime and so leaves no record. This test also makes the
  // dereference of the lifetime below valid.
  if ((setting != CONTENT_SETTING_ALLOW && setting != CONTENT_SETTING_BLOCK) ||
      IsExcludedType(request.request_type()) || is_one_time || !request.lifetime()) {
    return;
  }
  const std::optional<ContentSettingsType> type =
      RequestTypeToContentSettingsType(request.request_type());
  if (!type) {
    return;
  }
  const base::TimeDelta lifetime = *request.lifetime();
  // 1. Until the site is closed.
  if (lifetime.is_zero()) {
    const std::string domain =
        monitor_ ? monitor_->SubscribeToPermissionOriginDestruction(requesting_origin)
                 : std::string();
    if (!domain.empty()) {
      expirations_.AddExpiringPermission(
          *type, PermissionExpirationKey::ForDomain(domain),
          PermissionOrigins(requesting_origin, embedding_origin, setting));
      return;
    }
    // Nothing to watch: the decision ends as soon as it is stored.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&PermissionLifetimeManager::ResetPermission,
                                  weak_factory_.GetWeakPtr(), *type, requesting_origin,
                                  embedding_origin.is_empty() ? requesting_origin
                                                              : embedding_origin));
    // The reset is posted, not made on the spot, because the caller stores the setting only after
    // this method returns and would overwrite it.
    return;
  }
  // 2. For a while.
  expirations_.AddExpiringPermission(
      *type, PermissionExpirationKey::ForTime(SaturatedExpiry(Now(), lifetime)),
      PermissionOrigins(requesting_origin, embedding_origin, setting));
  // The new expiry may be nearer than the armed one: a 24-hour decision made after a 7-day one
  // brings the timer forward.
  UpdateExpirationTimer();
}

void PermissionLifetimeManager::RemoveExpiredPermissions(base::Time time) {
  // 1.
  const bool was_removing = std::exchange(removing_, true);
  // 2.-3.
  ResetExpiredPermissions(expirations_.RemoveExpiredPermissions(time));
  // 4.
  UpdateExpirationTimer();
  removing_ = was_removing;
}

void PermissionLifetimeManager::OnPermissionOriginDestroyed(const std::string& domain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool was_removing = std::exchange(removing_, true);
  // Domain records never arm the timer, so removing them needs no UpdateExpirationTimer.
  ResetExpiredPermissions(expirations_.RemoveExpiredPermissions(domain));
  removing_ = was_removing;
}

void PermissionLifetimeManager::ResetExpiredPermissions(
    const PermissionExpirations::ExpiredPermissions& expired) {
  for (const auto& [type, records] : expired) {
    for (const PermissionOrigins& record : records) {
      ResetPermission(type, record.requesting_origin(), record.embedding_or_requesting_origin());
    }
  }
}

void PermissionLifetimeManager::ResetPermission(ContentSettingsType type,
                                                const GURL& requesting_origin,
                                                const GURL& embedding_origin) {
  if (!content_settings_map_) {
    return;
  }
  // The posted reset arrives here with no caller having raised the flag, so it is raised around
  // the write itself. A change notice sent during the write then returns early from
  // OnContentSettingChanged.
  const bool was_removing = std::exchange(removing_, true);
  content_settings_map_->SetContentSettingDefaultScope(requesting_origin, embedding_origin, type,
                                                       CONTENT_SETTING_DEFAULT);
  removing_ = was_removing;
}

void PermissionLifetimeManager::UpdateExpirationTimer() {
  // 1. Domain keys never arm the timer.
  std::optional<base::Time> earliest;
  for (const auto& [type, keys] : expirations_.expirations()) {
    // Looking at the first key alone relies on time keys sorting ahead of domain keys, and earlier
    // times ahead of later ones. With geolocation due in 24 hours and notifications in 7 days, the
    // loop ends with the 24 hours.
    if (keys.empty() || !keys.begin()->first.IsTimeKey()) {
      continue;
    }
    const base::Time time = keys.begin()->first.time();
    if (!earliest || time < *earliest) {
      earliest = time;
    }
  }
  // 2.
  if (!earliest) {
    expiration_timer_.Stop();
    armed_time_ = base::Time();
    return;
  }
  // 3.
  if (*earliest == armed_time_ && expiration_timer_.IsRunning()) {
    return;
  }
  // 4.
  armed_time_ = *earliest;
  expiration_timer_.Start(FROM_HERE, armed_time_,
                          base::BindOnce(&PermissionLifetimeManager::OnExpirationTimer,
                                         weak_factory_.GetWeakPtr()));
}

void PermissionLifetimeManager::OnExpirationTimer() {
  // The armed time, not the clock: the decisions due by then end.
  const base::Time due = armed_time_;
  // Cleared before the removal, so that UpdateExpirationTimer, called from there, sees no armed
  // time and starts the timer for the next expiry.
  armed_time_ = base::Time();
  RemoveExpiredPermissions(due);
}

void PermissionLifetimeManager::OnContentSettingChanged(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern, ContentSettingsType content_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (removing_ || !expirations_.expirations().contains(content_type)) {
    return;
  }
  // 2. A record whose setting the map no longer gives was changed by other
  // means.
  HostContentSettingsMap* map = content_settings_map_;
  const bool removed = expirations_.RemoveExpiringPermissions(
      content_type, [&](const PermissionOrigins& record) {
        const GURL& embedding = record.embedding_or_requesting_origin();
        // A pattern that is not valid sets no limit, so the record goes on to the next test.
        if (primary_pattern.IsValid() && !primary_pattern.Matches(record.requesting_origin())) {
          return false;
        }
        if (secondary_pattern.IsValid() && !secondary_pattern.Matches(embedding)) {
          return false;
        }
        // The map is asked for the setting in force, since the notice does not carry the new
        // value. A record of allow is dropped once the answer is block and kept when allow is
        // stored again, which is also why storing a decision right after PermissionDecided leaves
        // its new record in place.
        return SettingOf(map, record.requesting_origin(), embedding, content_type) !=
               record.content_setting();
      });
  // 3.
  if (removed) {
    UpdateExpirationTimer();
  }
}

}  // namespace permissions

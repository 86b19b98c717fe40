/*
 * Keeps one enrolment flag for the primary account and a timer that decides when to check it
 * again. A due timer starts a token fetch; if the answer agrees with the flag it is confirmed
 * directly, otherwise the account record is updated and the resulting notification confirms it.
 * Both confirm methods stamp the refresh time and call the observers, but only the enrolled one
 * schedules another check. Work stops after Shutdown(), which clears the identity manager pointer
 * that the other methods test.
 */
#include "browser/safe_browsing/advanced_protection_status_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_number_conversions.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/signin/access_token_fetcher.h"
#include "redoze/browser/signin/id_token_parser.h"

namespace safe_browsing {
namespace {

// "SafeBrowsing.AdvancedProtection.Enabled" samples.
enum class StatusEvent {
  // These numbers are what gets recorded, so renumbering them would mix old and new meanings in
  // one histogram.
  kNotEnrolledAtStartUp = 1,
  kEnrolledAtStartUp = 2,
  kBecameNotEnrolled = 3,
  kBecameEnrolled = 4,
};

void RecordStatus(StatusEvent event) {
  // 5 is the exclusive upper bound, one above the largest sample; a new event has to raise it.
  base::UmaHistogramExactLinear("SafeBrowsing.AdvancedProtection.Enabled",
                                static_cast<int>(event), 5);
}

}  // namespace

// static
void AdvancedProtectionStatusManager::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kLastRefreshPref, std::string());
}

AdvancedProtectionStatusManager::AdvancedProtectionStatusManager(
    PrefService* prefs, signin::IdentityManager* identity_manager, base::TimeDelta minimum_delay)
    : prefs_(prefs), identity_manager_(identity_manager), minimum_delay_(minimum_delay) {
  // Registered before the start-up read, so that no account change after that read is missed.
  if (identity_manager_) {
    identity_manager_->AddObserver(this);
  }
  // Nobody can have called AddObserver() yet, so observers learn the start-up status from
  // IsUnderAdvancedProtection().
  RefreshOnStartUp();
}

AdvancedProtectionStatusManager::~AdvancedProtectionStatusManager() {
  // Null here if Shutdown() already ran, which keeps the observer from being removed twice.
  if (identity_manager_) {
    identity_manager_->RemoveObserver(this);
  }
}

void AdvancedProtectionStatusManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stopping the timer and dropping the fetcher first means neither can call back once the
  // identity manager is gone.
  refresh_timer_.Stop();
  access_token_fetcher_.reset();
  if (identity_manager_) {
    identity_manager_->RemoveObserver(this);
    identity_manager_ = nullptr;
  }
}

// An account without extended information, or a missing identity manager, counts as not enrolled.
bool AdvancedProtectionStatusManager::AccountEnrolled(
    const signin::CoreAccountInfo& account) const {
  std::optional<signin::AccountInfo> info =
      identity_manager_ ? identity_manager_->FindExtendedAccountInfo(account) : std::nullopt;
  return info && info->is_under_advanced_protection;
}

void AdvancedProtectionStatusManager::RefreshOnStartUp() {
  if (!identity_manager_) {
    return;
  }
  const signin::CoreAccountInfo account =
      identity_manager_->GetPrimaryAccountInfo(signin::ConsentLevel::kSignin);
  // Stored even when empty, so that OnPrimaryAccountChanged() can tell a first sign-in from a
  // repeated notification.
  primary_account_id_ = account.account_id;
  if (account.account_id.empty()) {
    return;
  }
  is_under_advanced_protection_ = AccountEnrolled(account);
  RecordStatus(is_under_advanced_protection_ ? StatusEvent::kEnrolledAtStartUp
                                             : StatusEvent::kNotEnrolledAtStartUp);
  NotifyObservers();
  // A stored time means an earlier run got a confirmation. Then only an enrolled account needs a
  // timer; one that is not enrolled waits for account notifications.
  const PrefService::Preference* stored = prefs_ ? prefs_->FindPreference(kLastRefreshPref) : nullptr;
  if (stored && !stored->IsDefaultValue()) {
    int64_t microseconds = 0;
    if (!base::StringToInt64(prefs_->GetString(kLastRefreshPref), &microseconds)) {
      // Unreadable text becomes time zero, in 1601, which ScheduleNextRefresh() treats as long
      // overdue and so gives the minimum delay.
      microseconds = 0;
    }
    last_refresh_ = base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(microseconds));
    if (is_under_advanced_protection_) {
      ScheduleNextRefresh();
    }
    return;
  }
  // With no stored time the status was never confirmed, so one check is due soon whether or not
  // the account looks enrolled.
  refresh_delay_ = minimum_delay_;
  refresh_scheduled_at_ = base::TimeTicks::Now();
  refresh_timer_.Start(FROM_HERE, minimum_delay_,
                       base::BindOnce(&AdvancedProtectionStatusManager::RefreshStatus,
                                      base::Unretained(this)));
}

// Aims for one period after last_refresh_, but never sooner than minimum_delay_. With a one-minute
// minimum, a refresh 20 hours ago gives 4 hours, and one 30 seconds short of a day gives 1 minute.
// An older time, or one in the future after a clock change, gives the minimum.
void AdvancedProtectionStatusManager::ScheduleNextRefresh() {
  refresh_timer_.Stop();
  base::TimeDelta delay = minimum_delay_;
  const base::Time now = base::Time::Now();
  // A refresh made this very tick is a day away too, not a minute.
  if (last_refresh_ <= now) {
    const base::TimeDelta elapsed = now - last_refresh_;
    if (elapsed <= kRefreshPeriod) {
      delay = std::max(minimum_delay_, kRefreshPeriod - elapsed);
    }
  }
  refresh_delay_ = delay;
  refresh_scheduled_at_ = base::TimeTicks::Now();
  // The timer is a member: its task never outlives this manager.
  refresh_timer_.Start(FROM_HERE, delay,
                       base::BindOnce(&AdvancedProtectionStatusManager::RefreshStatus,
                                      base::Unretained(this)));
}

// A delay of 24 hours set 2 hours ago yields 22 hours; the result turns negative once the time has
// passed.
base::TimeDelta AdvancedProtectionStatusManager::GetNextRefreshDelayForTesting() const {
  return refresh_delay_ - (base::TimeTicks::Now() - refresh_scheduled_at_);
}

void AdvancedProtectionStatusManager::RefreshStatus() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!identity_manager_) {
    return;
  }
  const std::string account_id =
      identity_manager_->GetPrimaryAccountId(signin::ConsentLevel::kSignin);
  // A fetcher that still exists means a request is in flight, so a second one is not started.
  // OnAccessTokenFetchComplete() must therefore reset it on every path.
  if (account_id.empty() || access_token_fetcher_) {
    return;
  }
  // The fetcher is owned here: its answer never outlives this manager.
  access_token_fetcher_ = identity_manager_->CreateAccessTokenFetcherForAccount(
      account_id, kConsumerName, {kOAuthLoginScope},
      base::BindOnce(&AdvancedProtectionStatusManager::OnAccessTokenFetchComplete,
                     base::Unretained(this), account_id));
}

// `account_id` is the account the request was made for, taken by value so that it stays valid
// after the fetcher is reset.
void AdvancedProtectionStatusManager::OnAccessTokenFetchComplete(std::string account_id,
                                                                 signin::AuthError error,
                                                                 signin::AccessTokenInfo info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (error.state() == signin::AuthError::NONE && identity_manager_) {
    const signin::CoreAccountInfo primary =
        identity_manager_->GetPrimaryAccountInfo(signin::ConsentLevel::kSignin);
    // The user may have switched accounts during the fetch; an answer for the former one must not
    // change the status of the new one.
    if (!primary.account_id.empty() && primary.account_id == account_id) {
      const bool enrolled =
          signin::ParseIdTokenServiceFlags(info.id_token).is_under_advanced_protection;
      if (enrolled == is_under_advanced_protection_) {
        enrolled ? ConfirmEnrolled() : ConfirmNotEnrolled();
      } else {
        // The account's information changes; its notification confirms.
        signin::AccountInfo updated;
        std::optional<signin::AccountInfo> known =
            identity_manager_->FindExtendedAccountInfo(primary);
        if (known) {
          updated = *known;
        } else {
          // Copies just the core fields; the extended ones keep their defaults when nothing more
          // is known.
          static_cast<signin::CoreAccountInfo&>(updated) = primary;
        }
        updated.is_under_advanced_protection = enrolled;
        // Reset before the update, since its notification re-enters this class through
        // OnExtendedAccountInfoUpdated(). The flag is left alone here so that the confirm method
        // still sees a change and records it.
        access_token_fetcher_.reset();
        identity_manager_->UpdateAccountInfo(std::move(updated));
        return;
      }
    }
  }
  access_token_fetcher_.reset();
  // Only a transient error is retried from here; a lasting one, or an answer for another account,
  // starts no timer.
  if (error.IsTransientError()) {
    refresh_delay_ = kRetryDelay;
    refresh_scheduled_at_ = base::TimeTicks::Now();
    refresh_timer_.Start(FROM_HERE, kRetryDelay,
                         base::BindOnce(&AdvancedProtectionStatusManager::RefreshStatus,
                                        base::Unretained(this)));
  }
}

// The old flag is tested before it is overwritten, so the histogram counts changes while observers
// are called on every confirmation. The time must be stamped before scheduling: the delay is
// computed from last_refresh_, and a stale value would bring the next check forward to the minimum
// delay.
void AdvancedProtectionStatusManager::ConfirmEnrolled() {
  if (!is_under_advanced_protection_) {
    RecordStatus(StatusEvent::kBecameEnrolled);
  }
  is_under_advanced_protection_ = true;
  UpdateLastRefreshTime();
  ScheduleNextRefresh();
  NotifyObservers();
}

void AdvancedProtectionStatusManager::ConfirmNotEnrolled() {
  if (is_under_advanced_protection_) {
    RecordStatus(StatusEvent::kBecameNotEnrolled);
  }
  is_under_advanced_protection_ = false;
  UpdateLastRefreshTime();
  // Ends the daily checks; enrolment is then noticed through account notifications, which restart
  // them.
  refresh_timer_.Stop();
  NotifyObservers();
}

void AdvancedProtectionStatusManager::UpdateLastRefreshTime() {
  last_refresh_ = base::Time::Now();
  // A profile whose preferences never declared it keeps the time in memory.
  if (prefs_ && prefs_->FindPreference(kLastRefreshPref)) {
    // Written as decimal microseconds since the Windows epoch, the form RefreshOnStartUp() parses.
    prefs_->SetString(kLastRefreshPref,
                      base::NumberToString(
                          last_refresh_.ToDeltaSinceWindowsEpoch().InMicroseconds()));
  }
}

void AdvancedProtectionStatusManager::NotifyObservers() {
  for (StatusObserver& observer : observers_) {
    observer.OnAdvancedProtectionStatusChanged(is_under_advanced_protection_);
  }
}

void AdvancedProtectionStatusManager::OnPrimaryAccountChanged(
    const signin::CoreAccountInfo& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (account.account_id == primary_account_id_) {
    return;  // No change at the sign-in level.
  }
  primary_account_id_ = account.account_id;
  if (account.account_id.empty()) {
    ConfirmNotEnrolled();
    return;
  }
  // Uses what is already known about the new account, without waiting for a token fetch.
  AccountEnrolled(account) ? ConfirmEnrolled() : ConfirmNotEnrolled();
}

void AdvancedProtectionStatusManager::OnExtendedAccountInfoUpdated(
    const signin::AccountInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Updates arrive for other accounts too; only the primary one decides the status. An update that
  // leaves enrolment unchanged still counts as a confirmation and moves the refresh time.
  if (info.account_id.empty() || !identity_manager_ ||
      info.account_id != identity_manager_->GetPrimaryAccountId(signin::ConsentLevel::kSignin)) {
    return;
  }
  info.is_under_advanced_protection ? ConfirmEnrolled() : ConfirmNotEnrolled();
}

void AdvancedProtectionStatusManager::OnExtendedAccountInfoRemoved(
    const signin::AccountInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!identity_manager_) {
    return;
  }
  const std::string primary = identity_manager_->GetPrimaryAccountId(signin::ConsentLevel::kSignin);
  // Once the primary account's information is removed, nothing supports an enrolled status, so it
  // falls back to not enrolled.
  if (!primary.empty() && primary == info.account_id) {
    ConfirmNotEnrolled();
  }
}

}  // namespace safe_browsing

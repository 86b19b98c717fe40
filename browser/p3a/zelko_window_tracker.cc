/*
 * Turns window events into two values in local state and reports them as histogram answers.
 * Opening a window writes either the Tor flag or the private-use time, activating a private window
 * renews that time, and a repeating timer reads both back. Since the values live in prefs, reports
 * after a restart still build on earlier use. RegisterPrefs has to run before a tracker is made,
 * because the constructor reports at once.
 */
#include "browser/p3a/zelko_window_tracker.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/time/time.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"

namespace p3a {
namespace {

// Tor windows are excluded explicitly, so they count only towards the Tor flag.
bool IsIncognito(const Profile* profile) {
  return profile && profile->IsIncognitoProfile() && !zelko::IsTorProfile(profile);
}

}  // namespace

// static
void ZelkoWindowTracker::RegisterPrefs(PrefRegistrySimple* registry) {
  // A null time means never used and is reported as answer 4.
  registry->RegisterTimePref(kLastTimeIncognitoUsed, base::Time());
  registry->RegisterBooleanPref(kTorUsed, false);
}

ZelkoWindowTracker::ZelkoWindowTracker(PrefService* local_state) : local_state_(local_state) {
  // 1.
  if (!local_state_) {
    // Without local state there is no observer and no timer, so the other methods can use
    // `local_state_` unchecked.
    return;
  }
  // 2.-4.
  BrowserList::AddObserver(this);
  // Unretained holds because the timer is a member: it is destroyed with the tracker and then no
  // longer fires.
  update_timer_.Start(FROM_HERE, base::Minutes(10),
                      base::BindRepeating(&ZelkoWindowTracker::UpdateP3AValues,
                                          base::Unretained(this)));
  // The timer first fires after ten minutes; this call gives the first report without that wait.
  UpdateP3AValues();
}

ZelkoWindowTracker::~ZelkoWindowTracker() {
  // Mirrors the constructor, which added the observer only with local state.
  if (local_state_) {
    BrowserList::RemoveObserver(this);
  }
}

void ZelkoWindowTracker::OnBrowserAdded(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Profile* profile = browser->profile();
  if (zelko::IsTorProfile(profile)) {
    local_state_->SetBoolean(kTorUsed, true);
  } else if (IsIncognito(profile)) {
    local_state_->SetTime(kLastTimeIncognitoUsed, base::Time::Now());
  }
}

void ZelkoWindowTracker::OnBrowserSetLastActive(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (IsIncognito(browser->profile())) {
    local_state_->SetTime(kLastTimeIncognitoUsed, base::Time::Now());
  }
}

void ZelkoWindowTracker::UpdateP3AValues() {
  // 1.
  const base::Time last = local_state_->GetTime(kLastTimeIncognitoUsed);
  int answer = 4;
  if (!last.is_null()) {
    const base::TimeDelta elapsed = base::Time::Now() - last;
    // Each limit belongs to the older group: 23 hours gives 0, exactly 24 hours 1, exactly 7 days
    // 2 and exactly 28 days 3. A time in the future gives a negative span and so 0.
    answer = elapsed < base::Hours(24) ? 0 : elapsed < base::Days(7) ? 1 : elapsed < base::Days(28) ? 2 : 3;
  }
  base::UmaHistogramExactLinear("Zelko.Core.LastTimeIncognitoUsed", answer, 5);
  // 2.
  base::UmaHistogramExactLinear("Zelko.Core.TorEverUsed",
                                local_state_->GetBoolean(kTorUsed) ? 0 : 1, 1);
}

}  // namespace p3a

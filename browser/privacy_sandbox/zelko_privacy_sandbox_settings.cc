/*
 * Answers the privacy-sandbox questions with constants, so no answer depends on the preferences,
 * the delegate or the arguments. Alongside that, it watches three profile preferences: the
 * constructor registers one callback for all of them, and a change to any one makes the callback
 * go through the whole list and turn true values back to false. The registration and that pass
 * share the same list, and both work through the one PrefService passed in, which must outlive the
 * object.
 */
#include "browser/privacy_sandbox/zelko_privacy_sandbox_settings.h"

#include "base/functional/bind.h"
#include "redoze/browser/common/pref_names.h"
#include "components/prefs/pref_service.h"

namespace zelko {

namespace {

// Both the registration and the write-back loop go through this list, so a preference added here
// is watched and reset with no other change.
constexpr const char* kSandboxPrefs[] = {
    prefs::kPrivacySandboxApisEnabled,
    prefs::kPrivacySandboxApisEnabledV2,
    prefs::kPrivacySandboxFirstPartySetsEnabled,
};

}  // namespace

ZelkoPrivacySandboxSettings::ZelkoPrivacySandboxSettings(
    std::unique_ptr<Delegate> delegate,
    HostContentSettingsMap* /*host_content_settings_map*/,
    content_settings::CookieSettings* /*cookie_settings*/,
    PrefService* pref_service)
    : pref_service_(pref_service) {
  // The registrar must be given its PrefService before the first Add(), which registers with that
  // service.
  pref_change_registrar_.Init(pref_service_);
  for (const char* pref : kSandboxPrefs) {
    // The unretained pointer holds because the registrar is a member: its destruction removes the
    // registrations, so the callback cannot run after the object is gone.
    pref_change_registrar_.Add(
        pref,
        base::BindRepeating(
            &ZelkoPrivacySandboxSettings::OnPrivacySandboxPrefChanged,
            base::Unretained(this)));
  }
  // The platform's delegate answers questions this object never asks.
  delegate.reset();
}

ZelkoPrivacySandboxSettings::~ZelkoPrivacySandboxSettings() = default;

void ZelkoPrivacySandboxSettings::OnPrivacySandboxPrefChanged() {
  // Only true values are written, so these writes end the notifications.
  for (const char* pref : kSandboxPrefs) {
    // If the V2 preference turns true, it is written to false here. That write is itself a change
    // and calls this method again, but the inner pass finds nothing true, writes nothing and
    // returns.
    if (pref_service_->GetBoolean(pref)) {
      pref_service_->SetBoolean(pref, false);
    }
  }
}

// Being a constant, the answer is also right in the moment between a preference turning true and
// its being written back.
bool ZelkoPrivacySandboxSettings::IsTopicsAllowed() const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsTopicsAllowedForContext(
    const url::Origin&, const GURL&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsTopicAllowed(int) {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsTopicsAllowedForContextAndTopic(
    const url::Origin&, const GURL&, int) {
  return false;
}
// Topics data counts as readable from this time onwards, so the latest time there is leaves none
// of it readable.
base::Time ZelkoPrivacySandboxSettings::TopicsDataAccessibleSince() const {
  return base::Time::Max();
}
bool ZelkoPrivacySandboxSettings::IsAttributionReportingEverAllowed() const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsAttributionReportingAllowed(
    const url::Origin&, const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::MaySendAttributionReport(
    const url::Origin&, const url::Origin&, const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::
    IsAttributionReportingTransitionalDebuggingAllowed(
        const url::Origin&, const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsFledgeAllowed(const url::Origin&,
                                                  const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsEventReportingDestinationAttested(
    const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsSharedStorageAllowed(
    const url::Origin&, const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsSharedStorageSelectURLAllowed(
    const url::Origin&, const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsPrivateAggregationAllowed(
    const url::Origin&, const url::Origin&) const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsPrivateAggregationDebugModeAllowed(
    const url::Origin&, const url::Origin&) const {
  return false;
}
privacy_sandbox::CookieDeprecationExperimentEligibility
ZelkoPrivacySandboxSettings::GetCookieDeprecationExperimentCurrentEligibility()
    const {
  return privacy_sandbox::CookieDeprecationExperimentEligibility::kIneligible;
}
bool ZelkoPrivacySandboxSettings::IsCookieDeprecationLabelAllowed() const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsCookieDeprecationLabelAllowedForContext(
    const url::Origin&, const url::Origin&) const {
  return false;
}
// The one yes-or-no question here answered with true. It must stay the opposite of
// IsPrivacySandboxCurrentlyUnrestricted(), or callers would get contradictory answers.
bool ZelkoPrivacySandboxSettings::IsPrivacySandboxRestricted() const {
  return true;
}
bool ZelkoPrivacySandboxSettings::IsPrivacySandboxCurrentlyUnrestricted()
    const {
  return false;
}
// A constant of its own, not derived from IsPrivacySandboxRestricted(): changing one does not
// change the other.
bool ZelkoPrivacySandboxSettings::IsSubjectToM1NoticeRestricted() const {
  return false;
}
bool ZelkoPrivacySandboxSettings::IsRestrictedNoticeEnabled() const {
  return false;
}
void ZelkoPrivacySandboxSettings::SetDelegateForTesting(
    std::unique_ptr<Delegate> delegate) {
  delegate_ = std::move(delegate);
}
// Does not read the first-party-sets preference, although that one is in the list above.
bool ZelkoPrivacySandboxSettings::AreRelatedWebsiteSetsEnabled() const {
  return false;
}

}  // namespace zelko

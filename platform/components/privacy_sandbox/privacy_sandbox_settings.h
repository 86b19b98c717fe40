// The per-profile settings object the platform asks whether the
// advertising-related web platform APIs may be used for a context.
#ifndef COMPONENTS_PRIVACY_SANDBOX_PRIVACY_SANDBOX_SETTINGS_H_
#define COMPONENTS_PRIVACY_SANDBOX_PRIVACY_SANDBOX_SETTINGS_H_

#include <memory>
#include <string>

#include "base/observer_list_types.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"

// Forward declarations are enough for GURL and url::Origin, since the interface only takes them by
// reference; an implementation or caller that uses their members includes the full headers.
class GURL;

namespace url {
class Origin;
}

namespace privacy_sandbox {

// Whether the profile may take part in the cookie-deprecation experiment.
enum class CookieDeprecationExperimentEligibility {
  kEligible = 0,
  kIneligible = 1,
};

// An abstract interface: apart from the destructor and the observer callbacks, its methods are
// pure virtual, so an implementation has to supply each answer itself. Most checks name the
// top-level page's origin together with the party that wants to use the API, because the answer
// may differ by site as well as by profile.
class PrivacySandboxSettings : public KeyedService {
 public:
  // Profile state the settings consult (restrictions, account capabilities).
  class Delegate {
   public:
    // Public and virtual, so that the unique_ptr taken by SetDelegateForTesting can destroy an
    // implementation through this base.
    virtual ~Delegate() = default;
    virtual bool IsPrivacySandboxRestricted() const = 0;
    // Asked separately from IsPrivacySandboxRestricted: nothing in the interface makes one the
    // negation of the other, so do not derive either from its counterpart.
    virtual bool IsPrivacySandboxCurrentlyUnrestricted() const = 0;
    virtual bool IsIncognitoProfile() const = 0;
    virtual bool HasAppropriateTopicsConsent() const = 0;
  };

  // The callbacks have empty bodies, so an observer overrides just those it needs.
  class Observer : public base::CheckedObserver {
   public:
    // Carries no time; an observer that needs the new value asks TopicsDataAccessibleSince.
    virtual void OnTopicsDataAccessibleSinceUpdated() {}
    virtual void OnFirstPartySetsEnabledChanged(bool enabled) {}
  };

  ~PrivacySandboxSettings() override = default;

  // Topics.
  virtual bool IsTopicsAllowed() const = 0;
  virtual bool IsTopicsAllowedForContext(const url::Origin& top_frame_origin,
                                         const GURL& url) const = 0;
  // Not const, unlike IsTopicsAllowed, so it cannot be called through a const reference to the
  // settings; the same goes for the combined check below.
  virtual bool IsTopicAllowed(int topic_id) = 0;
  virtual bool IsTopicsAllowedForContextAndTopic(
      const url::Origin& top_frame_origin,
      const GURL& url,
      int topic_id) = 0;
  virtual void SetTopicAllowed(int topic_id, bool allowed) = 0;
  // Takes a time range, so an implementation has to know when a topic setting was made, not just
  // its value.
  virtual void ClearTopicSettings(base::Time start_time,
                                  base::Time end_time) = 0;
  virtual base::Time TopicsDataAccessibleSince() const = 0;

  // Attribution reporting.
  virtual bool IsAttributionReportingEverAllowed() const = 0;
  virtual bool IsAttributionReportingAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const = 0;
  // Involves three origins, where the check above takes two: the source and destination sites are
  // passed separately, along with the reporting origin. All share one type, so swapped arguments
  // still compile.
  virtual bool MaySendAttributionReport(
      const url::Origin& source_origin,
      const url::Origin& destination_origin,
      const url::Origin& reporting_origin) const = 0;
  virtual bool IsAttributionReportingTransitionalDebuggingAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const = 0;

  // Interest groups and auctions.
  virtual void SetFledgeJoiningAllowed(const std::string& top_frame_etld_plus1,
                                       bool allowed) = 0;
  virtual void ClearFledgeJoiningAllowedSettings(base::Time start_time,
                                                 base::Time end_time) = 0;
  // Takes full origins, while SetFledgeJoiningAllowed is keyed by a registrable domain given as a
  // string; the two arguments are not interchangeable.
  virtual bool IsFledgeAllowed(const url::Origin& top_frame_origin,
                               const url::Origin& auction_party) const = 0;
  // Depends on the destination alone; no top-level page is passed.
  virtual bool IsEventReportingDestinationAttested(
      const url::Origin& destination_origin) const = 0;

  // Shared storage and private aggregation.
  virtual bool IsSharedStorageAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& accessing_origin) const = 0;
  virtual bool IsSharedStorageSelectURLAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& accessing_origin) const = 0;
  virtual bool IsPrivateAggregationAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const = 0;
  virtual bool IsPrivateAggregationDebugModeAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const = 0;

  // Cookie-deprecation label.
  virtual CookieDeprecationExperimentEligibility
  GetCookieDeprecationExperimentCurrentEligibility() const = 0;
  virtual bool IsCookieDeprecationLabelAllowed() const = 0;
  // The per-context form of the check above, for a given page and the origin embedded in it.
  virtual bool IsCookieDeprecationLabelAllowedForContext(
      const url::Origin& top_frame_origin,
      const url::Origin& context_origin) const = 0;

  // Testing and profile state.
  virtual void SetAllPrivacySandboxAllowedForTesting() = 0;
  virtual void SetTopicsBlockedForTesting() = 0;
  virtual bool IsPrivacySandboxRestricted() const = 0;
  virtual bool IsPrivacySandboxCurrentlyUnrestricted() const = 0;
  virtual bool IsSubjectToM1NoticeRestricted() const = 0;
  virtual bool IsRestrictedNoticeEnabled() const = 0;

  // Takes a plain pointer, so the observer stays owned by the caller, which pairs this with
  // RemoveObserver.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  virtual void OnCookiesCleared() = 0;

  // Takes ownership of the delegate.
  virtual void SetDelegateForTesting(std::unique_ptr<Delegate> delegate) = 0;
  virtual bool AreRelatedWebsiteSetsEnabled() const = 0;
};

}  // namespace privacy_sandbox

#endif  // COMPONENTS_PRIVACY_SANDBOX_PRIVACY_SANDBOX_SETTINGS_H_

// The product's privacy-sandbox settings: no advertising-related web platform
// API is ever allowed, and the three profile preferences that would turn them
// on are written back to false whenever one of them changes.
#ifndef BROWSER_PRIVACY_SANDBOX_ZELKO_PRIVACY_SANDBOX_SETTINGS_H_
#define BROWSER_PRIVACY_SANDBOX_ZELKO_PRIVACY_SANDBOX_SETTINGS_H_

#include <memory>
#include <string>

#include "components/prefs/pref_change_registrar.h"
#include "components/privacy_sandbox/privacy_sandbox_settings.h"

// Only pointers to these classes appear below, so declaring them is enough and their headers stay
// out of this one.
class HostContentSettingsMap;
class PrefService;

namespace content_settings {
class CookieSettings;
}

namespace zelko {

// No call changes an answer: the setters, the clearing methods and the observer methods have empty
// bodies. What the object does at run time is react to preference changes, so it has to stay alive
// for as long as those preferences are to be held at false.
class ZelkoPrivacySandboxSettings
    : public privacy_sandbox::PrivacySandboxSettings {
 public:
  // |delegate| is not kept; the content-settings objects are not used.
  ZelkoPrivacySandboxSettings(
      std::unique_ptr<Delegate> delegate,
      HostContentSettingsMap* host_content_settings_map,
      content_settings::CookieSettings* cookie_settings,
      PrefService* pref_service);
  ~ZelkoPrivacySandboxSettings() override;

  // KeyedService:
  void Shutdown() override {}

  // privacy_sandbox::PrivacySandboxSettings:
  bool IsTopicsAllowed() const override;
  bool IsTopicsAllowedForContext(const url::Origin& top_frame_origin,
                                 const GURL& url) const override;
  // The topic number plays no part in the answer, so there is no invalid one.
  bool IsTopicAllowed(int topic_id) override;
  bool IsTopicsAllowedForContextAndTopic(const url::Origin& top_frame_origin,
                                         const GURL& url,
                                         int topic_id) override;
  // Drops the choice for either value of allowed: after SetTopicAllowed(5, true),
  // IsTopicAllowed(5) is still false.
  void SetTopicAllowed(int topic_id, bool allowed) override {}
  // No topic choices are stored, so no time range has anything to clear.
  void ClearTopicSettings(base::Time start_time,
                          base::Time end_time) override {}
  base::Time TopicsDataAccessibleSince() const override;
  bool IsAttributionReportingEverAllowed() const override;
  bool IsAttributionReportingAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const override;
  bool MaySendAttributionReport(
      const url::Origin& source_origin,
      const url::Origin& destination_origin,
      const url::Origin& reporting_origin) const override;
  bool IsAttributionReportingTransitionalDebuggingAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const override;
  // Nothing is recorded for the site, so IsFledgeAllowed() answers the same before and after, and
  // the clearing method below has nothing to remove.
  void SetFledgeJoiningAllowed(const std::string& top_frame_etld_plus1,
                               bool allowed) override {}
  void ClearFledgeJoiningAllowedSettings(base::Time start_time,
                                         base::Time end_time) override {}
  bool IsFledgeAllowed(const url::Origin& top_frame_origin,
                       const url::Origin& auction_party) const override;
  bool IsEventReportingDestinationAttested(
      const url::Origin& destination_origin) const override;
  bool IsSharedStorageAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& accessing_origin) const override;
  bool IsSharedStorageSelectURLAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& accessing_origin) const override;
  bool IsPrivateAggregationAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const override;
  bool IsPrivateAggregationDebugModeAllowed(
      const url::Origin& top_frame_origin,
      const url::Origin& reporting_origin) const override;
  // An enumeration instead of a bool, so the refusal is given as the kIneligible value.
  privacy_sandbox::CookieDeprecationExperimentEligibility
  GetCookieDeprecationExperimentCurrentEligibility() const override;
  bool IsCookieDeprecationLabelAllowed() const override;
  bool IsCookieDeprecationLabelAllowedForContext(
      const url::Origin& top_frame_origin,
      const url::Origin& context_origin) const override;
  // Does nothing even in tests: a test that calls this and then asks for an API is still told no.
  void SetAllPrivacySandboxAllowedForTesting() override {}
  void SetTopicsBlockedForTesting() override {}
  bool IsPrivacySandboxRestricted() const override;
  bool IsPrivacySandboxCurrentlyUnrestricted() const override;
  bool IsSubjectToM1NoticeRestricted() const override;
  bool IsRestrictedNoticeEnabled() const override;
  // The observer is not kept, so it is never called back from here. The answers are constants, so
  // there would be no change to report, and RemoveObserver() has nothing to undo.
  void AddObserver(Observer* observer) override {}
  void RemoveObserver(Observer* observer) override {}
  // No record is kept of when cookies were cleared, since TopicsDataAccessibleSince() returns a
  // fixed time that does not depend on it.
  void OnCookiesCleared() override {}
  // Takes ownership of the delegate and destroys the one set before. The answers stay the same
  // whichever delegate is set.
  void SetDelegateForTesting(std::unique_ptr<Delegate> delegate) override;
  bool AreRelatedWebsiteSetsEnabled() const override;

  // Writes each of the three preferences that is true back to false.
  void OnPrivacySandboxPrefChanged();

 private:
  // Null until SetDelegateForTesting() stores one, because the constructor destroys the delegate
  // it is given instead of keeping it here.
  std::unique_ptr<Delegate> delegate_;
  // Not owned, and used without a null check on construction and on each preference change, so it
  // must be valid for the object's whole life.
  PrefService* const pref_service_;
  // Holds the registrations for the three preferences. Their callbacks point at this object
  // without owning it, so the registrar must stay a member and not be handed to something that
  // lives longer.
  PrefChangeRegistrar pref_change_registrar_;
};

}  // namespace zelko

#endif  // BROWSER_PRIVACY_SANDBOX_ZELKO_PRIVACY_SANDBOX_SETTINGS_H_

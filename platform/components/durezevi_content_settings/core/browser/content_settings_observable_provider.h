// A provider that tells observers (the map, and providers that watch
// themselves) about its changes. Lives on the UI sequence.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_OBSERVABLE_PROVIDER_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_OBSERVABLE_PROVIDER_H_

#include <optional>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/browser/content_settings_provider.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"

namespace base {
class Clock;
}

namespace content_settings {

class ObservableProvider : public ProviderInterface {
 public:
  ObservableProvider();
  ~ObservableProvider() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 protected:
  void NotifyObservers(const ContentSettingsPattern& primary_pattern,
                       const ContentSettingsPattern& secondary_pattern,
                       ContentSettingsType content_type);
  void RemoveAllObservers();

 private:
  base::ObserverList<Observer>::Unchecked observer_list_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// A provider whose rules the user changes (keeps last-use and last-visit
// times).
class UserModifiableProvider : public ObservableProvider {
 public:
  ~UserModifiableProvider() override = default;

  // Records that a rule was used now; returns whether it was found.
  virtual bool UpdateLastUsedTime(const GURL& primary_url,
                                  const GURL& secondary_url,
                                  ContentSettingsType content_type,
                                  base::Time time,
                                  const PartitionKey& partition_key) = 0;
  // Records a visit to the site of a rule that expires by visits.
  virtual bool UpdateLastVisitTime(const ContentSettingsPattern& primary,
                                   const ContentSettingsPattern& secondary,
                                   ContentSettingsType content_type,
                                   const PartitionKey& partition_key) = 0;
  // Restarts the lifetime of a matching rule with a lifetime; returns the
  // new lifetime when one was renewed.
  virtual std::optional<base::TimeDelta> RenewContentSetting(
      const GURL& primary_url,
      const GURL& secondary_url,
      ContentSettingsType content_type,
      std::optional<ContentSetting> setting_to_match,
      const PartitionKey& partition_key) = 0;
  virtual void SetClockForTesting(const base::Clock* clock) = 0;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_OBSERVABLE_PROVIDER_H_

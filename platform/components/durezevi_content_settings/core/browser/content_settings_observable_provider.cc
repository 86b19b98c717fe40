/*
 * Keeps a provider's observer list and passes each rule change to it synchronously, on the one
 * sequence where all its methods must be called.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_observable_provider.h"

namespace content_settings {

ObservableProvider::ObservableProvider() = default;

ObservableProvider::~ObservableProvider() = default;

void ObservableProvider::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observer_list_.AddObserver(observer);
}

void ObservableProvider::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The list is of the Unchecked kind and holds raw pointers, so an observer has to be removed
  // before it is destroyed.
  observer_list_.RemoveObserver(observer);
}

void ObservableProvider::NotifyObservers(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Observers run inside this call and may read the provider again, so a subclass must not hold a
  // lock that its read methods take.
  for (Observer& observer : observer_list_) {
    observer.OnContentSettingChanged(primary_pattern, secondary_pattern,
                                     content_type);
  }
}

void ObservableProvider::RemoveAllObservers() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observer_list_.Clear();
}

}  // namespace content_settings

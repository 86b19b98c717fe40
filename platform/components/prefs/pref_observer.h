#ifndef COMPONENTS_PREFS_PREF_OBSERVER_H_
#define COMPONENTS_PREFS_PREF_OBSERVER_H_

#include <string>

class PrefService;

// Told when the effective value of an observed preference changes.
class PrefObserver {
 public:
  virtual void OnPreferenceChanged(PrefService* service,
                                   const std::string& pref_name) = 0;

 protected:
  virtual ~PrefObserver() = default;
};

#endif  // COMPONENTS_PREFS_PREF_OBSERVER_H_

// A window's boolean preference as its views read it: false when the
// preference is not registered (a test profile without the product's
// registrations), the value otherwise.
#ifndef BROWSER_UI_VIEWS_FRAME_WINDOW_PREFS_H_
#define BROWSER_UI_VIEWS_FRAME_WINDOW_PREFS_H_

#include "components/prefs/pref_service.h"

inline bool ReadWindowBooleanPref(const PrefService* prefs, const char* name) {
  return prefs->FindPreference(name) && prefs->GetBoolean(name);
}

#endif  // BROWSER_UI_VIEWS_FRAME_WINDOW_PREFS_H_

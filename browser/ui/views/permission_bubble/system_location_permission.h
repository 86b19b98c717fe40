// Whether the system lets the browser locate the machine: system-wide
// location services on, and the browser authorised to use them. A small
// interface so that the prompt's location row can be shown and tested on
// every system; the check of the running system answers on Linux from
// GeoClue's presence on the system bus configuration, and tests put their
// own answer in place.
#ifndef BROWSER_UI_VIEWS_PERMISSION_BUBBLE_SYSTEM_LOCATION_PERMISSION_H_
#define BROWSER_UI_VIEWS_PERMISSION_BUBBLE_SYSTEM_LOCATION_PERMISSION_H_

#include <memory>

#include "base/functional/callback.h"

class SystemLocationPermission {
 public:
  virtual ~SystemLocationPermission() = default;

  // Runs `callback` at once, before returning, with the answer.
  virtual void IsLocationAccessAuthorized(base::OnceCallback<void(bool)> callback) = 0;

  // The check the prompt uses: the running system's, unless a test has
  // put one in place (null puts the system's back).
  static SystemLocationPermission* Get();
  static void SetForTesting(SystemLocationPermission* check);
};

#endif  // BROWSER_UI_VIEWS_PERMISSION_BUBBLE_SYSTEM_LOCATION_PERMISSION_H_

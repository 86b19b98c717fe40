// Whether the product is the default web browser, as the settings page and
// the first-run dialog ask; asking also puts the application's icon into
// the Dock when it is missing.
#ifndef BROWSER_MAC_DEFAULT_BROWSER_MAC_H_
#define BROWSER_MAC_DEFAULT_BROWSER_MAC_H_

#include "base/functional/callback.h"

namespace zelko {

// Answers before it returns: true only when this application handles the
// web schemes (not when undetermined or another mode is the default).
void CheckIsDefaultBrowser(base::OnceCallback<void(bool)> callback);

}  // namespace zelko

#endif  // BROWSER_MAC_DEFAULT_BROWSER_MAC_H_

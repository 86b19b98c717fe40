/*
 * Adds the application's bundle to the Dock, then runs the callback synchronously; a state other
 * than IS_DEFAULT, such as an undetermined one, answers false.
 */
#include "browser/mac/default_browser_mac.h"

#include "base/apple/bundle_locations.h"
#include "redoze/browser/shell_integration/shell_integration.h"

namespace zelko {

void CheckIsDefaultBrowser(base::OnceCallback<void(bool)> callback) {
  dock::AddIcon(base::apple::OuterBundlePath(), base::FilePath());
  std::move(callback).Run(shell_integration::GetDefaultBrowser() ==
                          shell_integration::IS_DEFAULT);
}

}  // namespace zelko

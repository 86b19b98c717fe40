// zelkoShields: a page element hidden on a host through the user's own
// filters, and the filter-management page opened in the last active
// window. Each answers at once.
#ifndef BROWSER_EXTENSIONS_API_ZELKO_SHIELDS_API_H_
#define BROWSER_EXTENSIONS_API_ZELKO_SHIELDS_API_H_

#include "extensions/browser/extension_function.h"

namespace extensions::api {

// The product's filter-management page.
inline constexpr char kFilterManagementURL[] = "redoze://settings/shields/filters";

class ZelkoShieldsAddSiteCosmeticFilterFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoShields.addSiteCosmeticFilter", 0)
 protected:
  ~ZelkoShieldsAddSiteCosmeticFilterFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoShieldsOpenFilterManagementPageFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoShields.openFilterManagementPage", 0)
 protected:
  ~ZelkoShieldsOpenFilterManagementPageFunction() override = default;
  ResponseAction Run() override;
};

}  // namespace extensions::api

#endif  // BROWSER_EXTENSIONS_API_ZELKO_SHIELDS_API_H_

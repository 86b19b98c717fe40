// The core layer's extension service: a component extension it adds is
// also recorded as installed in the extension preferences, and the
// content-setting rules it stored (in an earlier run) apply again.
//
// One per profile, made by the profile's extension system; UI thread.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSION_SERVICE_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSION_SERVICE_H_

#include <memory>

#include "redoze/browser/extensions/extension_service.h"

namespace zelko_extensions {

// Extension preference lists of an extension's content-setting rules.
inline constexpr char kContentSettingsPref[] = "content_settings";
inline constexpr char kIncognitoContentSettingsPref[] = "incognito_content_settings";

class ZelkoExtensionService : public extensions::ExtensionService {
 public:
  static std::unique_ptr<extensions::ExtensionService> Create(Profile* profile);

  using extensions::ExtensionService::ExtensionService;

  // extensions::ExtensionService:
  void AddComponentExtension(scoped_refptr<const extensions::Extension> extension) override;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSION_SERVICE_H_

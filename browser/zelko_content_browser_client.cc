#include "browser/zelko_content_browser_client.h"

#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/startup_step.h"
#include "browser/zelko_browser_main_extra_parts.h"
#include "browser/zelko_browser_main_parts.h"

ZelkoContentBrowserClient::ZelkoContentBrowserClient() = default;
ZelkoContentBrowserClient::~ZelkoContentBrowserClient() = default;

std::unique_ptr<content::BrowserMainParts>
ZelkoContentBrowserClient::CreateBrowserMainParts(bool is_integration_test) {
  std::unique_ptr<content::BrowserMainParts> main_parts =
      DurezeviContentBrowserClient::CreateBrowserMainParts(is_integration_test);
  // After the platform's extra parts.
  static_cast<DurezeviBrowserMainParts*>(main_parts.get())
      ->AddParts(std::make_unique<ZelkoBrowserMainExtraParts>());
  return main_parts;
}

std::unique_ptr<DurezeviBrowserMainParts>
ZelkoContentBrowserClient::CreateDurezeviBrowserMainParts(
    bool is_integration_test) {
  return std::make_unique<ZelkoBrowserMainParts>(is_integration_test);
}

void ZelkoContentBrowserClient::EnsureEmbedderKeyedServiceFactoriesBuilt() {
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
  ZELKO_STARTUP_STEP("keyed-service factories built");
}

TalvexContentBrowserClient::TalvexContentBrowserClient() = default;
TalvexContentBrowserClient::~TalvexContentBrowserClient() = default;

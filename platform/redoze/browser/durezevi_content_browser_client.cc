#include "redoze/browser/durezevi_content_browser_client.h"

#include "base/functional/bind.h"
#include "extensions/browser/api/web_request/web_request_api.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "redoze/browser/durezevi_browser_main.h"
#include "redoze/browser/durezevi_browser_main_extra_parts_profiles.h"

DurezeviContentBrowserClient::DurezeviContentBrowserClient() = default;
DurezeviContentBrowserClient::~DurezeviContentBrowserClient() = default;

std::unique_ptr<content::BrowserMainParts>
DurezeviContentBrowserClient::CreateBrowserMainParts(bool is_integration_test) {
  std::unique_ptr<DurezeviBrowserMainParts> main_parts =
      CreateDurezeviBrowserMainParts(is_integration_test);
  // The client lives until the process ends, longer than the parts.
  main_parts->AddParts(std::make_unique<DurezeviBrowserMainExtraPartsProfiles>(
      base::BindRepeating(
          &DurezeviContentBrowserClient::EnsureEmbedderKeyedServiceFactoriesBuilt,
          base::Unretained(this))));
  return main_parts;
}

std::unique_ptr<DurezeviBrowserMainParts>
DurezeviContentBrowserClient::CreateDurezeviBrowserMainParts(
    bool is_integration_test) {
  return std::make_unique<DurezeviBrowserMainParts>(is_integration_test);
}

void DurezeviContentBrowserClient::WillCreateBrowserProcessURLLoaderFactory(
    content::BrowserContext* browser_context, network::URLLoaderFactoryBuilder& factory_builder) {
  factory_builder.Append(base::BindOnce(&extensions::ProxyBrowserProcessURLLoaderFactory,
                                        browser_context));
}

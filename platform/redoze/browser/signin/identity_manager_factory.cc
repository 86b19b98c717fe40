/*
 * Builds one IdentityManager for each regular profile, choosing the token endpoint from the
 * command line or the built-in default and handing over the browser-wide URL loader factory.
 */
#include "redoze/browser/signin/identity_manager_factory.h"

#include "base/command_line.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/signin/identity_manager.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

// static
IdentityManagerFactory* IdentityManagerFactory::GetInstance() {
  // Allocated once and never deleted, so no destructor runs at process exit.
  static IdentityManagerFactory* const instance = new IdentityManagerFactory();
  return instance;
}

// static
signin::IdentityManager* IdentityManagerFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // `true` asks for the service to be created if need be. The cast holds because the build method
  // below makes nothing but IdentityManager.
  return static_cast<signin::IdentityManager*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

IdentityManagerFactory::IdentityManagerFactory()
    : ProfileKeyedServiceFactory("IdentityManager",
                                 ProfileSelections::BuildForRegularProfile()) {}

IdentityManagerFactory::~IdentityManagerFactory() = default;

std::unique_ptr<KeyedService> IdentityManagerFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  // Token requests go through the browser's own network stack, without the
  // profile's cookies.
  GURL token_url(signin::IdentityManager::kDefaultTokenUrl);
  // ForCurrentProcess() may only be used once the command line is set up, so that is tested first.
  if (base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(signin::IdentityManager::kTokenUrlSwitch)) {
    token_url = GURL(base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
        signin::IdentityManager::kTokenUrlSwitch));
  }
  // Without a browser process the factory is null, and token requests then fail as
  // CONNECTION_FAILED.
  return std::make_unique<signin::IdentityManager>(
      g_browser_process ? g_browser_process->system_shared_url_loader_factory() : nullptr,
      std::move(token_url));
}

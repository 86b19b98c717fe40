/*
 * Keeps the process's current client in one plain pointer, set by construction and cleared by
 * destruction, and supplies the answers used when a subclass overrides nothing.
 */
#include "extensions/browser/api/extensions_api_client.h"

#include "extensions/browser/api/identity/identity_token_minter.h"

namespace extensions {
namespace {
ExtensionsAPIClient* g_api_client = nullptr;
}  // namespace

ExtensionsAPIClient::ExtensionsAPIClient() {
  g_api_client = this;
}

ExtensionsAPIClient::~ExtensionsAPIClient() {
  // With A made before B, destroying A leaves B current; destroying B first leaves null, not A.
  if (g_api_client == this) {
    g_api_client = nullptr;
  }
}

// static
ExtensionsAPIClient* ExtensionsAPIClient::Get() {
  return g_api_client;
}

bool ExtensionsAPIClient::ShouldHideRequest(content::BrowserContext* context,
                                            const WebRequestInfo& request) const {
  return false;
}

std::unique_ptr<IdentityTokenMinter> ExtensionsAPIClient::CreateIdentityTokenMinter() {
  return nullptr;
}

}  // namespace extensions

/*
 * Holds the process-wide client pointer and passes each added provider the one registry that
 * function lookups read. Set stores a raw pointer without taking ownership, and destruction clears
 * it.
 */
#include "extensions/browser/extensions_browser_client.h"

#include <utility>

namespace extensions {
namespace {

ExtensionsBrowserClient* g_browser_client = nullptr;

}  // namespace

ExtensionsBrowserClient::ExtensionsBrowserClient()
    : api_client_(std::make_unique<ExtensionsAPIClient>()) {}
ExtensionsBrowserClient::~ExtensionsBrowserClient() {
  // Another client may have been installed since; its pointer must survive this one's destruction.
  if (g_browser_client == this) {
    g_browser_client = nullptr;
  }
}

// static
ExtensionsBrowserClient* ExtensionsBrowserClient::Get() {
  return g_browser_client;
}

// static
void ExtensionsBrowserClient::Set(ExtensionsBrowserClient* client) {
  g_browser_client = client;
}

void ExtensionsBrowserClient::AddAPIProvider(
    std::unique_ptr<ExtensionsBrowserAPIProvider> provider) {
  // Registration comes first because the move below leaves the pointer null. When two providers
  // register the same name, the one added later wins.
  provider->RegisterExtensionFunctions(&registry_);
  providers_.push_back(std::move(provider));
}

}  // namespace extensions

namespace extensions {

void ExtensionsBrowserClient::SetAPIClient(std::unique_ptr<ExtensionsAPIClient> api_client) {
  // The new client is the process's from its construction; the old one
  // goes without touching that.
  api_client_ = std::move(api_client);
}

scoped_refptr<const Extension> ExtensionsBrowserClient::GetEnabledExtension(
    content::BrowserContext* context, const std::string& id) const {
  // The base class knows no extensions, so every lookup gives null unless a subclass overrides
  // this.
  return nullptr;
}

}  // namespace extensions

#include "extensions/browser/extensions_browser_client.h"

#include <utility>

namespace extensions {
namespace {

ExtensionsBrowserClient* g_browser_client = nullptr;

}  // namespace

ExtensionsBrowserClient::ExtensionsBrowserClient() = default;
ExtensionsBrowserClient::~ExtensionsBrowserClient() {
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
  provider->RegisterExtensionFunctions(&registry_);
  providers_.push_back(std::move(provider));
}

}  // namespace extensions

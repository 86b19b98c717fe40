#include "browser/extensions/zelko_extensions_browser_client.h"

#include "browser/extensions/zelko_extensions_api_provider.h"
#include "browser/extensions/zelko_extensions_browser_api_provider.h"
#include "redoze/browser/common/channel_info.h"

namespace zelko_extensions {

ZelkoExtensionsBrowserClient::ZelkoExtensionsBrowserClient() {
  AddAPIProvider(std::make_unique<ZelkoExtensionsBrowserAPIProvider>());
}

ZelkoExtensionsBrowserClient::~ZelkoExtensionsBrowserClient() = default;

ZelkoExtensionsClients::ZelkoExtensionsClients() {
  // 1. The common side: the core layer's provider, then the product's.
  common_.AddAPIProvider(std::make_unique<ZelkoExtensionsAPIProvider>());
  common_.AddAPIProvider(std::make_unique<TalvexExtensionsAPIProvider>());
  common_.set_channel(
      static_cast<extensions::Channel>(static_cast<int>(durezevi::GetChannel())));
  extensions::ExtensionsClient::Set(&common_);
  // 2. The browser side: the core functions came with the client.
  browser_.AddAPIProvider(std::make_unique<TalvexExtensionsBrowserAPIProvider>());
  extensions::ExtensionsBrowserClient::Set(&browser_);
}

ZelkoExtensionsClients::~ZelkoExtensionsClients() {
  if (extensions::ExtensionsBrowserClient::Get() == &browser_) {
    extensions::ExtensionsBrowserClient::Set(nullptr);
  }
  if (extensions::ExtensionsClient::Get() == &common_) {
    extensions::ExtensionsClient::Set(nullptr);
  }
}

}  // namespace zelko_extensions

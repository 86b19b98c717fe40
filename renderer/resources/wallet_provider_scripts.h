// The wallet's page providers written in script: the files under
// renderer/resources, embedded in the binary at build time as the
// platform's own scripts are, and run over the platform scripts' prelude
// (content::RunPlatformScript), which captures the builtins they call
// before any page script runs.
#ifndef RENDERER_RESOURCES_WALLET_PROVIDER_SCRIPTS_H_
#define RENDERER_RESOURCES_WALLET_PROVIDER_SCRIPTS_H_

#include <string_view>

namespace wallet_renderer::provider_scripts {

// What both providers' scripts start with (RunProviderScript puts it first).
extern const std::string_view kProviderEventsScript;    // provider_events.js
extern const std::string_view kEthereumProviderScript;  // ethereum_provider.js
extern const std::string_view kSolanaProviderScript;    // solana_provider.js
// The wallet's Solana library, put before the Solana provider's script.
extern const std::string_view kSolanaLibraryScript;     // solana_library.js

}  // namespace wallet_renderer::provider_scripts

#endif  // RENDERER_RESOURCES_WALLET_PROVIDER_SCRIPTS_H_

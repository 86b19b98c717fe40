// The script that registers the built-in Solana wallet with pages that
// find wallets through the Wallet Standard (resources/wallet_standard.js, in
// the resource pack gzip-compressed). Run with the safe builtins ($Object,
// $Array, $Function): what the page does later to those globals does not
// reach the wallet; page objects the wallet is handed are read, never
// trusted for their prototypes. Evaluated as a function body, it
// leaves `walletStandardZelko`, whose initialize(provider) builds a
// standard wallet over the page's Solana provider and registers it: it sends
// "wallet-standard:register-wallet" once and answers every later
// "wallet-standard:app-ready". Its features are the provider's: connect,
// disconnect, change events, signMessage, signTransaction and
// signAndSendTransaction (transactions as serialized bytes, legacy or v0).
//
// Its icon statement (`const icon="data:image/svg+xml;base64,...";`) and
// name field (`#name="Zelko Wallet";`) are fixed texts: the installer puts
// the product's icon and name in their place before evaluating it.
#ifndef RENDERER_WALLET_STANDARD_SCRIPT_H_
#define RENDERER_WALLET_STANDARD_SCRIPT_H_

#include <optional>
#include <string>
#include <string_view>

namespace wallet_renderer {

// `script` wrapped as an expression whose value is `walletStandardZelko`,
// with the product's icon (when given) in its icon statement and its name
// in the first name field. A script without the fixed texts keeps its own.
std::string PrepareWalletStandardScript(std::string_view script,
                                        const std::optional<std::string>& icon_data_url);

}  // namespace wallet_renderer

#endif  // RENDERER_WALLET_STANDARD_SCRIPT_H_

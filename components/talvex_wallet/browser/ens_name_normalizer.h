// Normalises an ENS name before it is hashed: UTS-46 mapping (case folded,
// compatibility forms mapped, ignored code points dropped; the basis that
// ENSIP-15 builds on), so "AB.ETH" and "ab.eth" name the same node. The
// underscore, which ENS allows and DNS does not, is kept. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ENS_NAME_NORMALIZER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ENS_NAME_NORMALIZER_H_

#include <optional>
#include <string>
#include <string_view>

namespace talvex_wallet {

// The normalised name (UTF-8), or none for text that is not UTF-8, holds
// an empty label or a code point UTS-46 disallows.
std::optional<std::string> NormalizeEnsName(std::string_view name);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ENS_NAME_NORMALIZER_H_

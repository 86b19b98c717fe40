// Reads a Sign-In with Ethereum message (EIP-4361) a page asks to have
// signed: the domain line, the account, an optional statement and the
// fixed and optional fields, in their order. A text that is not such a
// message gives none, and is then signed as any other message.
//
// Line feed is the only line separator. A line's prefix may not occur again
// later in the message, so a second "Nonce: " line (or one hidden in a later
// field) fails rather than being read as the first. The date fields are
// kept as written, not checked. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SIWE_MESSAGE_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SIWE_MESSAGE_PARSER_H_

#include <string_view>

#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

zelko_wallet::mojom::SiweMessagePtr SiweMessageFromText(std::string_view text);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SIWE_MESSAGE_PARSER_H_

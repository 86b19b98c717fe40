// The localized texts of the wallet's chain errors, by message id. The
// product's locale pack gives the wording; a process without one (tests,
// a pack that lacks the id) gets the English text built in here.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_ERROR_MESSAGES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_ERROR_MESSAGES_H_

#include <string>
#include <string_view>

namespace talvex_wallet {

inline constexpr int kWalletUserRejectedMessageId = 57604;
inline constexpr int kWalletInvalidParametersMessageId = 57605;
inline constexpr int kWalletUnknownChainMessageId = 57607;
inline constexpr int kWalletInternalErrorMessageId = 57609;
inline constexpr int kWalletParsingErrorMessageId = 57613;
inline constexpr int kWalletMethodNotSupportedMessageId = 57614;
inline constexpr int kWalletRequestPendingMessageId = 57622;
inline constexpr int kWalletChainIdCheckFailedMessageId = 58146;
inline constexpr int kWalletNetworkExistsMessageId = 58147;

// The text of `message_id`, with "$1" replaced by `placeholder`.
std::string GetWalletErrorMessage(int message_id, std::string_view placeholder = {});

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_ERROR_MESSAGES_H_

// The localized texts of the wallet's chain errors, by message id. The
// product's locale pack gives the wording; a process without one (tests,
// a pack that lacks the id) gets the English text built in here.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_ERROR_MESSAGES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_ERROR_MESSAGES_H_

#include <string>
#include <string_view>

namespace talvex_wallet {

// The page providers' answers.
inline constexpr int kWalletRequestErrorMessageId = 57600;
inline constexpr int kWalletTabNotActiveMessageId = 57601;
inline constexpr int kWalletUnauthorizedMessageId = 57603;
inline constexpr int kWalletTxRejectedMessageId = 57650;
inline constexpr int kWalletTxErrorMessageId = 57651;
inline constexpr int kWalletUnsupportedSubscriptionMessageId = 57652;
inline constexpr int kWalletInvalidBlockhashMessageId = 57653;
inline constexpr int kWalletChainMismatchMessageId = 57654;
// Sign-In with Ethereum messages that do not fit the request: the error
// the panel shows is the format filled with a title and a detail, the page
// gets the text.
inline constexpr int kSiweErrorFormatId = 57655;
inline constexpr int kSiweChainMismatchTitleId = 57656;
inline constexpr int kSiweAddressMismatchTitleId = 57657;
inline constexpr int kSiweDomainMismatchTitleId = 57658;
inline constexpr int kSiweChainIdLabelId = 57659;
inline constexpr int kSiweAddressMismatchMessageId = 57660;
inline constexpr int kSiweDomainMismatchMessageId = 57661;
inline constexpr int kWalletUserRejectedMessageId = 57604;
inline constexpr int kWalletInvalidParametersMessageId = 57605;
inline constexpr int kWalletUnknownChainMessageId = 57607;
inline constexpr int kWalletInternalErrorMessageId = 57609;
inline constexpr int kWalletParsingErrorMessageId = 57613;
inline constexpr int kWalletMethodNotSupportedMessageId = 57614;
inline constexpr int kWalletRequestPendingMessageId = 57622;
inline constexpr int kWalletChainIdCheckFailedMessageId = 58146;
inline constexpr int kWalletNetworkExistsMessageId = 58147;
// The hub: a restore that failed, the three ways reading another wallet's
// vault fails, and a page that keeps too many requests waiting.
inline constexpr int kWalletRestoreFailedMessageId = 57616;
inline constexpr int kWalletImportJsonErrorMessageId = 57617;
inline constexpr int kWalletImportPasswordErrorMessageId = 57618;
inline constexpr int kWalletImportInternalErrorMessageId = 57619;
inline constexpr int kWalletTooManyRequestsMessageId = 57620;

// Transactions.
inline constexpr int kTxNoRecipientOrDataMessageId = 57624;
inline constexpr int kTxInvalidNonceMessageId = 57625;
inline constexpr int kTxInvalidGasPriceMessageId = 57626;
inline constexpr int kTxInvalidGasLimitMessageId = 57627;
inline constexpr int kTxInvalidValueMessageId = 57628;
inline constexpr int kTxGasPriceWithMaxFeeMessageId = 57629;
inline constexpr int kTxInvalidChainIdMessageId = 57630;
inline constexpr int kTxInvalidMaxFeeMessageId = 57631;
inline constexpr int kTxInvalidMaxPriorityFeeMessageId = 57632;
inline constexpr int kTxCreateFailedMessageId = 57633;
inline constexpr int kTxGasPriceFailedMessageId = 57635;
inline constexpr int kTxUnknownCallDataMessageId = 57636;
inline constexpr int kTxFeeEstimationFailedMessageId = 57637;
inline constexpr int kTxNotSignedMessageId = 57640;
inline constexpr int kTxChainIdConversionFailedMessageId = 57641;
inline constexpr int kTxNonceFailedMessageId = 57643;
inline constexpr int kTxInvalidRecipientMessageId = 57644;
inline constexpr int kTxNotFoundMessageId = 58019;
inline constexpr int kTxInvalidFilRecipientMessageId = 58256;
inline constexpr int kTxRetryRefusedMessageId = 58020;
inline constexpr int kTxHardwareSignatureFailedMessageId = 58119;
inline constexpr int kTxUnknownSenderMessageId = 58200;
inline constexpr int kTxSanctionedRecipientMessageId = 58201;
inline constexpr int kTxNotUnapprovedMessageId = 58202;
// Bitcoin and Zcash sends.
inline constexpr int kWalletInsufficientBalanceMessageId = 58310;
inline constexpr int kZCashUnresolvableUnifiedRecipientMessageId = 58311;
inline constexpr int kTxPendingTransactionMessageId = 58312;
inline constexpr int kWalletAddressSearchTooLongMessageId = 58313;
inline constexpr int kTxInvalidSolanaDataMessageId = 58203;
// Swaps: the pages' "zelkoWalletUnsupportedNetwork" and "zelkoWalletNoRoutesFound".
inline constexpr int kWalletSwapUnsupportedNetworkMessageId = 58320;
inline constexpr int kWalletSwapNoRoutesFoundMessageId = 58321;
// The keyring: the name of numbered account $1, and what a page is told
// when the Ethereum keyring cannot sign (with the account's address).
inline constexpr int kWalletNumberedAccountNameId = 58330;
inline constexpr int kWalletKeyringUnavailableMessageId = 58331;
inline constexpr int kWalletSigningFailedMessageId = 58332;
// Notifications of a transaction's outcome; "$1" is the sending address.
inline constexpr int kTxConfirmedNotificationTitleId = 58210;
inline constexpr int kTxErrorNotificationTitleId = 58211;
inline constexpr int kTxDroppedNotificationTitleId = 58212;
inline constexpr int kTxNotificationBodyId = 58213;

// The text of `message_id`, with "$1" replaced by `placeholder`.
std::string GetWalletErrorMessage(int message_id, std::string_view placeholder = {});

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_ERROR_MESSAGES_H_

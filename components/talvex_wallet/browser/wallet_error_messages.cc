/*
 * Turns a message id into UTF-8 text for the user or a site. The localized resource is preferred,
 * and a built-in English table answers when there is no resource bundle or its text is empty.
 * Whichever text is chosen, its first "$1" is then replaced by the caller's placeholder, so both
 * sources have to use the same marker.
 */
#include "components/talvex_wallet/browser/wallet_error_messages.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace talvex_wallet {
namespace {

// The views point at string literals and stay valid for the whole run. "$1" marks the place that
// GetWalletErrorMessage fills; an entry without it ignores the placeholder.
std::string_view BuiltInText(int message_id) {
  switch (message_id) {
    case kWalletRequestErrorMessageId:
      return "There was an error processing the request.";
    case kWalletTabNotActiveMessageId:
      return "The request was refused: its tab is not active.";
    case kWalletUnauthorizedMessageId:
      return "The requested account and/or method has not been authorized by the user.";
    case kWalletTxRejectedMessageId:
      return "The user rejected the transaction.";
    case kWalletTxErrorMessageId:
      return "The transaction failed.";
    case kWalletUnsupportedSubscriptionMessageId:
      return "The subscription type is not supported.";
    // A Solana transaction names a recent blockhash, which the network accepts for a limited
    // number of blocks. Once it has expired, the transaction needs a newer one and a new
    // signature.
    case kWalletInvalidBlockhashMessageId:
      return "The transaction's recent blockhash is no longer valid.";
    // The placeholder is the chain ID: "0x1" gives "Chain ID 0x1 does not match the network
    // selected for the site."
    case kWalletChainMismatchMessageId:
      return "Chain ID $1 does not match the network selected for the site.";
    // GetWalletErrorMessage fills just the first marker: with "Title" it returns "Title ($2)", and
    // the second marker is left for the caller to fill.
    case kSiweErrorFormatId:
      return "$1 ($2)";
    case kSiweChainMismatchTitleId:
      return "The sign-in request is for another network";
    case kSiweAddressMismatchTitleId:
      return "The sign-in request is for another account";
    case kSiweDomainMismatchTitleId:
      return "The sign-in request names another site";
    case kSiweChainIdLabelId:
      return "Chain ID";
    // Pass the account written in the message, not the account that was asked to sign; the
    // sentence reverses its meaning otherwise.
    case kSiweAddressMismatchMessageId:
      return "The sign-in message names the account $1, not the one asked to sign.";
    // As with the account above, the placeholder is the site named in the message, not the
    // requesting one.
    case kSiweDomainMismatchMessageId:
      return "The sign-in message names $1, not the site that asks to sign.";
    case kWalletUserRejectedMessageId:
      return "The user rejected the request.";
    case kWalletInvalidParametersMessageId:
      return "Invalid method parameters.";
    case kWalletUnknownChainMessageId:
      return "Unrecognized chain ID $1. Add the network first.";
    case kWalletInternalErrorMessageId:
      return "An internal error has occurred.";
    case kWalletParsingErrorMessageId:
      return "Invalid JSON was received.";
    case kWalletMethodNotSupportedMessageId:
      return "The method is not supported.";
    case kWalletRequestPendingMessageId:
      return "A request is already pending.";
    // Takes the RPC URL that was tried, not the chain ID.
    case kWalletChainIdCheckFailedMessageId:
      return "The RPC URL $1 did not answer with the chain ID of the network.";
    case kWalletNetworkExistsMessageId:
      return "The network already exists.";
    case kWalletRestoreFailedMessageId:
      return "The wallet could not be restored from its recovery phrase.";
    case kWalletImportJsonErrorMessageId:
      return "The other wallet's data could not be read.";
    case kWalletImportPasswordErrorMessageId:
      return "The password of the other wallet is wrong.";
    case kWalletImportInternalErrorMessageId:
      return "The other wallet could not be imported.";
    case kWalletTooManyRequestsMessageId:
      return "Too many requests are waiting for an answer.";
    // An Ethereum transaction without a recipient creates a contract from its data, so a missing
    // recipient is an error just when the data is missing too.
    case kTxNoRecipientOrDataMessageId:
      return "The transaction has neither a recipient nor data.";
    case kTxInvalidNonceMessageId:
      return "The nonce is not a hexadecimal number.";
    case kTxInvalidGasPriceMessageId:
      return "The gas price is not a hexadecimal number.";
    // Ethereum requests write quantities in hexadecimal: a gas limit of 21000 is "0x5208". The
    // neighbouring messages on nonce, price, value and fees speak of the same form.
    case kTxInvalidGasLimitMessageId:
      return "The gas limit is not a hexadecimal number.";
    case kTxInvalidValueMessageId:
      return "The value is not a hexadecimal number.";
    // A gas price belongs to the older fee model and a maximum fee to EIP-1559, so one transaction
    // cannot follow both.
    case kTxGasPriceWithMaxFeeMessageId:
      return "A transaction cannot give both a gas price and a maximum fee.";
    case kTxInvalidChainIdMessageId:
      return "The chain ID is not a hexadecimal number.";
    case kTxInvalidMaxFeeMessageId:
      return "The maximum fee per gas is not a hexadecimal number.";
    case kTxInvalidMaxPriorityFeeMessageId:
      return "The maximum priority fee per gas is not a hexadecimal number.";
    case kTxCreateFailedMessageId:
      return "The transaction could not be created.";
    case kTxGasPriceFailedMessageId:
      return "The network's gas price could not be obtained.";
    case kTxUnknownCallDataMessageId:
      return "The transaction's data could not be read.";
    case kTxFeeEstimationFailedMessageId:
      return "No fee suggestion could be obtained.";
    case kTxNotSignedMessageId:
      return "The transaction could not be signed.";
    case kTxChainIdConversionFailedMessageId:
      return "The transaction's chain ID is not a number.";
    case kTxNonceFailedMessageId:
      return "No nonce could be obtained for the transaction.";
    case kTxInvalidRecipientMessageId:
      return "The recipient is not a valid address.";
    case kTxNotFoundMessageId:
      return "The transaction was not found.";
    // Filecoin has an address format of its own, hence an id apart from the general recipient
    // message.
    case kTxInvalidFilRecipientMessageId:
      return "The recipient is not a valid Filecoin address.";
    case kTxRetryRefusedMessageId:
      return "Only failed or dropped transactions can be retried.";
    case kTxHardwareSignatureFailedMessageId:
      return "The hardware wallet's signature could not be applied.";
    case kTxUnknownSenderMessageId:
      return "The sending account is not in the wallet.";
    case kTxSanctionedRecipientMessageId:
      return "The recipient is on the list of sanctioned addresses.";
    case kTxNotUnapprovedMessageId:
      return "The transaction is no longer waiting for approval.";
    case kWalletInsufficientBalanceMessageId:
      return "The balance is too low for this amount and its fee.";
    // A Zcash unified address bundles receivers of several kinds and may lack a transparent one.
    case kZCashUnresolvableUnifiedRecipientMessageId:
      return "The unified address has no transparent receiver for this network.";
    case kTxPendingTransactionMessageId:
      return "An earlier transaction of this account is still unconfirmed.";
    case kWalletAddressSearchTooLongMessageId:
      return "No unused address was found within the search limit.";
    case kWalletSwapUnsupportedNetworkMessageId:
      return "Swaps are not supported on this network.";
    case kWalletSwapNoRoutesFoundMessageId:
      return "No routes were found for this swap.";
    case kTxConfirmedNotificationTitleId:
      return "Transaction confirmed";
    case kTxErrorNotificationTitleId:
      return "Transaction failed";
    case kTxDroppedNotificationTitleId:
      return "Transaction dropped";
    case kTxInvalidSolanaDataMessageId:
      return "The Solana transaction data is not valid.";
    case kTxNotificationBodyId:
      return "A transaction from $1 has finished.";
    // The number arrives as text, already formatted by the caller.
    case kWalletNumberedAccountNameId:
      return "Account $1";
    case kWalletKeyringUnavailableMessageId:
      return "The wallet's Ethereum keyring is not available.";
    case kWalletSigningFailedMessageId:
      return "The wallet could not sign for account $1";
  }
  // Reached for an id that has no case above. GetWalletErrorMessage then returns an empty string,
  // unless the resource bundle had a text. A new id therefore needs a case here to have a text
  // without the bundle.
  return "";
}

}  // namespace

std::string GetWalletErrorMessage(int message_id, std::string_view placeholder) {
  std::string text;
  // GetSharedInstance needs an initialized bundle, which a process such as a small unit test may
  // not have, so its presence is tested first.
  if (ui::ResourceBundle::HasSharedInstance()) {
    text = base::UTF16ToUTF8(
        ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id));
  }
  // Covers both a missing bundle and an empty localized text. The view is copied into a string
  // because the replacement below edits it.
  if (text.empty()) text = std::string(BuiltInText(message_id));
  // "Account $1" with "3": the marker is found at 8, its 2 characters are replaced, and the result
  // is "Account 3". The search runs once, so a "$1" inside the placeholder itself stays as it is.
  // An empty placeholder simply removes the marker.
  if (const size_t at = text.find("$1"); at != std::string::npos) {
    text.replace(at, 2, placeholder);
  }
  return text;
}

}  // namespace talvex_wallet

#include "components/talvex_wallet/browser/wallet_error_messages.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace talvex_wallet {
namespace {

std::string_view BuiltInText(int message_id) {
  switch (message_id) {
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
    case kWalletChainIdCheckFailedMessageId:
      return "The RPC URL $1 did not answer with the chain ID of the network.";
    case kWalletNetworkExistsMessageId:
      return "The network already exists.";
  }
  return "";
}

}  // namespace

std::string GetWalletErrorMessage(int message_id, std::string_view placeholder) {
  std::string text;
  if (ui::ResourceBundle::HasSharedInstance()) {
    text = base::UTF16ToUTF8(
        ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id));
  }
  if (text.empty()) text = std::string(BuiltInText(message_id));
  if (const size_t at = text.find("$1"); at != std::string::npos) {
    text.replace(at, 2, placeholder);
  }
  return text;
}

}  // namespace talvex_wallet

// Every reply reader over arbitrary JSON: each either refuses or reads, and
// never crashes whatever the kinds and nesting.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/replies/ankr_replies.h"
#include "components/talvex_wallet/browser/replies/bitcoin_replies.h"
#include "components/talvex_wallet/browser/replies/dapp_replies.h"
#include "components/talvex_wallet/browser/replies/evm_simulation_replies.h"
#include "components/talvex_wallet/browser/replies/json_rpc_replies.h"
#include "components/talvex_wallet/browser/replies/jupiter_replies.h"
#include "components/talvex_wallet/browser/replies/lifi_replies.h"
#include "components/talvex_wallet/browser/replies/market_replies.h"
#include "components/talvex_wallet/browser/replies/registry_lists.h"
#include "components/talvex_wallet/browser/replies/solana_simulation_replies.h"
#include "components/talvex_wallet/browser/replies/zeroex_replies.h"

using namespace talvex_wallet;

namespace {

namespace evm = evm_simulation_replies;
namespace sol = solana_simulation_replies;

// Every data record a state change's kind may select, whatever the kind.
void ReadEvmData(const base::Value::Dict& dict) {
  // The returned optionals are dropped throughout, since a refusal is as good an outcome here as a
  // record; only the act of reading is exercised.
  evm::Erc20TransferData::FromValue(dict);
  evm::Erc20ApprovalData::FromValue(dict);
  evm::NativeAssetTransferData::FromValue(dict);
  evm::Erc721TransferData::FromValue(dict);
  evm::Erc721ApprovalData::FromValue(dict);
  evm::Erc721ApprovalForAllData::FromValue(dict);
  evm::Erc1155TransferData::FromValue(dict);
  evm::Erc1155ApprovalForAllData::FromValue(dict);
}

// Runs all the data readers over one dictionary without consulting the change's kind, so each also
// meets data meant for another, such as an approval reader given a transfer.
void ReadSolanaData(const base::Value::Dict& dict) {
  sol::SolTransferData::FromValue(dict);
  sol::SplTransferData::FromValue(dict);
  sol::SplApprovalData::FromValue(dict);
  sol::SolStakeAuthorityChangeData::FromValue(dict);
}

// The transaction-scanning replies as the simulation service reads them:
// the root, its error, each state change and its data; and each record on
// its own.
void ReadScanReplies(const base::Value::Dict& dict) {
  if (auto reply = evm::EvmSimulationResponse::FromValue(dict)) {
    // The reply keeps its error as a raw value, so a null or a text there reads fine with the
    // reply and is passed over here; only a dictionary goes on to the error reader.
    if (const base::Value::Dict* error = reply->simulation_results.error.GetIfDict()) {
      evm::EvmSimulationError read_error;
      (void)evm::EvmSimulationError::Populate(*error, read_error);
    }
    if (const base::Value::List* changes =
            reply->simulation_results.expected_state_changes.GetIfList()) {
      for (const base::Value& change : *changes) {
        // List entries may be of any kind, and GetDict() demands a dictionary, so the check must
        // come first.
        if (!change.is_dict()) continue;
        auto read = evm::EvmStateChange::FromValue(change.GetDict());
        // The change reader leaves the data raw, so its kind has to be checked again even after
        // the change itself was read.
        if (read && read->data.is_dict()) ReadEvmData(read->data.GetDict());
      }
    }
  }
  // The same input goes straight to the readers of nested records, so that they are reached even
  // when no complete scan reply surrounds them.
  evm::EvmStateChange::FromValue(dict);
  evm::Price::FromValue(dict);
  ReadEvmData(dict);

  if (auto reply = sol::SolanaSimulationResponse::FromValue(dict)) {
    if (const base::Value::Dict* error = reply->error.GetIfDict()) {
      sol::SolanaSimulationError::FromValue(*error);
    }
    // The changes come listed per account.
    if (const base::Value::Dict* accounts = reply->expected_state_changes.GetIfDict()) {
      // Each key is an account and its value should be a list of changes, as in {"A": [{...},
      // {...}]}; an account with any other value is skipped and the walk goes on.
      for (const auto [account, changes] : *accounts) {
        if (!changes.is_list()) continue;
        for (const base::Value& change : changes.GetList()) {
          if (!change.is_dict()) continue;
          auto read = sol::SolanaStateChange::FromValue(change.GetDict());
          // Here the data lies one level deeper than in an Ethereum-family change, under raw_info
          // beside its kind.
          if (read && read->raw_info.data.is_dict()) {
            ReadSolanaData(read->raw_info.data.GetDict());
          }
        }
      }
    }
  }
  sol::SolanaStateChange::FromValue(dict);
  sol::SolanaSimulationError::FromValue(dict);
  ReadSolanaData(dict);
  // This record has no FromValue, so the caller supplies the object to fill and drops the bool
  // result.
  sol::SimulationErrorResponse error_response;
  (void)sol::SimulationErrorResponse::Populate(dict, error_response);
}

}  // namespace

// libFuzzer calls this once per input, and the bytes carry no terminator, so the text's length
// comes from size alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bounds the work of one run, as a single input is parsed once but read many times over: 65536
  // bytes are still read, 65537 are not.
  if (size > 64 * 1024) return 0;
  auto value =
      base::JSONReader::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  // Bytes that are no JSON end here, before any reader runs.
  if (!value) return 0;
  // The readers from here to the dictionary check take a value of any kind, so a root that is a
  // list, a number or null reaches them too.
  json_rpc_replies::JsonRpcResponse::FromValue(*value);
  json_rpc_replies::Log::FromValue(*value);
  bitcoin_replies::Transaction::FromValue(*value);
  bitcoin_replies::AddressStats::FromValue(*value);
  bitcoin_replies::UnspentOutput::FromValue(*value);
  // A quote holds its fee as a raw value, null when there is none; the test of quote stands first
  // so that the fee is looked at only in a quote that was read.
  if (auto quote = zeroex_replies::ZeroExQuoteResponse::FromValue(*value);
      quote && quote->fees.zero_ex_fee.is_dict()) {
    zeroex_replies::ZeroExFee::FromValue(quote->fees.zero_ex_fee.GetDict());
  }
  zeroex_replies::ZeroExErrorResponse::FromValue(*value);
  if (auto quote = jupiter_replies::JupiterQuoteResponse::FromValue(*value);
      quote && quote->platform_fee.is_dict()) {
    jupiter_replies::JupiterPlatformFee::FromValue(quote->platform_fee.GetDict());
  }
  jupiter_replies::JupiterSwapTransactionResponse::FromValue(*value);
  jupiter_replies::JupiterErrorResponse::FromValue(*value);
  lifi_replies::LiFiQuoteResponse::FromValue(*value);
  lifi_replies::LiFiTransactionResponse::FromValue(*value);
  lifi_replies::LiFiErrorResponse::FromValue(*value);
  market_replies::CoinMarketsResponse::FromValue(*value);
  market_replies::OnRampUrlResponse::FromValue(*value);
  // The remaining readers accept only a dictionary, so other roots skip them.
  if (const base::Value::Dict* dict = value->GetIfDict()) {
    json_rpc_replies::FeeHistory::FromValue(*dict);
    json_rpc_replies::TransactionReceipt::FromValue(*dict);
    ankr_replies::AnkrBalances::FromValue(*dict);
    dapp_replies::DappListsByChain::FromValue(*dict);
    registry_lists::RampTokenLists::FromValue(*dict);
    registry_lists::RampCurrencyLists::FromValue(*dict);
    registry_lists::AddressList::FromValue(*dict);
    // Both fee readers run again on the root itself, which reaches them without a valid quote
    // around the fee.
    zeroex_replies::ZeroExFee::FromValue(*dict);
    jupiter_replies::JupiterPlatformFee::FromValue(*dict);
    ReadScanReplies(*dict);
  }
  return 0;
}

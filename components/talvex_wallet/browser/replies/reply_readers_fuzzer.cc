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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  auto value =
      base::JSONReader::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  using namespace talvex_wallet;
  json_rpc_replies::JsonRpcResponse::FromValue(*value);
  json_rpc_replies::Log::FromValue(*value);
  bitcoin_replies::Transaction::FromValue(*value);
  bitcoin_replies::AddressStats::FromValue(*value);
  bitcoin_replies::UnspentOutput::FromValue(*value);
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
  if (const base::Value::Dict* dict = value->GetIfDict()) {
    json_rpc_replies::FeeHistory::FromValue(*dict);
    json_rpc_replies::TransactionReceipt::FromValue(*dict);
    ankr_replies::AnkrBalances::FromValue(*dict);
    dapp_replies::DappListsByChain::FromValue(*dict);
    evm_simulation_replies::EvmSimulationResponse::FromValue(*dict);
    evm_simulation_replies::EvmStateChange::FromValue(*dict);
    evm_simulation_replies::Erc721ApprovalData::FromValue(*dict);
    registry_lists::RampTokenLists::FromValue(*dict);
    registry_lists::RampCurrencyLists::FromValue(*dict);
    registry_lists::AddressList::FromValue(*dict);
    solana_simulation_replies::SolanaSimulationResponse::FromValue(*dict);
    solana_simulation_replies::SolanaStateChange::FromValue(*dict);
    solana_simulation_replies::SolStakeAuthorityChangeData::FromValue(*dict);
  }
  return 0;
}

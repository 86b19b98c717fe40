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
#include "components/talvex_wallet/browser/replies/registry_lists.h"
#include "components/talvex_wallet/browser/replies/solana_simulation_replies.h"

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

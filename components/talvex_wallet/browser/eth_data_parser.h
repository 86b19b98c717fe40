// Tells what an Ethereum transaction's call data does: a plain send, a
// token transfer or approval, an NFT transfer, a swap through a known
// router, a Filecoin-forwarder transfer or another contract call, with the
// parameter types and argument texts the wallet pages show. Pure; any
// thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_DATA_PARSER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_DATA_PARSER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

struct CallDataClassification {
  zelko_wallet::mojom::TransactionType type;
  std::vector<std::string> params;
  std::vector<std::string> args;
};

// None only when a known selector's arguments do not decode.
std::optional<CallDataClassification> ClassifyCallData(std::span<const uint8_t> data);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_DATA_PARSER_H_

// EIP-1559 fee suggestions from a chain's fee history: slow, average and
// fast priority fees and a padded base fee. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_GAS_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_GAS_UTILS_H_

#include <optional>
#include <string>
#include <vector>

#include "components/talvex_wallet/common/uint256.h"

namespace talvex_wallet {

struct Eip1559FeeSuggestion {
  Uint256 low;
  Uint256 avg;
  Uint256 high;
  Uint256 base_fee;
};

// The padding of the next block's base fee, and the largest base fee a
// suggestion is made for (the padding is computed in double precision).
inline constexpr double kBaseFeeFactor = 1.33;
inline constexpr uint64_t kMaxSuggestableBaseFee = (uint64_t{1} << 53) - 1;

// `base_fees` are the history's "0x" hex base fees (the last is the next
// block's), `rewards` its per-block 20th, 50th and 80th percentile priority
// fees. None when the history is empty or malformed.
std::optional<Eip1559FeeSuggestion> SuggestEip1559Fees(
    const std::vector<std::string>& base_fees,
    const std::vector<std::vector<std::string>>& rewards);

// floor(base fee x 1.33); none above kMaxSuggestableBaseFee.
std::optional<Uint256> PadBaseFee(const Uint256& base_fee);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_GAS_UTILS_H_

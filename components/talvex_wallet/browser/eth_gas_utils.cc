/*
 * Pads the newest base fee, then takes each priority fee from its own sorted column of the reward
 * history at one shared position. Where slow or fast equals the average, it moves outward through
 * its column until they differ or the column ends. Any malformed value voids the whole suggestion.
 */
#include "components/talvex_wallet/browser/eth_gas_utils.h"

#include <algorithm>
#include <cmath>

#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace {

constexpr double kPositionFactor = 0.4;
constexpr uint64_t kDefaultPriorityFee = 2'000'000'000;

}  // namespace

std::optional<Uint256> PadBaseFee(const Uint256& base_fee) {
  // The width test comes first because Low64 covers only the low 64 bits.
  if (!base_fee.FitsUint64() || base_fee.Low64() > kMaxSuggestableBaseFee) return std::nullopt;
  return Uint256(static_cast<uint64_t>(
      std::floor(static_cast<double>(base_fee.Low64()) * kBaseFeeFactor)));
}

std::optional<Eip1559FeeSuggestion> SuggestEip1559Fees(
    const std::vector<std::string>& base_fees,
    const std::vector<std::vector<std::string>>& rewards) {
  if (base_fees.empty()) return std::nullopt;
  const std::optional<Uint256> next_base_fee = HexValueToUint256(base_fees.back());
  if (!next_base_fee) return std::nullopt;
  const std::optional<Uint256> padded = PadBaseFee(*next_base_fee);
  if (!padded) return std::nullopt;
  Eip1559FeeSuggestion suggestion{kDefaultPriorityFee, kDefaultPriorityFee, kDefaultPriorityFee,
                                  *padded};
  if (rewards.empty()) return suggestion;

  const size_t n = rewards.size();
  // Rounds down, and with at least one entry stays below n: 3 entries give 1.
  const size_t index = static_cast<size_t>(static_cast<double>(n) * kPositionFactor);
  std::vector<Uint256> speeds[3];
  for (size_t speed = 0; speed < 3; ++speed) {
    for (const auto& entry : rewards) {
      if (entry.size() != 3) return std::nullopt;
      const std::optional<Uint256> fee = HexValueToUint256(entry[speed]);
      if (!fee) return std::nullopt;
      speeds[speed].push_back(*fee);
    }
    std::sort(speeds[speed].begin(), speeds[speed].end());
  }
  suggestion.low = speeds[0][index];
  suggestion.avg = speeds[1][index];
  suggestion.high = speeds[2][index];
  // With slow fees 1, 3, 4 and average 3, index 1 gives 3, so the walk steps to 1.
  for (size_t k = index; suggestion.low == suggestion.avg && k > 0; --k) {
    suggestion.low = speeds[0][k - 1];
  }
  for (size_t k = index; suggestion.high == suggestion.avg && k + 1 < n; ++k) {
    suggestion.high = speeds[2][k + 1];
  }
  return suggestion;
}

}  // namespace talvex_wallet

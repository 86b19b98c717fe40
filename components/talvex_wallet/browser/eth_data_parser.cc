/*
 * Matches the first four bytes of call data against known selectors and decodes the rest by that
 * selector's parameter types. Transfers and approvals come from a table and keep the decoder's
 * output as it is. Swaps are each handled by their own branch, which rearranges differing router
 * signatures into one shape: token path, amount sold, least amount bought. An unknown selector
 * gives kOther, while a known one with undecodable arguments gives no result.
 */
#include "components/talvex_wallet/browser/eth_data_parser.h"

#include <string_view>

#include "components/talvex_wallet/browser/eth_abi_typed_decoder.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// Stands for the chain's own coin in a swap path, where each hop needs a 20-byte address.
constexpr char kNativeCoin[] = "0xeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee";

// `first` followed by `second` without its "0x".
std::string Join(std::string_view first, std::string_view second) {
  // The first part keeps its prefix, so the result has exactly one. The second must have at least
  // two characters or substr throws; callers pass decoded addresses or kNativeCoin.
  return std::string(first) + std::string(second.substr(2));
}

// Turns a packed path of token, fee, token into the bare token addresses in a row: A, 0x000bb8, B
// becomes "0x" followed by A and B. A path that does not decode makes the caller refuse the whole
// call.
std::optional<std::string> PathFromUniswapV3(const std::string& encoded) {
  std::optional<std::vector<std::string>> tokens = DecodeSwapPath(encoded);
  if (!tokens) return std::nullopt;
  std::string path = "0x";
  for (const std::string& token : *tokens) path += token.substr(2);
  return path;
}

// A call whose arguments are reported unchanged. The selector must be lower-case with "0x", as it
// is compared as text with HexEncodeLower output.
struct SimpleRow {
  const char* selector;
  mojom::TransactionType type;
  std::vector<std::string> types;
};

}  // namespace

std::optional<CallDataClassification> ClassifyCallData(std::span<const uint8_t> data) {
  using Type = mojom::TransactionType;
  if (data.empty() || (data.size() == 1 && data[0] == 0)) {
    return CallDataClassification{Type::kEthSend, {}, {}};
  }
  // One to three bytes cannot hold a selector, and first(4) below requires at least four.
  if (data.size() < 4) return CallDataClassification{Type::kOther, {}, {}};
  const std::string selector = "0x" + HexEncodeLower(data.first(4));
  const std::span<const uint8_t> args = data.subspan(4);

  static const SimpleRow kSimpleRows[] = {
      {"0xd948d468", Type::kEthForwarderTransfer, {"bytes"}},
      {"0xa9059cbb", Type::kErc20Transfer, {"address", "uint256"}},
      {"0x095ea7b3", Type::kErc20Approve, {"address", "uint256"}},
      {"0x23b872dd", Type::kErc721TransferFrom, {"address", "address", "uint256"}},
      {"0x42842e0e", Type::kErc721SafeTransferFrom, {"address", "address", "uint256"}},
      {"0xf242432a",
       Type::kErc1155SafeTransferFrom,
       {"address", "address", "uint256", "uint256", "bytes"}},
  };
  for (const SimpleRow& row : kSimpleRows) {
    if (selector != row.selector) continue;
    auto decoded = DecodeTypedParams(row.types, args);
    // Returning here keeps a malformed known call from being reported as kOther.
    if (!decoded) return std::nullopt;
    return CallDataClassification{row.type, decoded->first, decoded->second};
  }

  // These are the types of the three reported values, not of the router's own parameters.
  const std::vector<std::string> kSwapParams = {"bytes", "uint256", "uint256"};
  const std::vector<std::string> kOtcParams = {"bytes", "uint128", "uint128"};
  auto decode = [&](std::vector<std::string> types) { return DecodeTypedParams(types, args); };

  // The coin sold here travels as the transaction's value, not in the call data, so the sold
  // amount is left as an empty text to keep the slots in place.
  if (selector == "0x3598d8ab") {
    auto decoded = decode({"bytes", "uint256", "address"});
    if (!decoded) return std::nullopt;
    auto path = PathFromUniswapV3(decoded->second[0]);
    if (!path) return std::nullopt;
    return CallDataClassification{Type::kEthSwap, kSwapParams, {*path, "", decoded->second[1]}};
  }
  // Both calls share one signature; the recipient is decoded but not reported.
  if (selector == "0x803ba26d" || selector == "0x6af479b2") {
    auto decoded = decode({"bytes", "uint256", "uint256", "address"});
    if (!decoded) return std::nullopt;
    auto path = PathFromUniswapV3(decoded->second[0]);
    if (!path) return std::nullopt;
    return CallDataClassification{Type::kEthSwap, kSwapParams,
                                  {*path, decoded->second[1], decoded->second[2]}};
  }
  // The address list already arrives as one joined hex text, so it serves as the path directly,
  // and an empty list gives "0x".
  if (selector == "0xd9627aa4") {
    auto decoded = decode({"address[]", "uint256", "uint256", "bool"});
    if (!decoded) return std::nullopt;
    const auto& v = decoded->second;
    return CallDataClassification{Type::kEthSwap, kSwapParams, {v[0], v[1], v[2]}};
  }
  // The transformations are not reported, but they must decode for the call to be accepted.
  if (selector == "0x415565b0") {
    auto decoded = decode({"address", "address", "uint256", "uint256", "(uint32,bytes)[]"});
    if (!decoded) return std::nullopt;
    const auto& v = decoded->second;
    return CallDataClassification{Type::kEthSwap, kSwapParams, {Join(v[0], v[1]), v[2], v[3]}};
  }
  // Only the order's first four words are read: maker token, taker token, maker amount, taker
  // amount. The sender is the taker and sells the taker token, so amounts 3 and 4 are reported as
  // 4, then 3.
  if (selector == "0xa578efaf" || selector == "0x706394d5" || selector == "0xdac748d4") {
    auto decoded = decode({"address", "address", "uint128", "uint128"});
    if (!decoded) return std::nullopt;
    const auto& v = decoded->second;
    // The path runs from sold to bought token, with the native coin replacing the side that is
    // paid in or out as ETH.
    std::string path = selector == "0xa578efaf"   ? Join(v[1], kNativeCoin)
                       : selector == "0x706394d5" ? Join(kNativeCoin, v[0])
                                                  : Join(v[1], v[0]);
    return CallDataClassification{Type::kEthSwap, kOtcParams, {path, v[3], v[2]}};
  }
  // The native coin is the sold side, so the path has only the first address to add; the second is
  // decoded but not reported.
  if (selector == "0x322bba21") {
    auto decoded = decode({"address", "address", "uint256", "uint256"});
    if (!decoded) return std::nullopt;
    const auto& v = decoded->second;
    return CallDataClassification{Type::kEthSwap, kSwapParams,
                                  {Join(kNativeCoin, v[0]), v[2], v[3]}};
  }
  return CallDataClassification{Type::kOther, {}, {}};
}

}  // namespace talvex_wallet

/*
 * Builds contract call data: a 4-byte selector followed by the arguments in 32-byte words. Build()
 * does this in hex text for the token calls, with offsets and lengths of dynamic arguments passed
 * or appended as ordinary words. The builders that return bytes start from a literal selector and
 * leave the layout to TupleEncoder. Name lookups send the 32-byte namehash, not the name.
 */
#include "components/talvex_wallet/browser/eth_call_data_builder.h"

#include <algorithm>
#include <array>
#include <map>

#include "base/debug/dump_without_crashing.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/abi_strings.h"
#include "components/talvex_wallet/browser/eth_abi_encoder.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/hash_utils.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

// The selector and each argument as a left-padded word, joined.
std::optional<std::string> Build(std::string_view signature,
                                 const std::vector<std::string>& arguments) {
  // The signature is only hashed, never compared with the arguments, so callers must pass words
  // that match it in number and order. A transfer gives 4 + 2 * 32 = 68 bytes, that is "0x" and
  // 136 digits. One refused argument refuses the whole call.
  std::vector<std::string> parts{GetFunctionSelector(signature)};
  for (const std::string& argument : arguments) {
    std::string word;
    if (!PadHexEncodedParameter(argument, &word)) return std::nullopt;
    parts.push_back(std::move(word));
  }
  std::string data;
  if (!ConcatHexStrings(parts, &data)) return std::nullopt;
  return data;
}

// Hex text lets a number go through the same padding as an address.
std::string Number(const Uint256& value) { return Uint256ValueToHex(value); }

}  // namespace

std::string GetFunctionSelector(std::string_view signature) {
  // Ten characters are "0x" and eight digits: "transfer(address,uint256)" gives 0xa9059cbb. The
  // hash covers the exact text, so a space, a parameter name or "uint" for "uint256" would select
  // another function.
  return KeccakHash(signature).substr(0, 10);
}

std::optional<std::string> BuildErc20TransferCallData(std::string_view to, const Uint256& amount) {
  return Build("transfer(address,uint256)", {std::string(to), Number(amount)});
}
std::optional<std::string> BuildErc20BalanceOfCallData(std::string_view holder) {
  return Build("balanceOf(address)", {std::string(holder)});
}
std::optional<std::string> BuildErc20ApproveCallData(std::string_view spender,
                                                     const Uint256& amount) {
  return Build("approve(address,uint256)", {std::string(spender), Number(amount)});
}
// Both arguments are addresses, so swapping them would still encode and would ask about the
// opposite allowance.
std::optional<std::string> BuildErc20AllowanceCallData(std::string_view owner,
                                                       std::string_view spender) {
  return Build("allowance(address,address)", {std::string(owner), std::string(spender)});
}

std::optional<std::string> BuildErc721TransferFromCallData(std::string_view from,
                                                           std::string_view to,
                                                           const Uint256& token_id,
                                                           Erc721Transfer kind) {
  // Both kinds take the same three words; only the selector differs.
  return Build(kind == Erc721Transfer::kSafe ? "safeTransferFrom(address,address,uint256)"
                                             : "transferFrom(address,address,uint256)",
               {std::string(from), std::string(to), Number(token_id)});
}
std::optional<std::string> BuildErc721OwnerOfCallData(const Uint256& token_id) {
  return Build("ownerOf(uint256)", {Number(token_id)});
}
std::optional<std::string> BuildErc721TokenUriCallData(const Uint256& token_id) {
  return Build("tokenURI(uint256)", {Number(token_id)});
}

std::optional<std::string> BuildErc1155SafeTransferFromCallData(std::string_view from,
                                                                std::string_view to,
                                                                const Uint256& token_id,
                                                                const Uint256& amount) {
  // The empty `bytes` argument: its offset (160) and its zero length.
  constexpr char kEmptyData[] =
      "0x00000000000000000000000000000000000000000000000000000000000000a0"
      "0000000000000000000000000000000000000000000000000000000000000000";
  // Build() gets four arguments for a signature of five, as the fifth is appended from kEmptyData.
  // The head is five words, 5 * 32 = 160 bytes, so the offset points at the length word right
  // behind it. Offsets count from the end of the selector.
  std::optional<std::string> head =
      Build("safeTransferFrom(address,address,uint256,uint256,bytes)",
            {std::string(from), std::string(to), Number(token_id), Number(amount)});
  std::string data;
  if (!head || !ConcatHexStrings(*head, kEmptyData, &data)) return std::nullopt;
  return data;
}
std::optional<std::string> BuildErc1155BalanceOfCallData(std::string_view holder,
                                                         const Uint256& token_id) {
  // The extra parameter gives this balanceOf a different selector from the ERC-20 one.
  return Build("balanceOf(address,uint256)", {std::string(holder), Number(token_id)});
}
std::optional<std::string> BuildErc1155UriCallData(const Uint256& token_id) {
  return Build("uri(uint256)", {Number(token_id)});
}

std::optional<std::string> BuildSupportsInterfaceCallData(std::string_view interface_id) {
  if (interface_id.size() != 10 || !IsValidHexString(interface_id)) return std::nullopt;
  // A bytes4 value is left-aligned in its word.
  std::string data;
  // Build() would pad on the left, so the word is filled here: 8 digits and 56 zeros make 64.
  if (!ConcatHexStrings(GetFunctionSelector("supportsInterface(bytes4)"),
                        std::string(interface_id) + std::string(56, '0'), &data)) {
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> BuildTokensBalanceCallData(std::string_view holder,
                                                      const std::vector<std::string>& contracts) {
  // The array is spelled out as plain words. Its offset is 64 because two head words, holder and
  // offset, come before it; the count and the items follow. Two contracts give five words: holder,
  // 0x40, 2, and the two addresses.
  std::vector<std::string> arguments{std::string(holder), Number(Uint256(64)),
                                     Number(Uint256(contracts.size()))};
  arguments.insert(arguments.end(), contracts.begin(), contracts.end());
  return Build("tokensBalance(address,address[])", arguments);
}

std::optional<std::vector<uint8_t>> BuildForwardCallData(const FilAddress& address) {
  if (address.IsEmpty()) return std::nullopt;
  // The byte form is the protocol number in one byte, then the payload.
  std::vector<uint8_t> byte_form{static_cast<uint8_t>(address.protocol())};
  byte_form.insert(byte_form.end(), address.payload().begin(), address.payload().end());
  std::vector<uint8_t> data{0xd9, 0x48, 0xd4, 0x68};
  TupleEncoder().AddBytes(byte_form).EncodeTo(data);
  return data;
}

std::string BuildResolverCallData(std::string_view name) {
  std::string data;
  // The namehash already fills a word, so it needs no padding. Failure is reported as an empty
  // string here, not as none.
  if (!ConcatHexStrings(GetFunctionSelector("resolver(bytes32)"), ToHex(Namehash(name)), &data)) {
    return std::string();
  }
  return data;
}

std::optional<std::vector<uint8_t>> DnsEncodeName(std::string_view name) {
  auto is_label_char = [](char c) {
    return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '_' || c == '-';
  };
  // 2.
  if (name.empty() || !(base::IsAsciiAlpha(name[0]) || base::IsAsciiDigit(name[0]) ||
                        name[0] == '_')) {
    return std::nullopt;
  }
  // 1. and 3.
  std::vector<uint8_t> out;
  // Each dot turns into a length byte; the two extra bytes are the first label's length and the
  // final zero. "a.eth" (5 characters) becomes 1 a 3 e t h 0, 7 bytes.
  out.reserve(name.size() + 2);
  size_t label_start = 0;
  // Goes one step past the last character so that the end of the name closes the last label. A
  // trailing dot therefore leaves an empty label and the name is refused.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '.') continue;
    const std::string_view label = name.substr(label_start, i - label_start);
    // DNS caps a label at 63 bytes, as the top two bits of the length byte are reserved. The empty
    // test has to come before label[0] is read.
    if (label.empty() || label.size() > 63 || label[0] == '-' ||
        !std::all_of(label.begin(), label.end(), is_label_char)) {
      return std::nullopt;
    }
    out.push_back(static_cast<uint8_t>(label.size()));
    out.insert(out.end(), label.begin(), label.end());
    label_start = i + 1;
  }
  // 4.
  out.push_back(0);
  return out;
}

namespace {

std::optional<std::string> ChainVersion(std::string_view symbol, std::string_view chain_id) {
  // Has to precede the table, which gives FANTOM for other tokens on 0xfa. The symbol is expected
  // in upper case.
  if (symbol == "FTM" && chain_id == "0xfa") return "OPERA";
  // Never freed, so no destructor runs at exit; the views point at literals and stay valid.
  static const auto* const kVersions = new std::map<std::string_view, std::string_view>{
      {"0x1", "ERC20"},  {"0x38", "BEP20"}, {"0x63564c40", "HRC20"}, {"0x64", "XDAI"},
      {"0x7a", "FUSE"},  {"0x89", "MATIC"}, {"0xa", "OP"},           {"0xa4b1", "AETH"},
      {"0xa86a", "AVAX"}, {"0xfa", "FANTOM"}};
  auto it = kVersions->find(chain_id);
  if (it == kVersions->end()) return std::nullopt;
  return std::string(it->second);
}

}  // namespace

std::optional<std::string> BuildGetManyCallData(const std::vector<std::string>& keys,
                                                std::string_view name) {
  std::optional<std::string> array = EncodeAbiStringArray(keys);
  if (!array) return std::nullopt;
  std::string offset;
  if (!PadHexEncodedParameter(Uint256ValueToHex(Uint256(64)), &offset)) return std::nullopt;
  std::string data;
  // The array is the first argument but its content goes last, at byte 64, behind the two head
  // words: its offset and the namehash as the token id.
  if (!ConcatHexStrings({GetFunctionSelector("getMany(string[],uint256)"), offset,
                         ToHex(Namehash(name)), *array},
                        &data)) {
    return std::nullopt;
  }
  return data;
}

std::vector<std::string> GetUnstoppableDomainsWalletAddrKeys(mojom::CoinType coin,
                                                             std::string_view symbol,
                                                             std::string_view chain_id) {
  const std::string upper = base::ToUpperASCII(symbol);
  std::vector<std::string> keys;
  switch (coin) {
    case mojom::CoinType::kEth: {
      std::optional<std::string> version = ChainVersion(upper, chain_id);
      // ETH on 0x1 needs no versioned key and gets crypto.ETH.address alone. USDC on 0x89 gets
      // crypto.USDC.version.MATIC.address, crypto.USDC.address, then crypto.ETH.address. On a
      // chain without a known version the first of these is left out.
      if (version && !(upper == "ETH" && *version == "ERC20")) {
        keys.push_back("crypto." + upper + ".version." + *version + ".address");
      }
      if (symbol != "ETH") keys.push_back("crypto." + upper + ".address");
      keys.push_back("crypto.ETH.address");
      break;
    }
    case mojom::CoinType::kSol:
      // Unlike the Ethereum case, a token gets no key without a version: USDC gives
      // crypto.USDC.version.SOLANA.address, then crypto.SOL.address.
      if (symbol != "SOL") keys.push_back("crypto." + upper + ".version.SOLANA.address");
      keys.push_back("crypto.SOL.address");
      break;
    case mojom::CoinType::kFil:
      keys.push_back("crypto.FIL.address");
      break;
    default:
      // Other coins file a dump without ending the process and get an empty key list, which
      // BuildGetWalletAddrCallData then encodes as an empty array.
      base::debug::DumpWithoutCrashing();
      break;
  }
  return keys;
}

std::vector<uint8_t> BuildGetWalletAddrCallData(std::string_view name, mojom::CoinType coin,
                                                std::string_view symbol,
                                                std::string_view chain_id) {
  // The selector is in place first, and the encoder adds the arguments behind it. Their order,
  // keys then token, is part of the call's layout.
  std::vector<uint8_t> data{0x1b, 0xd8, 0xcc, 0x1a};
  const std::array<uint8_t, 32> token = Namehash(name);
  TupleEncoder()
      .AddStringArray(GetUnstoppableDomainsWalletAddrKeys(coin, symbol, chain_id))
      .AddFixedBytes(token)
      .EncodeTo(data);
  return data;
}

}  // namespace talvex_wallet

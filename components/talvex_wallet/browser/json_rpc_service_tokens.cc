// Token queries of JsonRpcService: ERC-20 balances, allowances and token
// information, ERC-721 and ERC-1155 ownership, balances, standards and
// metadata, all as read-only "eth_call"s whose call data comes from the
// call-data builders and whose results go through the ABI decoders.
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/abi_strings.h"
#include "components/talvex_wallet/browser/eth_abi_decoder.h"
#include "components/talvex_wallet/browser/eth_abi_typed_decoder.h"
#include "components/talvex_wallet/browser/eth_call_data_builder.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/nft_metadata_fetcher.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/static_wallet_tables.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;
using ProviderError = mojom::ProviderError;

namespace {

// These three texts are paired by hand with the ProviderError code passed beside them, so a new
// error reply has to pick the matching pair. Errors reported by the node do not use them here:
// ParseErrorResult fills in both code and message.
std::string InternalError() { return GetWalletErrorMessage(kWalletInternalErrorMessageId); }
std::string InvalidParams() { return GetWalletErrorMessage(kWalletInvalidParametersMessageId); }
std::string ParsingError() { return GetWalletErrorMessage(kWalletParsingErrorMessageId); }

// The balance scanner contracts of the chains that have one.
std::optional<std::string> BalanceScannerAddress(std::string_view chain_id) {
  const std::map<std::string, std::string>& scanners = GetEthBalanceScannerContractAddresses();
  // The map is keyed by std::string with the default ordering, which cannot look up a string_view,
  // so a temporary string is built for the search.
  auto it = scanners.find(std::string(chain_id));
  if (it == scanners.end()) return std::nullopt;
  return it->second;
}

// The common reply steps with a reader of the result text; `Value` is the
// empty value on every failure.
template <typename Value, typename Callback, typename Reader>
void AnswerEthCall(Callback callback, Reader reader, api_request_helper::APIRequestResult result) {
  // The status is checked before the body is looked at, so a failed HTTP exchange is an internal
  // error whatever its body holds.
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(Value(), ProviderError::kInternalError, InternalError());
    return;
  }
  // The condition tests whether the reader produced a value, not the value itself. A reader that
  // returns an optional holding `false` therefore still answers success with `false`; only nullopt
  // falls through to the error reading below.
  if (std::optional<Value> value = reader(result.value_body())) {
    std::move(callback).Run(*value, ProviderError::kSuccess, std::string());
    return;
  }
  ProviderError code;
  std::string message;
  // Reached for every nullopt of the reader, both when the reply carries an error and when its
  // result text could not be decoded, so in either case the code and message are whatever
  // ParseErrorResult makes of the body.
  JsonRpcService_ZelkoImpl::ParseErrorResult(result.value_body(), &code, &message);
  std::move(callback).Run(Value(), code, message);
}

// One ABI word of `type` read out of the result text. A result text that
// is there but does not decode answers `undecodable` (the reply's "error"
// is then not read).
void AnswerDecodedWord(const char* type, ProviderError undecodable,
                       JsonRpcService_ZelkoImpl::StringResultCallback callback,
                       api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run(std::string(), ProviderError::kInternalError, InternalError());
    return;
  }
  // Reading the text and decoding it are separate steps so that the two failures stay apart: a
  // missing result text is explained by the reply's own error, while an undecodable one gets the
  // code the caller chose.
  std::optional<std::string> text = ParseSingleStringResult(result.value_body());
  if (!text) {
    ProviderError code;
    std::string message;
    JsonRpcService_ZelkoImpl::ParseErrorResult(result.value_body(), &code, &message);
    std::move(callback).Run(std::string(), code, message);
    return;
  }
  std::optional<std::vector<std::string>> decoded = DecodeEthCallResponse(*text, {type});
  if (!decoded) {
    // The message follows the chosen code. Only kParseError has its own text here; any other value
    // of `undecodable` is sent with the internal error text, so a new code needs a new branch.
    std::move(callback).Run(std::string(), undecodable,
                            undecodable == ProviderError::kParseError ? ParsingError()
                                                                      : InternalError());
    return;
  }
  // Exactly one type was asked for, so its value is the first entry of the decoded list.
  std::move(callback).Run((*decoded)[0], ProviderError::kSuccess, std::string());
}

// One uint256 answer ("balanceOf", "allowance"): a result that is read but
// does not decode is the internal error, not a parsing error.
void OnUint256Result(JsonRpcService_ZelkoImpl::StringResultCallback callback,
                     api_request_helper::APIRequestResult result) {
  AnswerDecodedWord("uint256", ProviderError::kInternalError, std::move(callback),
                    std::move(result));
}

// Turns the scanner's single reply into one row per contract. The balances are matched by position
// alone, so `contracts` must be the same list, in the same order, that went into the call data.
void OnTokenBalances(std::vector<std::string> contracts,
                     JsonRpcService_ZelkoImpl::GetERC20TokenBalancesCallback callback,
                     api_request_helper::APIRequestResult result) {
  if (!result.Is2XXResponseCode()) {
    std::move(callback).Run({}, ProviderError::kInternalError, InternalError());
    return;
  }
  std::optional<std::string> text = ParseSingleStringResult(result.value_body());
  if (!text) {
    ProviderError code;
    std::string message;
    JsonRpcService_ZelkoImpl::ParseErrorResult(result.value_body(), &code, &message);
    std::move(callback).Run({}, code, message);
    return;
  }
  // Two levels of optional: the outer one is empty when the whole list does not decode, which
  // fails the request, while an inner one is empty for a single contract and is passed on in that
  // contract's row.
  std::optional<std::vector<std::optional<std::string>>> balances = DecodeCallResultList(*text);
  if (!balances) {
    std::move(callback).Run({}, ProviderError::kParseError, ParsingError());
    return;
  }
  // This check keeps the indexing below in range and the pairing meaningful. With three contracts
  // and two balances, the loop would read past the end at index 2, so the whole reply is refused
  // instead.
  if (balances->size() != contracts.size()) {
    std::move(callback).Run({}, ProviderError::kInternalError, InternalError());
    return;
  }
  std::vector<mojom::ERC20BalanceResultPtr> results;
  for (size_t i = 0; i < contracts.size(); ++i) {
    // A contract without a balance still gets a row, so the results have the same length and order
    // as the request.
    results.push_back(mojom::ERC20BalanceResult::New(contracts[i], (*balances)[i]));
  }
  std::move(callback).Run(std::move(results), ProviderError::kSuccess, std::string());
}

}  // namespace

// Asks the token contract itself for one balance. The answer is the decoded uint256 text, or an
// empty string together with an error code.
void JsonRpcService_ZelkoImpl::GetERC20TokenBalance(const std::string& contract,
                                                    const std::string& address,
                                                    const std::string& chain_id,
                                                    GetERC20TokenBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  std::optional<std::string> data = BuildErc20BalanceOfCallData(address);
  // A refusal runs the callback before this method returns, with no request sent, so callers must
  // be ready for an answer that arrives synchronously. The other queries here refuse in the same
  // way.
  if (!data || !url.is_valid()) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // OnUint256Result is a free function that touches no service state, so it is bound without a
  // weak pointer, unlike the member functions used as handlers further down.
  RequestInternal(MakeEthCallRequest(contract, *data), true, url,
                  base::BindOnce(&OnUint256Result, std::move(callback)));
}

void JsonRpcService_ZelkoImpl::GetERC20TokenAllowance(const std::string& contract,
                                                      const std::string& owner_address,
                                                      const std::string& spender_address,
                                                      const std::string& chain_id,
                                                      GetERC20TokenAllowanceCallback callback) {
  // The owner comes first and the spender second, as in ERC-20's "allowance(owner, spender)".
  // Swapped arguments would still encode but would ask about the opposite grant.
  std::optional<std::string> data = BuildErc20AllowanceCallData(owner_address, spender_address);
  if (!data) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeEthCallRequest(contract, *data), true,
                  GetNetworkURL(prefs_, chain_id, CoinType::kEth),
                  base::BindOnce(&OnUint256Result, std::move(callback)));
}

// Reads many balances with one "eth_call": the call goes to the chain's scanner contract, and the
// token contracts are only arguments of it. A chain without a scanner is refused; there is no
// fallback to one call per token.
void JsonRpcService_ZelkoImpl::GetERC20TokenBalances(const std::vector<std::string>& contracts,
                                                     const std::string& user_address,
                                                     const std::string& chain_id,
                                                     GetERC20TokenBalancesCallback callback) {
  std::optional<std::string> scanner = BalanceScannerAddress(chain_id);
  std::optional<std::string> data;
  // Whatever is missing here leaves `data` empty, and the check below turns that into invalid
  // parameters. An empty contract list is therefore an error, not an empty success.
  if (scanner && !contracts.empty() && !user_address.empty()) {
    data = BuildTokensBalanceCallData(user_address, contracts);
  }
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  if (!data || !url.is_valid()) {
    std::move(callback).Run({}, ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // `data` is only ever set when `scanner` is, so the check above covers both dereferences.
  // BindOnce stores its own copy of `contracts`, which the handler needs after the caller's
  // reference may be gone.
  RequestInternal(MakeEthCallRequest(*scanner, *data), true, url,
                  base::BindOnce(&OnTokenBalances, contracts, std::move(callback)));
}

void JsonRpcService_ZelkoImpl::GetERC721OwnerOf(const std::string& contract,
                                                const std::string& token_id,
                                                const std::string& chain_id,
                                                GetERC721OwnerOfCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  // The token id is read as hexadecimal text, so "0x10" means token 16. An id that does not parse
  // leaves `data` empty on the next line, which is why only `data` is tested afterwards.
  std::optional<Uint256> id = HexValueToUint256(token_id);
  std::optional<std::string> data = id ? BuildErc721OwnerOfCallData(*id) : std::nullopt;
  if (!EthAddress::IsValidAddress(contract) || !url.is_valid() || !data) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // The template arguments are spelled out because the address of the function is taken and
  // nothing is there to deduce them from. Choosing std::string as the value type makes every
  // failure answer an empty owner.
  RequestInternal(MakeEthCallRequest(contract, *data), true, url,
                  base::BindOnce(&AnswerEthCall<std::string, GetERC721OwnerOfCallback,
                                                decltype(&ParseAddressResult)>,
                                 std::move(callback), &ParseAddressResult));
}

// ERC-721 has no balance query per token id, so the balance is derived from the owner: a token has
// one owner at most, and the account holds either one of it or none.
void JsonRpcService_ZelkoImpl::GetERC721TokenBalance(const std::string& contract_address,
                                                     const std::string& token_id,
                                                     const std::string& account_address,
                                                     const std::string& chain_id,
                                                     GetERC721TokenBalanceCallback callback) {
  // The account is parsed before anything is sent. It also has to be normalized, since the caller
  // may write it in any letter case while the later comparison is on exact text.
  const EthAddress account = EthAddress::FromHex(account_address);
  if (account.IsEmpty()) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // The contract, token id and network checks are left to GetERC721OwnerOf. Its refusals reach the
  // handler like any other error and are handed on from there.
  GetERC721OwnerOf(
      contract_address, token_id, chain_id,
      base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetERC721OwnerForBalance,
                     weak_factory_.GetWeakPtr(), account.ToChecksumAddress(), std::move(callback)));
}

// Second step of GetERC721TokenBalance: compares the owner found with the account bound at the
// start and answers "0x1" when the texts are equal, "0x0" otherwise. An error, or an empty owner,
// is passed on with an empty balance rather than reported as zero.
void JsonRpcService_ZelkoImpl::OnGetERC721OwnerForBalance(std::string account,
                                                          GetERC721TokenBalanceCallback callback,
                                                          const std::string& owner,
                                                          ProviderError error,
                                                          const std::string& message) {
  if (error != ProviderError::kSuccess || owner.empty()) {
    std::move(callback).Run(std::string(), error, message);
    return;
  }
  // Both are EIP-55 texts, so the comparison is exact.
  std::move(callback).Run(owner == account ? "0x1" : "0x0", ProviderError::kSuccess,
                          std::string());
}

// Several accounts can hold the same ERC-1155 id in any amount, so the contract is asked for the
// balance of this account and id, rather than working it out from an owner as for ERC-721.
void JsonRpcService_ZelkoImpl::GetERC1155TokenBalance(const std::string& contract_address,
                                                      const std::string& token_id,
                                                      const std::string& account_address,
                                                      const std::string& chain_id,
                                                      GetERC1155TokenBalanceCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  std::optional<Uint256> id = HexValueToUint256(token_id);
  std::optional<std::string> data =
      id ? BuildErc1155BalanceOfCallData(account_address, *id) : std::nullopt;
  // The account is parsed only to refuse one that gives an empty address; the call data was
  // already built from the caller's text.
  if (EthAddress::FromHex(account_address).IsEmpty() || !url.is_valid() ||
      !EthAddress::IsValidAddress(contract_address) || !data) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // The result word is handed over as the node wrote it, as balances are.
  RequestInternal(MakeEthCallRequest(contract_address, *data), true, url,
                  base::BindOnce(&JsonRpcService_ZelkoImpl::OnSingleStringResult,
                                 weak_factory_.GetWeakPtr(), std::move(callback)));
}

// Asks the contract the ERC-165 question whether it implements `interface_id`. `false` is also the
// value sent with every failure, so it means "not supported" only together with kSuccess; callers
// must look at the code first.
void JsonRpcService_ZelkoImpl::GetSupportsInterface(const std::string& contract,
                                                    const std::string& interface_id,
                                                    const std::string& chain_id,
                                                    BoolResultCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  std::optional<std::string> data = BuildSupportsInterfaceCallData(interface_id);
  if (!EthAddress::IsValidAddress(contract) || !url.is_valid() || !data) {
    std::move(callback).Run(false, ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeEthCallRequest(contract, *data), true, url,
                  base::BindOnce(&AnswerEthCall<bool, BoolResultCallback,
                                                decltype(&ParseBoolResult)>,
                                 std::move(callback), &ParseBoolResult));
}

// Finds the first entry of `interface_ids`, from `index` on, that the contract supports. It asks
// one id at a time and continues through OnGetNftStandard, so the order of the list is the order
// of preference. For a list of two where only the second is supported, index 0 answers false,
// index 1 answers true, and the second id is returned after two calls.
void JsonRpcService_ZelkoImpl::GetNftStandard(const std::string& contract,
                                              const std::string& chain_id,
                                              const std::vector<std::string>& interface_ids,
                                              size_t index, NftStandardCallback callback) {
  // The index test also refuses an empty list, where even index 0 is out of range.
  if (!EthAddress::IsValidAddress(contract) ||
      !GetNetworkURL(prefs_, chain_id, CoinType::kEth).is_valid() ||
      index >= interface_ids.size()) {
    std::move(callback).Run(std::nullopt, ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // The list and the index travel in the bound callback, not in members of the service, so several
  // lookups can be under way at once without disturbing each other.
  GetSupportsInterface(
      contract, interface_ids[index], chain_id,
      base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetNftStandard, weak_factory_.GetWeakPtr(),
                     contract, chain_id, interface_ids, index, std::move(callback)));
}

void JsonRpcService_ZelkoImpl::OnGetNftStandard(std::string contract, std::string chain_id,
                                                std::vector<std::string> interface_ids,
                                                size_t index, NftStandardCallback callback,
                                                bool supported, ProviderError error,
                                                const std::string& message) {
  // An error ends the search at once: the remaining ids are not tried, even if the contract might
  // support one of them.
  if (error != ProviderError::kSuccess) {
    std::move(callback).Run(std::nullopt, error, message);
  } else if (supported) {
    std::move(callback).Run(interface_ids[index], ProviderError::kSuccess, std::string());
  } else if (index + 1 < interface_ids.size()) {
    // Testing `index + 1` here matters: calling on past the last id would hit the range check in
    // GetNftStandard and report invalid parameters instead of "none supported".
    GetNftStandard(contract, chain_id, interface_ids, index + 1, std::move(callback));
  } else {
    // The contract answered no to every id asked. That is a success without a value, which callers
    // must tell apart from the nullopt that comes with an error code.
    std::move(callback).Run(std::nullopt, ProviderError::kSuccess, std::string());
  }
}

// Asks the contract where the token's metadata is found. The interface id chooses the function to
// call, "tokenURI" for ERC-721 or "uri" for ERC-1155, and is compared as exact text; the contract
// is not asked here whether it supports that interface.
void JsonRpcService_ZelkoImpl::GetEthTokenUri(const std::string& chain_id,
                                              const std::string& contract,
                                              const std::string& token_id,
                                              const std::string& interface_id,
                                              TokenUriCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  std::optional<Uint256> id = HexValueToUint256(token_id);
  std::optional<std::string> data;
  if (id && interface_id == kErc721MetadataInterfaceId) {
    data = BuildErc721TokenUriCallData(*id);
  } else if (id && interface_id == kErc1155MetadataInterfaceId) {
    data = BuildErc1155UriCallData(*id);
  }
  // An unparsable token id and an interface id that is neither of the two both leave `data` empty,
  // so this one check refuses them along with a bad network or contract.
  if (!url.is_valid() || !EthAddress::IsValidAddress(contract) || !data) {
    std::move(callback).Run(GURL(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeEthCallRequest(contract, *data), true, url,
                  base::BindOnce(&AnswerEthCall<GURL, TokenUriCallback, decltype(&ParseTokenUri)>,
                                 std::move(callback), &ParseTokenUri));
}

// ---------------------------------------------------------------------------
// NFT metadata: read by the fetcher this service owns.

void JsonRpcService_ZelkoImpl::GetERC721Metadata(const std::string& contract,
                                                 const std::string& token_id,
                                                 const std::string& chain_id,
                                                 GetERC721MetadataCallback callback) {
  // The interface id is all that separates this from the ERC-1155 method below. The callback is
  // moved into the fetcher, which then has the duty of answering.
  nft_metadata_fetcher_->GetEthTokenMetadata(contract, token_id, chain_id,
                                             kErc721MetadataInterfaceId, std::move(callback));
}

void JsonRpcService_ZelkoImpl::GetERC1155Metadata(const std::string& contract,
                                                  const std::string& token_id,
                                                  const std::string& chain_id,
                                                  GetERC1155MetadataCallback callback) {
  nft_metadata_fetcher_->GetEthTokenMetadata(contract, token_id, chain_id,
                                             kErc1155MetadataInterfaceId, std::move(callback));
}

// ---------------------------------------------------------------------------
// ERC-20 information: symbol, name and decimals, one call after another.
// A call that fails leaves its member empty and the lookup goes on.

namespace {

// "symbol()" and "name()" return one ABI string: its length word follows the
// offset word, whose value is not checked.
std::optional<std::string> ReadAbiStringResult(const base::Value& body) {
  std::optional<std::string> text = ParseSingleStringResult(body);
  if (!text) return std::nullopt;
  // 66 is the position of the length word in the text: 2 characters of "0x" plus 64 hex digits of
  // the offset word. For the string "ABC", the word at 66 holds the length 3 and the bytes 414243
  // start at 130.
  return DecodeAbiString(66, *text);
}

// The "symbol()" and "name()" replies: the common reply steps over the ABI
// string.
void AnswerAbiString(JsonRpcService_ZelkoImpl::StringResultCallback callback,
                     api_request_helper::APIRequestResult result) {
  // Only the value type needs naming here, since this is a direct call and the callback and reader
  // types are deduced from the arguments.
  AnswerEthCall<std::string>(std::move(callback), &ReadAbiStringResult, std::move(result));
}

// "decimals()": a result that is there but is no uint8 is a parsing error.
void AnswerDecimals(JsonRpcService_ZelkoImpl::StringResultCallback callback,
                    api_request_helper::APIRequestResult result) {
  AnswerDecodedWord("uint8", ProviderError::kParseError, std::move(callback), std::move(result));
}

}  // namespace

// Starts a chain of three calls: symbol, then name, then decimals, ending in OnGetERC20TokenInfo.
// Each step binds what was collected so far into the next callback. The steps hold weak pointers,
// so if the service is destroyed midway the chain stops and does not run the caller's callback.
void JsonRpcService_ZelkoImpl::GetEthTokenInfo(const std::string& contract_address,
                                               const std::string& chain_id,
                                               GetEthTokenInfoCallback callback) {
  GetERC20TokenSymbol(
      contract_address, chain_id,
      base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetERC20TokenSymbolForInfo,
                     weak_factory_.GetWeakPtr(), contract_address, chain_id, std::move(callback)));
}

void JsonRpcService_ZelkoImpl::GetERC20TokenSymbol(const std::string& contract_address,
                                                   const std::string& chain_id,
                                                   StringResultCallback callback) {
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  if (!url.is_valid()) {
    std::move(callback).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  // "symbol()" takes no arguments, so the selector is the entire call data and there is no builder
  // result to check.
  RequestInternal(MakeEthCallRequest(contract_address, GetFunctionSelector("symbol()")), true,
                  url, base::BindOnce(&AnswerAbiString, std::move(callback)));
}

// Receives the symbol and asks for the name. The error parameters are left unnamed because they
// are ignored: a failed call has already supplied an empty symbol.
void JsonRpcService_ZelkoImpl::OnGetERC20TokenSymbolForInfo(std::string contract_address,
                                                            std::string chain_id,
                                                            GetEthTokenInfoCallback callback,
                                                            const std::string& symbol,
                                                            ProviderError, const std::string&) {
  // The continuation is built before the network check so that both paths below can use it. The
  // address and chain id are copied into it, not moved, because the request still needs them.
  auto next = base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetERC20TokenNameForInfo,
                             weak_factory_.GetWeakPtr(), contract_address, chain_id, symbol,
                             std::move(callback));
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  if (!url.is_valid()) {
    std::move(next).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeEthCallRequest(contract_address, GetFunctionSelector("name()")), true, url,
                  base::BindOnce(&AnswerAbiString, std::move(next)));
}

void JsonRpcService_ZelkoImpl::OnGetERC20TokenNameForInfo(std::string contract_address,
                                                          std::string chain_id, std::string symbol,
                                                          GetEthTokenInfoCallback callback,
                                                          const std::string& name, ProviderError,
                                                          const std::string&) {
  // As in the name step, an invalid URL runs the continuation with an empty string, so the last
  // step is reached either way.
  auto next =
      base::BindOnce(&JsonRpcService_ZelkoImpl::OnGetERC20TokenInfo, weak_factory_.GetWeakPtr(),
                     contract_address, chain_id, symbol, name, std::move(callback));
  const GURL url = GetNetworkURL(prefs_, chain_id, CoinType::kEth);
  if (!url.is_valid()) {
    std::move(next).Run(std::string(), ProviderError::kInvalidParams, InvalidParams());
    return;
  }
  RequestInternal(MakeEthCallRequest(contract_address, GetFunctionSelector("decimals()")), true,
                  url, base::BindOnce(&AnswerDecimals, std::move(next)));
}

// Last step of the lookup: assembles the token from the collected texts. Success does not mean
// that each call worked; an empty name or symbol can stand for a call that failed.
void JsonRpcService_ZelkoImpl::OnGetERC20TokenInfo(
    const std::string& contract_address, const std::string& chain_id, const std::string& symbol,
    const std::string& name, GetEthTokenInfoCallback callback, const std::string& decimals,
    ProviderError, const std::string&) {
  auto token = mojom::BlockchainToken::New();
  token->contract_address = contract_address;
  token->name = name;
  token->symbol = symbol;
  token->chain_id = chain_id;
  token->coin = CoinType::kEth;
  token->spl_token_program = mojom::SPLTokenProgram::kUnknown;
  token->visible = true;
  // Missing decimals leave the field at its default and the lookup still succeeds. Hex text such
  // as "0x12" gives 18. Valid hex that cannot be converted to an int is the only case in this
  // chain that answers an error and a null token.
  if (!decimals.empty() && IsValidHexString(decimals)) {
    int value = 0;
    if (!base::HexStringToInt(decimals, &value)) {
      std::move(callback).Run(nullptr, ProviderError::kParseError, ParsingError());
      return;
    }
    token->decimals = value;
  }
  // A token the registry has no id for gets an empty string, not an error.
  token->coingecko_id =
      BlockchainRegistry::GetInstance()->GetCoingeckoId(chain_id, contract_address).value_or("");
  std::move(callback).Run(std::move(token), ProviderError::kSuccess, std::string());
}

// An ERC-20 token belongs to no SPL token program.
void JsonRpcService::OnGetERC20TokenInfo(const std::string& contract_address,
                                         const std::string& chain_id, const std::string& symbol,
                                         const std::string& name, GetEthTokenInfoCallback callback,
                                         const std::string& decimals, ProviderError error,
                                         const std::string& message) {
  // The qualified call runs the shared assembly step, and the wrapped callback adjusts the
  // finished token on its way to the caller. The original callback is bound as an argument because
  // BindOnce accepts only lambdas that capture nothing.
  JsonRpcService_ZelkoImpl::OnGetERC20TokenInfo(
      contract_address, chain_id, symbol, name,
      base::BindOnce(
          [](GetEthTokenInfoCallback callback, mojom::BlockchainTokenPtr token, ProviderError error,
             const std::string& message) {
            // The token is null when the decimals could not be converted, so it is tested before
            // the kUnknown set by the assembly step is replaced.
            if (token) token->spl_token_program = mojom::SPLTokenProgram::kUnsupported;
            std::move(callback).Run(std::move(token), error, message);
          },
          std::move(callback)),
      decimals, error, message);
}

}  // namespace talvex_wallet

#include "components/talvex_wallet/browser/solana_response_parser.h"

#include "base/base64.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"

namespace talvex_wallet {

const std::vector<std::string>& AccountInfoNumberPaths() {
  static const std::vector<std::string>* const kPaths =
      new std::vector<std::string>{"/result/value/lamports", "/result/value/rentEpoch"};
  return *kPaths;
}

std::optional<SolanaAccountInfo> ParseSolanaAccountInfo(const base::Value::Dict& account) {
  SolanaAccountInfo info;
  std::optional<uint64_t> lamports = GetUint64FromDictValue(account, "lamports", false);
  std::optional<uint64_t> rent_epoch = GetUint64FromDictValue(account, "rentEpoch", false);
  const std::string* owner = account.FindString("owner");
  std::optional<bool> executable = account.FindBool("executable");
  const base::Value::List* data = account.FindList("data");
  if (!lamports || !rent_epoch || !owner || !executable || !data || data->size() != 2 ||
      !(*data)[0].is_string() || !(*data)[1].is_string() ||
      (*data)[1].GetString() != "base64" || !base::Base64Decode((*data)[0].GetString())) {
    return std::nullopt;
  }
  info.lamports = *lamports;
  info.rent_epoch = *rent_epoch;
  info.owner = *owner;
  info.executable = *executable;
  info.data = (*data)[0].GetString();
  return info;
}

bool ParseSolanaGetAccountInfo(const base::Value& response,
                               std::optional<SolanaAccountInfo>* info) {
  info->reset();
  std::optional<base::Value::Dict> result = ParseResultValue(response);
  if (!result) return false;
  const base::Value* value = result->Find("value");
  if (!value) return false;
  if (value->is_none()) return true;
  if (!value->is_dict()) return false;
  *info = ParseSolanaAccountInfo(value->GetDict());
  return info->has_value();
}

}  // namespace talvex_wallet

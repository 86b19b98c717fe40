/*
 * Turns the coin-independent part of a transaction record into two forms: a dictionary for storage
 * and a TransactionInfo that goes to other processes. A coin's subclass starts from ToValue and
 * BaseTransactionInfo and adds its own members. The free functions at the end do the conversions
 * these need: origins to text and back, and times to milliseconds since the Unix epoch. The rest
 * makes random ids and tells which records may be retried.
 */
#include "components/talvex_wallet/browser/tx_meta.h"

#include <cinttypes>
#include <cstring>

#include "base/json/values_util.h"
#include "base/rand_util.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "url/gurl.h"
#include <algorithm>
#include "components/talvex_wallet/browser/wallet_settings.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

TxMeta::TxMeta() = default;
TxMeta::TxMeta(const mojom::AccountIdPtr& from) : from_(from.Clone()) {}
TxMeta::~TxMeta() = default;

// static
std::string TxMeta::MakeTransactionId() {
  uint8_t bytes[16];
  base::RandBytes(bytes);
  uint64_t a = 0;
  uint64_t b = 0;
  // Each word takes its eight bytes little-endian, so bytes[7] and bytes[15] land on top.
  for (int i = 7; i >= 0; --i) {
    a = (a << 8) | bytes[i];
    b = (b << 8) | bytes[8 + i];
  }
  // The version nibble becomes 4: low 16 bits of 0xabcd turn into 0x4bcd, the third group. The top
  // two bits of b become 10, so the fourth group starts with 8, 9, a or b.
  a = (a & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
  b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
  return base::StringPrintf("%08x-%04x-%04x-%04x-%012" PRIx64,
                            static_cast<unsigned>(a >> 32),
                            static_cast<unsigned>((a >> 16) & 0xffff),
                            static_cast<unsigned>(a & 0xffff),
                            static_cast<unsigned>(b >> 48),
                            static_cast<uint64_t>(b & 0x0000ffffffffffffULL));
}

base::Value::Dict TxMeta::ToValue() const {
  base::Value::Dict value;
  value.Set("id", id_);
  // Status and coin are stored as their enum numbers, so renumbering either enum would change the
  // meaning of records already stored.
  value.Set("status", static_cast<int>(status_));
  value.Set("from_account_id", from_ ? from_->unique_key : std::string());
  value.Set("created_time", base::TimeToValue(created_time_));
  value.Set("submitted_time", base::TimeToValue(submitted_time_));
  value.Set("confirmed_time", base::TimeToValue(confirmed_time_));
  value.Set("tx_hash", tx_hash_);
  if (origin_) {
    value.Set("origin", OriginToStoredText(*origin_));
  }
  value.Set("coin", static_cast<int>(GetCoinType()));
  value.Set("chain_id", chain_id_);
  return value;
}

bool TxMeta::IsRetriable() const {
  return status_ == mojom::TransactionStatus::kError ||
         status_ == mojom::TransactionStatus::kDropped;
}

mojom::TransactionInfoPtr TxMeta::BaseTransactionInfo() const {
  auto info = mojom::TransactionInfo::New();
  info->id = id_;
  if (from_) {
    info->from_address = from_->address;
    info->from_account_id = from_.Clone();
  } else {
    // The account id is filled even without a sender, with a default AccountId instead of null.
    info->from_account_id = mojom::AccountId::New();
  }
  info->tx_hash = tx_hash_;
  info->tx_status = status_;
  info->tx_type = mojom::TransactionType::kOther;
  info->created_time = TxTimeForInfo(created_time_);
  info->submitted_time = TxTimeForInfo(submitted_time_);
  info->confirmed_time = TxTimeForInfo(confirmed_time_);
  if (origin_) info->origin_info = MakeOriginInfo(*origin_);
  info->chain_id = chain_id_;
  info->is_retriable = IsRetriable();
  return info;
}

std::string OriginToStoredText(const url::Origin& origin) {
  return origin.opaque() ? std::string() : origin.Serialize() + "/";
}

url::Origin OriginFromStoredText(const std::string& text) {
  url::Origin origin = url::Origin::Create(GURL(text));
  if (!origin.opaque()) return origin;
  // "scheme://host/" of a scheme the URL parser does not know as a web one.
  const size_t separator = text.find("://");
  if (separator == std::string::npos || separator == 0) return origin;
  const std::string scheme = text.substr(0, separator);
  std::string host = text.substr(separator + 3);
  if (!host.empty() && host.back() == '/') host.pop_back();
  const bool plain = !host.empty() && std::ranges::all_of(host, [](char c) {
    return base::IsAsciiLower(c) || base::IsAsciiDigit(c) || c == '-' || c == '.';
  });
  if (!plain || !std::ranges::all_of(scheme, [](char c) { return base::IsAsciiLower(c); })) {
    return origin;
  }
  return url::Origin::CreateFromNormalizedTuple(scheme, host, 0);
}

base::TimeDelta TxTimeForInfo(base::Time time) {
  // A null base::Time is not the Unix epoch, so without this test the subtraction would give a
  // large negative number.
  if (time.is_null()) return base::TimeDelta();
  return base::Milliseconds((time - base::Time::UnixEpoch()).InMilliseconds());
}

}  // namespace talvex_wallet

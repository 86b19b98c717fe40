// The coin-independent half of a stored wallet transaction: who sends it,
// where it stands, when it moved and which chain it belongs to. Each coin
// derives its own record (eth_tx_meta.h, ...) that adds the transaction
// itself and builds the cross-process TransactionInfo.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_TX_META_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_TX_META_H_

#include <optional>
#include <string>

#include "base/time/time.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/origin.h"

namespace talvex_wallet {

class TxMeta {
 public:
  TxMeta();
  explicit TxMeta(const zelko_wallet::mojom::AccountIdPtr& from);
  TxMeta(const TxMeta&) = delete;
  TxMeta& operator=(const TxMeta&) = delete;
  virtual ~TxMeta();

  // A random version-4 UUID text: 36 lower-case characters.
  static std::string MakeTransactionId();

  // The stored form; a coin adds its own members to it.
  virtual base::Value::Dict ToValue() const;
  virtual zelko_wallet::mojom::TransactionInfoPtr ToTransactionInfo() const = 0;
  virtual zelko_wallet::mojom::CoinType GetCoinType() const = 0;

  // Retried records are built from Error and Dropped ones.
  bool IsRetriable() const;

  const std::string& id() const { return id_; }
  zelko_wallet::mojom::TransactionStatus status() const { return status_; }
  const zelko_wallet::mojom::AccountIdPtr& from() const { return from_; }
  base::Time created_time() const { return created_time_; }
  base::Time submitted_time() const { return submitted_time_; }
  base::Time confirmed_time() const { return confirmed_time_; }
  const std::string& tx_hash() const { return tx_hash_; }
  const std::optional<url::Origin>& origin() const { return origin_; }
  const std::string& chain_id() const { return chain_id_; }

  void set_id(const std::string& id) { id_ = id; }
  void set_status(zelko_wallet::mojom::TransactionStatus status) { status_ = status; }
  void set_from(const zelko_wallet::mojom::AccountIdPtr& from) { from_ = from.Clone(); }
  void set_created_time(base::Time time) { created_time_ = time; }
  void set_submitted_time(base::Time time) { submitted_time_ = time; }
  void set_confirmed_time(base::Time time) { confirmed_time_ = time; }
  void set_tx_hash(const std::string& tx_hash) { tx_hash_ = tx_hash; }
  void set_origin(std::optional<url::Origin> origin) { origin_ = std::move(origin); }
  void set_chain_id(const std::string& chain_id) { chain_id_ = chain_id; }

 protected:
  // The members of TransactionInfo every coin fills the same way; the coin
  // sets the data union, type, parameters, arguments and recipient.
  zelko_wallet::mojom::TransactionInfoPtr BaseTransactionInfo() const;

 private:
  std::string id_;
  zelko_wallet::mojom::TransactionStatus status_ =
      zelko_wallet::mojom::TransactionStatus::kUnapproved;
  zelko_wallet::mojom::AccountIdPtr from_;
  base::Time created_time_;
  base::Time submitted_time_;
  base::Time confirmed_time_;
  std::string tx_hash_;
  std::optional<url::Origin> origin_;
  std::string chain_id_;
};

// The stored text of an origin ("scheme://host[:port]/") and back; the
// browser's own page schemes are not web schemes, so their origins are
// kept by hand.
std::string OriginToStoredText(const url::Origin& origin);
url::Origin OriginFromStoredText(const std::string& text);

// Milliseconds since the Unix epoch as TransactionInfo carries times; zero
// for a null time.
base::TimeDelta TxTimeForInfo(base::Time time);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_TX_META_H_

// SimpleHashClient: the wallet's client of the NFT indexing service behind
// the wallet proxy. It lists the NFTs an account owns (page by page, with
// the service's spam scores), and for NFTs named by chain, contract and
// token id it reads their token records, their balances for one owner,
// their metadata and a compressed Solana NFT's Merkle proof. Every request
// carries the services key (only to the product's own proxy hosts) and has
// a time limit and a body limit; an owner walk stops at a page cap and on
// a cursor it has seen before. Failures are shorter or empty answers.
//
// Lives on the UI sequence; a reply after the client is gone is dropped
// with its callback.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SIMPLE_HASH_CLIENT_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SIMPLE_HASH_CLIENT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

struct SolCompressedNftProofData {
  SolCompressedNftProofData();
  SolCompressedNftProofData(const SolCompressedNftProofData&);
  SolCompressedNftProofData& operator=(const SolCompressedNftProofData&);
  ~SolCompressedNftProofData();
  bool operator==(const SolCompressedNftProofData&) const;

  std::string root;
  std::string data_hash;
  std::string creator_hash;
  std::string owner;
  std::vector<std::string> proof;
  std::string merkle_tree;
  std::string delegate;
  uint32_t leaf_index = 0;
  uint32_t canopy_depth = 0;
};

// The service's chain names for the wallet's chain ids and back (exact).
std::optional<std::string> ChainIdToSimpleHashChain(std::string_view chain_id);
std::optional<std::string> SimpleHashChainToChainId(std::string_view chain);

class SimpleHashClient {
 public:
  using Tokens = std::vector<zelko_wallet::mojom::BlockchainTokenPtr>;
  using FetchOwnedNftsPageCallback =
      base::OnceCallback<void(Tokens tokens, std::optional<std::string> next_cursor)>;
  using FetchAllOwnedNftsCallback = base::OnceCallback<void(Tokens tokens)>;
  using FetchNftsByIdsCallback = base::OnceCallback<void(Tokens tokens)>;
  using FetchNftBalancesCallback = base::OnceCallback<void(std::vector<uint64_t> balances)>;
  using FetchNftMetadataCallback =
      base::OnceCallback<void(std::vector<zelko_wallet::mojom::NftMetadataPtr> metadata)>;
  using FetchCompressedNftProofCallback =
      base::OnceCallback<void(std::optional<SolCompressedNftProofData> proof)>;

  // An owner walk asks at most this many pages.
  static constexpr size_t kMaxOwnedNftPages = 100;
  // Identifiers per asset request, and the most a lookup accepts.
  static constexpr size_t kMaxIdentifiers = 50;

  explicit SimpleHashClient(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  SimpleHashClient(const SimpleHashClient&) = delete;
  SimpleHashClient& operator=(const SimpleHashClient&) = delete;
  virtual ~SimpleHashClient();

  // One page of the NFTs `account` owns on `chain_ids`.
  virtual void FetchOwnedNftsPage(const std::string& account,
                                  const std::vector<std::string>& chain_ids,
                                  zelko_wallet::mojom::CoinType coin,
                                  const std::optional<std::string>& cursor,
                                  bool skip_spam,
                                  bool only_spam,
                                  FetchOwnedNftsPageCallback callback);
  // Every page, spam left out.
  void FetchAllOwnedNfts(const std::string& account,
                         const std::vector<std::string>& chain_ids,
                         zelko_wallet::mojom::CoinType coin,
                         FetchAllOwnedNftsCallback callback);
  void FetchNftsByIds(zelko_wallet::mojom::CoinType coin,
                      std::vector<zelko_wallet::mojom::NftIdentifierPtr> ids,
                      FetchNftsByIdsCallback callback);
  void FetchNftBalances(const std::string& owner,
                        std::vector<zelko_wallet::mojom::NftIdentifierPtr> ids,
                        zelko_wallet::mojom::CoinType coin,
                        FetchNftBalancesCallback callback);
  void FetchNftMetadata(zelko_wallet::mojom::CoinType coin,
                        std::vector<zelko_wallet::mojom::NftIdentifierPtr> ids,
                        FetchNftMetadataCallback callback);
  void FetchCompressedNftProof(const std::string& mint, FetchCompressedNftProofCallback callback);

  // Builders and readers.
  GURL MakeOwnedNftsUrl(const std::vector<std::string>& chain_ids,
                        const std::string& account,
                        const std::optional<std::string>& cursor) const;
  GURL MakeNftAssetsUrl(zelko_wallet::mojom::CoinType coin,
                        const std::vector<zelko_wallet::mojom::NftIdentifierPtr>& ids) const;
  static std::optional<std::pair<std::optional<std::string>, Tokens>>
  ParseNftList(const base::Value& json, zelko_wallet::mojom::CoinType coin, bool skip_spam,
               bool only_spam);
  static std::optional<SolCompressedNftProofData> ParseCompressedNftProof(const base::Value& json);

  void SetBaseUrlForTesting(const GURL& base_url) { base_url_ = base_url; }
  void SetLimitsForTesting(base::TimeDelta timeout, uint64_t max_body_size) {
    timeout_ = timeout;
    max_body_size_ = max_body_size;
  }

 private:
  struct OwnedNftsWalk;
  void OnOwnedNftsPage(zelko_wallet::mojom::CoinType coin,
                       bool skip_spam,
                       bool only_spam,
                       FetchOwnedNftsPageCallback callback,
                       api_request_helper::APIRequestResult result);
  void OnWalkPage(std::unique_ptr<OwnedNftsWalk> walk,
                  Tokens tokens,
                  std::optional<std::string> next_cursor);
  void RequestNftsByIds(zelko_wallet::mojom::CoinType coin,
                        std::vector<zelko_wallet::mojom::NftIdentifierPtr> remainder,
                        Tokens collected,
                        FetchNftsByIdsCallback callback);
  void OnNftsByIds(zelko_wallet::mojom::CoinType coin,
                   std::vector<zelko_wallet::mojom::NftIdentifierPtr> remainder,
                   Tokens collected,
                   FetchNftsByIdsCallback callback,
                   api_request_helper::APIRequestResult result);
  void OnNftBalances(std::string owner,
                     std::vector<zelko_wallet::mojom::NftIdentifierPtr> ids,
                     zelko_wallet::mojom::CoinType coin,
                     FetchNftBalancesCallback callback,
                     api_request_helper::APIRequestResult result);
  void OnNftMetadata(std::vector<zelko_wallet::mojom::NftIdentifierPtr> ids,
                     zelko_wallet::mojom::CoinType coin,
                     FetchNftMetadataCallback callback,
                     api_request_helper::APIRequestResult result);
  void OnCompressedNftProof(FetchCompressedNftProofCallback callback,
                            api_request_helper::APIRequestResult result);

  void Request(const GURL& url,
               bool convert_numbers,
               base::OnceCallback<void(api_request_helper::APIRequestResult)> callback);

  GURL base_url_;
  base::TimeDelta timeout_ = base::Seconds(30);
  uint64_t max_body_size_ = 8u << 20;
  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SimpleHashClient> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SIMPLE_HASH_CLIENT_H_

// The request hook's view of a profile's name resolution: the profile's
// JSON-RPC service (made on first use where the wallet is allowed) asked
// for ENS content hashes and for Unstoppable Domains and SNS URLs. A
// request waits for a name only up to a bound: a lookup that has not
// answered by then is answered as failed, so the navigation goes on to its
// error page instead of hanging, and the late answer is dropped.
//
// Attached to its browser context; UI thread.
#ifndef BROWSER_DECENTRALIZED_DNS_WALLET_NAME_RESOLVER_H_
#define BROWSER_DECENTRALIZED_DNS_WALLET_NAME_RESOLVER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "browser/net/decentralized_dns_network_delegate_helper.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace content {
class BrowserContext;
}

namespace zelko {

class WalletNameResolver : public DecentralizedNameResolver {
 public:
  static constexpr base::TimeDelta kDefaultLookupBound = base::Seconds(20);

  explicit WalletNameResolver(content::BrowserContext* context);
  WalletNameResolver(const WalletNameResolver&) = delete;
  WalletNameResolver& operator=(const WalletNameResolver&) = delete;
  ~WalletNameResolver() override;

  // Tests: the bound of resolvers made from now on (none: the default).
  static void SetLookupBoundForTesting(std::optional<base::TimeDelta> bound);

  // DecentralizedNameResolver:
  bool IsWalletAllowed() override;
  void ResolveUnstoppableDomain(const std::string& host, UrlCallback callback) override;
  void GetEnsContentHash(const std::string& host, ContentHashCallback callback) override;
  void ResolveSnsHost(const std::string& host, UrlCallback callback) override;

 private:
  // One waiting request: exactly one of the callbacks is set.
  struct Pending {
    UrlCallback url_callback;
    ContentHashCallback content_hash_callback;
    base::OneShotTimer deadline;
  };

  uint64_t Wait(UrlCallback url_callback, ContentHashCallback content_hash_callback);
  void OnDeadline(uint64_t id);
  void OnUrl(uint64_t id, const std::optional<GURL>& url, int error, const std::string& message);
  void OnUnstoppableDomainUrl(uint64_t id, const std::optional<GURL>& url,
                              zelko_wallet::mojom::ProviderError error,
                              const std::string& message);
  void OnSnsUrl(uint64_t id, const std::optional<GURL>& url,
                zelko_wallet::mojom::SolanaProviderError error, const std::string& message);
  void OnContentHash(uint64_t id, const std::vector<uint8_t>& content_hash, bool needs_consent,
                     zelko_wallet::mojom::ProviderError error, const std::string& message);

  SEQUENCE_CHECKER(sequence_checker_);
  raw_ptr<content::BrowserContext> context_;
  const base::TimeDelta lookup_bound_;
  uint64_t next_id_ = 1;
  std::map<uint64_t, std::unique_ptr<Pending>> pending_;
  base::WeakPtrFactory<WalletNameResolver> weak_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_DECENTRALIZED_DNS_WALLET_NAME_RESOLVER_H_

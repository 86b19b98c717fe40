/*
 * Passes name lookups to the wallet's JSON-RPC service and makes sure that each one is answered
 * within a bound. A lookup stores its callback in pending_ under a new id, starts a timer and
 * calls the service with that id bound into the reply. Whichever comes first, the reply or
 * OnDeadline, takes the entry out and runs the callback; the other finds no entry and does
 * nothing. Replies and timers hold weak pointers, so after the resolver is destroyed neither runs.
 */
#include "browser/decentralized_dns/wallet_name_resolver.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"

namespace zelko {
namespace {

// The internal error of the wallet's providers: the lookup did not answer.
constexpr int kLookupTimedOut = -32603;

// Holds its value for the rest of the process, so a test that sets it has to set it back to
// nullopt.
std::optional<base::TimeDelta>& LookupBoundForTesting() {
  static std::optional<base::TimeDelta> bound;
  return bound;
}

}  // namespace

// static
void WalletNameResolver::SetLookupBoundForTesting(std::optional<base::TimeDelta> bound) {
  LookupBoundForTesting() = bound;
}

// The bound is copied here: changing the test value later does not affect a resolver that already
// exists.
WalletNameResolver::WalletNameResolver(content::BrowserContext* context)
    : context_(context), lookup_bound_(LookupBoundForTesting().value_or(kDefaultLookupBound)) {}

WalletNameResolver::~WalletNameResolver() = default;

// A context without a JSON-RPC service counts as one where the wallet is not allowed.
bool WalletNameResolver::IsWalletAllowed() {
  return GetJsonRpcServiceForContext(context_) != nullptr;
}

// Exactly one of the two callbacks must be set, since OnDeadline uses the empty one to tell the
// kind of lookup. Call it before the service, so that even an immediate reply finds its entry.
uint64_t WalletNameResolver::Wait(UrlCallback url_callback,
                                  ContentHashCallback content_hash_callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const uint64_t id = next_id_++;
  auto pending = std::make_unique<Pending>();
  pending->url_callback = std::move(url_callback);
  pending->content_hash_callback = std::move(content_hash_callback);
  pending->deadline.Start(FROM_HERE, lookup_bound_,
                          base::BindOnce(&WalletNameResolver::OnDeadline,
                                         weak_factory_.GetWeakPtr(), id));
  pending_[id] = std::move(pending);
  return id;
}

void WalletNameResolver::OnDeadline(uint64_t id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // Taken out of the map before the callback runs, so a callback that starts another lookup does
  // not disturb this entry.
  std::unique_ptr<Pending> pending = std::move(it->second);
  pending_.erase(it);
  if (pending->url_callback) {
    std::move(pending->url_callback).Run(std::nullopt, kLookupTimedOut, std::string());
  } else {
    std::move(pending->content_hash_callback).Run({}, false, kLookupTimedOut, std::string());
  }
}

// Common end of both URL lookups. Erasing the entry destroys its timer too, so the deadline cannot
// fire after an answer.
void WalletNameResolver::OnUrl(uint64_t id, const std::optional<GURL>& url, int error,
                               const std::string& message) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;  // answered by the deadline already
  UrlCallback callback = std::move(it->second->url_callback);
  pending_.erase(it);
  std::move(callback).Run(url, error, message);
}

void WalletNameResolver::OnUnstoppableDomainUrl(uint64_t id, const std::optional<GURL>& url,
                                                zelko_wallet::mojom::ProviderError error,
                                                const std::string& message) {
  OnUrl(id, url, static_cast<int>(error), message);
}

// The two services report different error enums; both reach the caller as their plain integer
// value.
void WalletNameResolver::OnSnsUrl(uint64_t id, const std::optional<GURL>& url,
                                  zelko_wallet::mojom::SolanaProviderError error,
                                  const std::string& message) {
  OnUrl(id, url, static_cast<int>(error), message);
}

void WalletNameResolver::OnContentHash(uint64_t id, const std::vector<uint8_t>& content_hash,
                                       bool needs_consent,
                                       zelko_wallet::mojom::ProviderError error,
                                       const std::string& message) {
  // As in OnUrl, a reply that comes after the deadline is dropped, and with it a request for
  // consent.
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  ContentHashCallback callback = std::move(it->second->content_hash_callback);
  pending_.erase(it);
  std::move(callback).Run(content_hash, needs_consent, static_cast<int>(error), message);
}

void WalletNameResolver::ResolveUnstoppableDomain(const std::string& host, UrlCallback callback) {
  talvex_wallet::JsonRpcService* service = GetJsonRpcServiceForContext(context_);
  // Without a service the callback runs before this method returns, with the same error as a
  // timeout, so callers must be ready for a synchronous answer.
  if (!service) {
    std::move(callback).Run(std::nullopt, kLookupTimedOut, std::string());
    return;
  }
  const uint64_t id = Wait(std::move(callback), ContentHashCallback());
  service->UnstoppableDomainsResolveDns(
      host, base::BindOnce(&WalletNameResolver::OnUnstoppableDomainUrl,
                           weak_factory_.GetWeakPtr(), id));
}

void WalletNameResolver::ResolveSnsHost(const std::string& host, UrlCallback callback) {
  talvex_wallet::JsonRpcService* service = GetJsonRpcServiceForContext(context_);
  if (!service) {
    std::move(callback).Run(std::nullopt, kLookupTimedOut, std::string());
    return;
  }
  const uint64_t id = Wait(std::move(callback), ContentHashCallback());
  service->SnsResolveHost(
      host, base::BindOnce(&WalletNameResolver::OnSnsUrl, weak_factory_.GetWeakPtr(), id));
}

void WalletNameResolver::GetEnsContentHash(const std::string& host, ContentHashCallback callback) {
  talvex_wallet::JsonRpcService* service = GetJsonRpcServiceForContext(context_);
  if (!service) {
    std::move(callback).Run({}, false, kLookupTimedOut, std::string());
    return;
  }
  // The empty URL callback marks this as a content hash lookup, so a timeout reports an empty hash
  // and no need for consent.
  const uint64_t id = Wait(UrlCallback(), std::move(callback));
  service->EnsGetContentHash(
      host, base::BindOnce(&WalletNameResolver::OnContentHash, weak_factory_.GetWeakPtr(), id));
}

}  // namespace zelko

/*
 * Checks a request's host against three naming systems and, on a match whose preference is
 * enabled, starts an asynchronous lookup and returns ERR_IO_PENDING. The answer comes back through
 * a small adapter to one of two handlers, which may write a new URL or an error into the shared
 * request record. Every path through the handlers then runs the continuation, since a pending
 * request would otherwise never go on. Requests that don't qualify return net::OK at once.
 */
#include "browser/net/decentralized_dns_network_delegate_helper.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "browser/net/ipfs_request_support.h"
#include "components/decentralized_dns/core/utils.h"
#include "net/base/net_errors.h"

namespace zelko {
namespace {

// Drops the message, which the handler has no use for. The bound shared pointer keeps the request
// record alive until the answer arrives.
void OnNameUrl(const HookContinuation& next, std::shared_ptr<ZelkoRequestInfo> ctx,
               const std::optional<GURL>& url, int error, const std::string& /*message*/) {
  OnDecentralizedNameResolved(next, std::move(ctx), url, error);
}

void OnContentHash(const HookContinuation& next, std::shared_ptr<ZelkoRequestInfo> ctx,
                   const std::vector<uint8_t>& content_hash, bool offchain_consent_required,
                   int error, const std::string& /*message*/) {
  OnEnsContentHash(next, std::move(ctx), content_hash, offchain_consent_required, error);
}

}  // namespace

int OnBeforeURLRequest_DecentralizedDnsPreRedirectWork(const HookContinuation& next,
                                                       std::shared_ptr<ZelkoRequestInfo> ctx) {
  const RequestContextSources& sources = *ctx->sources;
  DecentralizedNameResolver* resolver = sources.name_resolver;
  // The null check on the resolver has to come before the call on it.
  if (!ctx->browser_context || sources.off_the_record || !sources.local_state || !resolver ||
      !resolver->IsWalletAllowed()) {
    return net::OK;
  }
  // A view into the record's URL, so each lookup below is given its own string copy.
  const std::string_view host = ctx->request_url.host_piece();
  if (decentralized_dns::IsUnstoppableDomainsTld(host) &&
      decentralized_dns::GetUnstoppableDomainsResolveMethodPref(sources.local_state) ==
          kResolveMethodEnabled) {
    resolver->ResolveUnstoppableDomain(std::string(host), base::BindOnce(&OnNameUrl, next, ctx));
    return net::ERR_IO_PENDING;
  }
  if (decentralized_dns::IsEnsTld(host) &&
      decentralized_dns::GetEnsResolveMethodPref(sources.local_state) == kResolveMethodEnabled) {
    resolver->GetEnsContentHash(std::string(host), base::BindOnce(&OnContentHash, next, ctx));
    return net::ERR_IO_PENDING;
  }
  if (decentralized_dns::IsSnsTld(host) &&
      decentralized_dns::GetSnsResolveMethodPref(sources.local_state) == kResolveMethodEnabled) {
    resolver->ResolveSnsHost(std::string(host), base::BindOnce(&OnNameUrl, next, ctx));
    return net::ERR_IO_PENDING;
  }
  return net::OK;
}

void OnDecentralizedNameResolved(const HookContinuation& next,
                                 std::shared_ptr<ZelkoRequestInfo> ctx,
                                 const std::optional<GURL>& url, int error) {
  // A name's URL record is whatever its owner wrote on chain: only web and
  // content addresses are followed, never script, file or internal pages.
  if (error == 0 && url && url->is_valid() &&
      (url->SchemeIsHTTPOrHTTPS() || url->SchemeIs("ipfs") || url->SchemeIs("ipns"))) {
    ctx->new_url_spec = url->spec();
  }
  // Also runs after a failed lookup or a refused scheme; new_url_spec is then left untouched.
  next.Run();
}

void OnEnsContentHash(const HookContinuation& next, std::shared_ptr<ZelkoRequestInfo> ctx,
                      const std::vector<uint8_t>& content_hash, bool offchain_consent_required,
                      int error) {
  if (error != 0) {
    next.Run();
    return;
  }
  if (offchain_consent_required) {
    // Hands the consent case to the chain as an error instead of a redirect; the content hash is
    // not looked at.
    ctx->pending_error = decentralized_dns::ERR_ENS_OFFCHAIN_LOOKUP_NOT_SELECTED;
    next.Run();
    return;
  }
  // The request may be gone by now, and the profile's sources with it: the
  // conversion needs nothing of the profile.
  const GURL url = IpfsRequestSupport::Default().ContentHashToIpfsUrl(content_hash);
  if (url.is_valid()) {
    ctx->new_url_spec = url.spec();
  }
  next.Run();
}

}  // namespace zelko

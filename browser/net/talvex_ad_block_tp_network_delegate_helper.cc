/*
 * Takes a request record from the UI thread to the ad-block service's sequence and back, at most
 * twice. The entry hook drops requests that need no check and posts the first one; its reply
 * reports a block, starts a canonical-name lookup or runs the continuation. A usable alias sends
 * the same record through the check again, with further lookups switched off. The record is shared
 * without a lock: the check writes it, and the UI thread reads the result in the reply, which runs
 * afterwards. Once net::ERR_IO_PENDING is returned, an early exit must run `next`, or the request
 * stays stalled.
 */
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/timer/timer.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "net/base/net_errors.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/origin.h"

namespace zelko {

// With this off, the hook still runs the first check but starts no canonical-name lookup.
BASE_FEATURE(kZelkoAdblockCnameUncloaking, "ZelkoAdblockCnameUncloaking",
             base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

namespace rcd = net::registry_controlled_domains;

// Compares registrable domains, so cdn.site.test and site.test match; the scheme and port only
// complete the origin tuple. Hosts under a shared private registry suffix count as separate sites.
bool SameSiteAsHttpsHost(const GURL& url, const std::string& host, uint16_t port) {
  url::Origin origin = url::Origin::CreateFromNormalizedTuple("https", host, port);
  return rcd::SameDomainOrHost(url, origin, rcd::INCLUDE_PRIVATE_REGISTRIES);
}

// Waits for one canonical-name answer, at most kCnameResolutionTimeout.
// Owns itself; gone after its callback has run.
class CnameResolveClient {
 public:
  using Callback = base::OnceCallback<void(std::optional<std::string>)>;

  static void Start(CnameResolver* resolver, const GURL& url,
                    const net::NetworkAnonymizationKey& key, Callback callback) {
    auto* client = new CnameResolveClient(std::move(callback));
    // A missing resolver counts as a failed lookup, and the callback then runs before Start
    // returns.
    if (!resolver) {
      client->Complete(std::nullopt);
      return;
    }
    // The timer must start before the resolver is called: the resolver may answer inside that
    // call, which deletes the client. For the same reason nothing may touch `client` after it.
    client->timer_.Start(FROM_HERE, kCnameResolutionTimeout,
                         base::BindOnce(&CnameResolveClient::Complete,
                                        client->weak_factory_.GetWeakPtr(), std::nullopt));
    resolver->ResolveCanonicalName(
        url, key, base::BindOnce(&CnameResolveClient::Complete, client->weak_factory_.GetWeakPtr()));
  }

 private:
  explicit CnameResolveClient(Callback callback)
      : callback_(std::move(callback)), start_time_(base::TimeTicks::Now()) {}
  ~CnameResolveClient() = default;

  // Reached by the answer, the time-out or the missing resolver, whichever comes first.
  // Invalidating the weak pointers turns the other route into a no-op.
  void Complete(std::optional<std::string> canonical_name) {
    base::UmaHistogramTimes("Zelko.ShieldsCNAMEBlocking.TotalResolutionTime",
                            base::TimeTicks::Now() - start_time_);
    timer_.Stop();
    weak_factory_.InvalidateWeakPtrs();
    // Moved to the stack because the deletion destroys the member; running it last means no member
    // is touched afterwards.
    Callback callback = std::move(callback_);
    delete this;
    std::move(callback).Run(std::move(canonical_name));
  }

  Callback callback_;
  const base::TimeTicks start_time_;
  base::OneShotTimer timer_;
  // Declared last so that weak pointers are invalidated before the other members are destroyed.
  base::WeakPtrFactory<CnameResolveClient> weak_factory_{this};
};

// The steps below carry the delegate (weakly) instead of reading the
// record's sources after a reply; once it is gone the request just goes on.
void OnAdBlockCheckDone(base::WeakPtr<AdBlockHookDelegate> delegate, bool should_uncloak,
                        talvex_shields::BlockingMode mode, const HookContinuation& next,
                        std::shared_ptr<ZelkoRequestInfo> ctx, MatchFlags flags);

void UseCnameResult(base::WeakPtr<AdBlockHookDelegate> delegate,
                    talvex_shields::BlockingMode mode, const HookContinuation& next,
                    std::shared_ptr<ZelkoRequestInfo> ctx, MatchFlags flags,
                    std::optional<std::string> canonical_name) {
  // A second check is pointless after a failed lookup, without an alias, or when the alias is the
  // host already checked.
  if (!delegate || !canonical_name || canonical_name->empty() ||
      *canonical_name == ctx->request_url.host()) {
    next.Run();
    return;
  }
  GURL::Replacements replacements;
  replacements.SetHostStr(*canonical_name);
  GURL canonical_url = ctx->request_url.ReplaceComponents(replacements);
  if (!canonical_url.is_valid()) {
    next.Run();
    return;
  }
  // Asked for again, so that no raw service pointer is held through a lookup that may take
  // seconds.
  talvex_shields::AdBlockService* service = delegate->GetAdBlockService();
  if (!service) {
    next.Run();
    return;
  }
  // `flags` brings the first outcome along, so an exception found for the original host still
  // counts for the alias. The `false` in the reply keeps OnAdBlockCheckDone from looking up a
  // second time.
  service->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&CheckRequestOnAdBlockSequence, service->request_checker(), ctx, flags,
                     std::optional<GURL>(canonical_url), mode),
      base::BindOnce(&OnAdBlockCheckDone, delegate, false, mode, next, ctx));
}

void OnAdBlockCheckDone(base::WeakPtr<AdBlockHookDelegate> delegate, bool should_uncloak,
                        talvex_shields::BlockingMode mode, const HookContinuation& next,
                        std::shared_ptr<ZelkoRequestInfo> ctx, MatchFlags flags) {
  if (!delegate) {
    next.Run();
    return;
  }
  // The report names the URL the page asked for, even when it was the alias that matched.
  if (ctx->blocked_by == BlockedBy::kAdBlocked) {
    delegate->ReportBlockedResource(ctx->request_url, ctx->frame_tree_node_id);
    next.Run();
    return;
  }
  if (should_uncloak) {
    CnameResolveClient::Start(
        delegate->GetCnameResolver(*ctx), ctx->request_url, ctx->network_anonymization_key,
        base::BindOnce(&UseCnameResult, delegate, mode, next, ctx, flags));
    return;
  }
  next.Run();
}

// Initiators under the delegate's aggressive domain are always checked
// aggressively.
talvex_shields::BlockingMode BlockingModeOf(AdBlockHookDelegate* delegate,
                                            const ZelkoRequestInfo& ctx) {
  if (ctx.aggressive_blocking) {
    return talvex_shields::BlockingMode::kAggressive;
  }
  const std::string domain = delegate->AggressiveInitiatorDomain();
  return !domain.empty() && SameSiteAsHttpsHost(ctx.initiator_url, domain, 443)
             ? talvex_shields::BlockingMode::kAggressive
             : talvex_shields::BlockingMode::kStandard;
}

// What the flags of earlier checks tell the next one.
talvex_shields::PreviousMatch PreviousMatchOf(const MatchFlags& flags) {
  // The exception is tested first, so flags holding both a rule and an exception are passed on as
  // kException.
  if (flags.did_match_exception) {
    return talvex_shields::PreviousMatch::kException;
  }
  return flags.did_match_rule ? talvex_shields::PreviousMatch::kRule
                              : talvex_shields::PreviousMatch::kNone;
}

void OnBeforeURLRequestAdBlockTP(AdBlockHookDelegate* delegate,
                                 talvex_shields::AdBlockService* service,
                                 const HookContinuation& next,
                                 std::shared_ptr<ZelkoRequestInfo> ctx) {
  bool should_uncloak = base::FeatureList::IsEnabled(kZelkoAdblockCnameUncloaking) &&
                        delegate->MayUncloak(*ctx);
  // In standard mode a request to the initiator's own site gets no lookup, unless default
  // first-party blocking is on.
  if (should_uncloak &&
      !base::FeatureList::IsEnabled(talvex_shields::kZelkoAdblockDefault1pBlocking) &&
      !ctx->aggressive_blocking &&
      SameSiteAsHttpsHost(ctx->request_url, ctx->initiator_url.host(), 443)) {
    should_uncloak = false;
  }
  // Worked out before posting because the delegate belongs to the UI thread. The reply carries the
  // same value, so the alias is checked in the same mode.
  const talvex_shields::BlockingMode mode = BlockingModeOf(delegate, *ctx);
  service->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&CheckRequestOnAdBlockSequence, service->request_checker(), ctx,
                     MatchFlags(), std::optional<GURL>(), mode),
      base::BindOnce(&OnAdBlockCheckDone, delegate->AsWeakPtr(), should_uncloak, mode, next,
                     ctx));
}

}  // namespace

bool ProxyConfigAllowsCnameLookup(net::ProxyConfigService::ConfigAvailability availability,
                                  const net::ProxyConfig& config) {
  if (availability != net::ProxyConfigService::CONFIG_VALID) {
    return true;
  }
  const net::ProxyConfig::ProxyRules& rules = config.proxy_rules();
  switch (rules.type) {
    case net::ProxyConfig::ProxyRules::Type::EMPTY:
      return true;
    case net::ProxyConfig::ProxyRules::Type::PROXY_LIST:
      return false;
    case net::ProxyConfig::ProxyRules::Type::PROXY_LIST_PER_SCHEME:
      // A fallback list serves https when https has no list of its own, so both must be empty.
      // "http=h:1" allows the lookup; "http=h:1;socks=k:1" does not, because the socks entry
      // becomes the fallback.
      return rules.proxies_for_https.IsEmpty() && rules.fallback_proxies.IsEmpty();
  }
  return true;
}

// On the net::OK paths `next` is never run; the caller goes on by itself.
int OnBeforeURLRequest_AdBlockPreCheck(const HookContinuation& next,
                                       std::shared_ptr<ZelkoRequestInfo> ctx) {
  if (ctx->request_url.is_empty() || ctx->initiator_url.is_empty() ||
      ctx->initiator_url.host().empty() || !ctx->shields_up || ctx->allow_ads ||
      ctx->resource_type == -1) {
    return net::OK;
  }
  const GURL& url = ctx->request_url;
  const bool is_websocket = url.SchemeIs("ws") || url.SchemeIs("wss");
  if (!url.SchemeIs("http") && !url.SchemeIs("https") && !is_websocket) {
    return net::OK;
  }
  if (ctx->initiator_url.SchemeIs("redoze-extension") &&
      !base::FeatureList::IsEnabled(zelko_shields::features::kZelkoExtensionNetworkBlocking)) {
    return net::OK;
  }
  if (ctx->resource_type == 0 && !is_websocket) {
    return net::OK;
  }
  AdBlockHookDelegate* delegate = ctx->sources->ad_block;
  talvex_shields::AdBlockService* service = delegate ? delegate->GetAdBlockService() : nullptr;
  if (!service) {
    return net::OK;
  }
  OnBeforeURLRequestAdBlockTP(delegate, service, next, std::move(ctx));
  return net::ERR_IO_PENDING;
}

MatchFlags CheckRequestOnAdBlockSequence(talvex_shields::AdBlockService::RequestChecker checker,
                                         std::shared_ptr<ZelkoRequestInfo> ctx,
                                         MatchFlags previous,
                                         std::optional<GURL> canonical_url,
                                         talvex_shields::BlockingMode mode) {
  // The record is left untouched, and earlier flags survive.
  if (!ctx->initiator_url.is_valid()) {
    return previous;
  }
  const GURL& url = canonical_url ? *canonical_url : ctx->request_url;
  const std::string tab_host = ctx->initiator_url.host();

  const base::TimeTicks start = base::TimeTicks::Now();
  adblock::AdBlockMatchResult result = checker.ShouldStartRequest(
      {.url = url,
       .resource_type = static_cast<content::ResourceType>(ctx->resource_type),
       .tab_host = tab_host,
       .mode = mode,
       .previous = PreviousMatchOf(previous)});

  if (result.rewritten_url.has_value && ctx->aggressive_blocking &&
      adblock::rewrite_applies_to_method(ctx->method) &&
      GURL(result.rewritten_url.value).is_valid()) {
    ctx->new_url_spec = result.rewritten_url.value;
  }
  // Filled independently of blocking: a redirect-only rule supplies stub data while `blocked_by`
  // stays as it was.
  ctx->mock_data_url = result.redirect.has_value ? result.redirect.value : std::string();

  MatchFlags flags;
  flags.did_match_rule = previous.did_match_rule || result.matched;
  flags.did_match_exception = previous.did_match_exception || result.has_exception;
  flags.did_match_important = previous.did_match_important || result.important;
  // Important beats an exception, and an exception beats a plain rule. Rule plus exception passes;
  // adding important blocks. Since flags only accumulate, an exception from the first check also
  // shields the alias from a plain rule.
  if (flags.did_match_important || (flags.did_match_rule && !flags.did_match_exception)) {
    ctx->blocked_by = BlockedBy::kAdBlocked;
  }
  base::UmaHistogramTimes("Zelko.Adblock.ShouldBlockRequest", base::TimeTicks::Now() - start);
  return flags;
}

}  // namespace zelko

#include "browser/net/zelko_request_info.h"

#include <array>
#include <optional>
#include <utility>

#include "browser/net/ipfs_request_support.h"
#include "browser/net/zelko_request_prefs.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/origin.h"

namespace zelko {
namespace {

// The URL form of an origin: "scheme://host[:port]/", empty when opaque.
// Every stage of every request asks for the initiator's and the tab's, and
// a frame's requests share them: the last few answers are kept, so that the
// URL is not parsed again each time. UI thread only, like the records.
const GURL& OriginUrl(const url::Origin& origin) {
  if (origin.opaque()) {
    return GURL::EmptyGURL();
  }
  struct Entry {
    url::Origin origin;
    GURL url;
  };
  constexpr size_t kEntries = 8;
  thread_local std::array<std::optional<Entry>, kEntries> cache;
  thread_local size_t next_slot = 0;
  for (const std::optional<Entry>& entry : cache) {
    if (entry && entry->origin == origin) {
      return entry->url;
    }
  }
  std::optional<Entry>& slot = cache[next_slot];
  next_slot = (next_slot + 1) % kEntries;
  slot = Entry{origin, origin.GetURL()};
  return slot->url;
}

}  // namespace

// static
const RequestContextSources& ZelkoRequestInfo::EmptySources() {
  static const RequestContextSources* const kEmpty = new RequestContextSources();
  return *kEmpty;
}

ZelkoRequestInfo::ZelkoRequestInfo() = default;
ZelkoRequestInfo::~ZelkoRequestInfo() = default;

// static
std::shared_ptr<ZelkoRequestInfo> ZelkoRequestInfo::FromRequest(
    const network::ResourceRequest& request, int frame_tree_node_id,
    uint64_t request_identifier, content::BrowserContext* browser_context,
    std::shared_ptr<ZelkoRequestInfo> previous,
    const RequestContextSources& sources) {
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->method = request.method;
  ctx->request_url = request.url;
  ctx->referrer = request.referrer;
  if (request.request_initiator) {
    ctx->initiator_url = OriginUrl(*request.request_initiator);
  }
  ctx->resource_type = request.resource_type;

  // The browser's own loaders say which top-level page a request is for.
  if (request.trusted_params) {
    const net::IsolationInfo& isolation = request.trusted_params->isolation_info;
    if (isolation.top_frame_origin() && !isolation.top_frame_origin()->opaque()) {
      ctx->tab_origin = OriginUrl(*isolation.top_frame_origin());
    }
    ctx->network_anonymization_key = isolation.network_anonymization_key();
  }
  // Without isolation information the tab is found from the frame.
  if (ctx->tab_origin.is_empty() && sources.tab_url_for_frame) {
    GURL tab_url = sources.tab_url_for_frame.Run(frame_tree_node_id);
    if (tab_url.is_valid()) {
      ctx->tab_origin = OriginUrl(url::Origin::Create(tab_url));
    }
  }

  if (previous) {
    ctx->internal_redirect = previous->internal_redirect;
    ctx->redirect_source = previous->redirect_source;
  }

  ctx->ipfs_gateway_url = sources.ipfs_gateway_url;
  if (!ctx->ipfs_gateway_url.is_valid() && sources.ipfs && sources.prefs) {
    // The profile's resolve method picks the gateway at request time.
    ctx->ipfs_gateway_url = sources.ipfs->GetGatewayURL(sources.prefs);
  }

  // A page served by the local IPFS node stands for the tab it is in.
  if (ctx->tab_origin.is_empty() && sources.prefs &&
      ReadIntegerPref(sources.prefs, kIpfsResolveMethodPref, 0) ==
          static_cast<int>(IpfsResolveMethod::kLocal) &&
      (sources.ipfs ? *sources.ipfs : IpfsRequestSupport::Default())
          .IsLocalGatewayURL(ctx->initiator_url)) {
    ctx->tab_origin = OriginUrl(url::Origin::Create(ctx->initiator_url));
  }

  if (const ShieldsSiteSettingsReader* settings = sources.shields_settings) {
    ctx->shields_up = settings->GetShieldsEnabled(ctx->tab_origin);
    ctx->allow_ads = settings->AreAdsAllowed(ctx->tab_origin);
    ctx->aggressive_blocking = settings->IsCosmeticFilteringBlocking(ctx->tab_origin);
    ctx->allow_referrers = settings->AreReferrersAllowed(
        ctx->redirect_source.is_empty() ? ctx->tab_origin : ctx->redirect_source);
  }

  ctx->frame_tree_node_id = frame_tree_node_id;
  ctx->request_identifier = request_identifier;
  ctx->browser_context = browser_context;
  ctx->sources = &sources;
  return ctx;
}

}  // namespace zelko

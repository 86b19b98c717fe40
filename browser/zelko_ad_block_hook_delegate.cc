/*
 * Answers the ad-block request hook from live browser state, looked up at the time of the call
 * instead of being kept. MayUncloak settles whether a host's canonical name may be looked up, and
 * GetCnameResolver hands out the object that looks it up, one for a browser context. What the hook
 * blocked goes on to the tab's shields observer. The delegate's methods must run on one sequence,
 * which debug builds check.
 */
#include "browser/zelko_ad_block_hook_delegate.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "browser/keyed_services/ad_block_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/zelko_browser_process.h"
#include "browser/shields/shields_tab_observer.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/net/stub_resolver_config_reader.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// Canonical names from a storage partition's host resolver: the first DNS
// alias of a successful resolution, the empty text when there is none, and
// nothing on failure. Attached to the browser context, whose default
// partition it asks.
class StoragePartitionCnameResolver : public base::SupportsUserData::Data,
                                      public zelko::CnameResolver {
 public:
  static StoragePartitionCnameResolver* GetOrCreate(content::BrowserContext* context) {
    // The address of this static is the user-data key, not its value; being unique in the process,
    // it cannot clash with another class's key.
    static const char kKey = 0;
    auto* resolver = static_cast<StoragePartitionCnameResolver*>(context->GetUserData(&kKey));
    if (!resolver) {
      auto made = std::make_unique<StoragePartitionCnameResolver>(context);
      // The plain pointer is taken before the move, which leaves `made` empty. From then on the
      // context owns the resolver, so `context_` can be a bare pointer back.
      resolver = made.get();
      context->SetUserData(&kKey, std::move(made));
    }
    return resolver;
  }

  explicit StoragePartitionCnameResolver(content::BrowserContext* context) : context_(context) {}

  void ResolveCanonicalName(
      const GURL& url, const net::NetworkAnonymizationKey& key,
      base::OnceCallback<void(std::optional<std::string>)> callback) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    network::ResolveHostParameters parameters;
    parameters.dns_query_type = network::DnsQueryType::kA;
    parameters.include_canonical_name = true;
    // With secure DNS required, the name must not leak to the system's
    // resolver either.
    StubResolverConfigReader* config =
        g_browser_process ? g_browser_process->stub_resolver_config_reader() : nullptr;
    // In other modes, or without a browser process, the parameters keep their default source.
    if (config && config->GetSecureDnsConfiguration(false).mode == SecureDnsMode::kSecure) {
      parameters.source = network::ResolveHostSource::kDns;
    }
    // The reply carries the caller's callback and nothing of this object, so it does not depend on
    // the resolver still being there. HostNoBrackets turns an IPv6 host such as "[::1]" into
    // "::1".
    context_->GetDefaultStoragePartition()->ResolveHost(
        url.HostNoBrackets(), key, parameters,
        base::BindOnce(
            [](base::OnceCallback<void(std::optional<std::string>)> callback,
               network::HostResolution resolution) {
              if (resolution.net_error != net::OK) {
                std::move(callback).Run(std::nullopt);
                return;
              }
              // The empty check must come first, as front() on an empty list is undefined. Aliases
              // "a.example", "b.example" give "a.example".
              std::move(callback).Run(resolution.dns_aliases.empty()
                                          ? std::string()
                                          : resolution.dns_aliases.front());
            },
            std::move(callback)));
  }

 private:
  content::BrowserContext* const context_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace

ZelkoAdBlockHookDelegate::ZelkoAdBlockHookDelegate() = default;
ZelkoAdBlockHookDelegate::~ZelkoAdBlockHookDelegate() = default;

talvex_shields::AdBlockService* ZelkoAdBlockHookDelegate::GetAdBlockService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
}

zelko::CnameResolver* ZelkoAdBlockHookDelegate::GetCnameResolver(
    const zelko::ZelkoRequestInfo& ctx) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::WebContents* web_contents =
      content::WebContents::FromFrameTreeNodeId(ctx.frame_tree_node_id);
  if (!web_contents || !web_contents->GetBrowserContext()) {
    return nullptr;
  }
  return StoragePartitionCnameResolver::GetOrCreate(web_contents->GetBrowserContext());
}

bool ZelkoAdBlockHookDelegate::MayUncloak(const zelko::ZelkoRequestInfo& ctx) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a context neither Tor nor proxy state can be known, so the answer is no.
  if (!ctx.browser_context) {
    return false;
  }
  Profile* profile = Profile::FromBrowserContext(ctx.browser_context);
  if (!profile || zelko::IsTorProfile(profile)) {
    return false;
  }
  talvex_shields::AdBlockPrefService* prefs =
      zelko::AdBlockPrefServiceFactory::GetForBrowserContext(profile);
  // No preference service means no proxy settings to consult here; the Tor check above has already
  // passed.
  if (!prefs) {
    return true;
  }
  net::ProxyConfigWithAnnotation config;
  net::ProxyConfigService::ConfigAvailability availability = prefs->LatestProxyConfig(&config);
  // Availability goes along with the config, so that a config left at its default can be told from
  // a real setting.
  return zelko::ProxyConfigAllowsCnameLookup(availability, config.value());
}

void ZelkoAdBlockHookDelegate::ReportBlockedResource(const GURL& url, int frame_tree_node_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ShieldsTabObserver::ReportBlockedResource(url, frame_tree_node_id, "shieldsAds");
}

/*
 * Reduces a URL to the site by which two documents are compared, after the embedder has had its
 * chance to map it. CreateForURL() goes through the same reduction.
 */
#include "content/public/browser/site_instance.h"

#include <string>

#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace content {

// static
GURL SiteInstance::GetSiteForURL(BrowserContext* context, const GURL& url) {
  ContentClient* content_client = GetContentClient();
  ContentBrowserClient* client = content_client ? content_client->browser() : nullptr;
  const GURL effective = client ? client->GetEffectiveURL(context, url) : url;
  if (!effective.is_valid() || effective.host().empty()) {
    return GURL();
  }
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      effective, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  // Hosts without a registrable domain, such as localhost or an IP literal, stand for themselves.
  // The port and path are dropped either way, so two ports of one host are one site.
  if (domain.empty()) {
    domain = effective.host();
  }
  return GURL(effective.scheme() + "://" + domain + "/");
}

// static
SiteInstance SiteInstance::CreateForURL(BrowserContext* context, const GURL& url) {
  return SiteInstance(context, GetSiteForURL(context, url));
}

}  // namespace content

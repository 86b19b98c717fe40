// A site's own icon, as tabs and the sidebar ask for it: the site's
// "/favicon.ico" fetched with nothing of the user's (no cookies, no user
// name, query or fragment), bounded in size (FaviconService::kMaxIconBytes)
// and time (10 s), and decoded from a PNG or a Windows icon file.
//
// UI thread, as the image fetcher.
#ifndef REDOZE_BROWSER_FAVICON_SITE_FAVICON_H_
#define REDOZE_BROWSER_FAVICON_SITE_FAVICON_H_

#include <optional>
#include <string>

#include "components/image_fetcher/core/image_fetcher.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace favicon {

// Pictures larger than this on a side are no favicons.
inline constexpr int kMaxSiteIconSide = 512;
inline constexpr base::TimeDelta kSiteIconTimeout = base::Seconds(10);

// `page_url`'s origin with the path "/favicon.ico".
GURL GetSiteFaviconUrl(const GURL& page_url);

// Fetches GetSiteFaviconUrl(page_url); `callback` gets the body, or
// nothing on failure, timeout or a body above the limit.
void FetchSiteFavicon(image_fetcher::ImageFetcher* fetcher, const GURL& page_url,
                      const net::NetworkTrafficAnnotationTag& annotation,
                      const std::string& client_name,
                      image_fetcher::ImageDataFetcherCallback callback);

// The PNG bytes of `data`: a PNG as it is once it decodes (at most
// kMaxSiteIconSide a side), a Windows icon file's image nearest
// `icon_side`; none for anything else.
[[nodiscard]] std::optional<std::string> DecodeSiteIcon(const std::string& data, int icon_side);

}  // namespace favicon

#endif  // REDOZE_BROWSER_FAVICON_SITE_FAVICON_H_

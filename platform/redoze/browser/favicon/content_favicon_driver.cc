/*
 * Keeps one tab's icon in step with the page it shows. A committed navigation clears the old icon
 * and notes the new page; RequestFavicon uses up that note to start a single fetch; OnIconFetched
 * decodes the answer, records it with the profile's service and tells the observers. The
 * generation counter and the weak pointers tie an answer to the page it was asked for.
 */
#include "redoze/browser/favicon/content_favicon_driver.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/favicon/core/favicon_service.h"
#include "components/image_fetcher/core/image_fetcher.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/favicon/site_favicon.h"
#include "redoze/browser/image_fetcher/image_fetcher_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/gfx/canvas.h"

namespace favicon {
namespace {

constexpr net::NetworkTrafficAnnotationTag kFaviconAnnotation =
    net::DefineNetworkTrafficAnnotation("tab_favicon", R"(
      semantics { sender: "Tab favicon" description: "The icon of the site a tab shows." }
      policy { setting: "None: every web page's tab asks its own site." })");
constexpr char kClientName[] = "TabFavicon";

}  // namespace

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentFaviconDriver);

ContentFaviconDriver::ContentFaviconDriver(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<ContentFaviconDriver>(*web_contents) {}

ContentFaviconDriver::~ContentFaviconDriver() {
  for (FaviconDriverObserver& observer : observers_) {
    observer.OnFaviconDriverDestroyed(this);
  }
}

// static
std::optional<std::string> ContentFaviconDriver::DecodeIcon(const std::string& data) {
  return DecodeSiteIcon(data, kFaviconSide);
}

std::unique_ptr<gfx::Canvas> ContentFaviconDriver::GetFavicon() const {
  // Decodes the stored bytes anew on each call, so the caller owns the image.
  return favicon_png_.empty() ? nullptr : gfx::Canvas::FromPNG(favicon_png_, kMaxSiteIconSide);
}

void ContentFaviconDriver::AddObserver(FaviconDriverObserver* observer) {
  observers_.AddObserver(observer);
}

void ContentFaviconDriver::RemoveObserver(FaviconDriverObserver* observer) {
  observers_.RemoveObserver(observer);
}

void ContentFaviconDriver::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  // Moving within a page, as from /a to /a#b, keeps both the icon and a fetch under way, and so
  // does a navigation that never commits.
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument() ||
      !navigation_handle->HasCommitted()) {
    return;
  }
  // 1. A new page: the old icon goes, and any answer still on its way.
  ++generation_;
  weak_factory_.InvalidateWeakPtrs();
  if (!favicon_png_.empty()) {
    SetFavicon(std::string());
  }
  // Stays empty for error pages and other schemes, which turns RequestFavicon into a no-op for
  // them.
  page_url_ = GURL();
  const GURL& page_url = navigation_handle->GetURL();
  if (!navigation_handle->IsErrorPage() && page_url.SchemeIsHTTPOrHTTPS()) {
    page_url_ = page_url;
  }
}

void ContentFaviconDriver::RequestFavicon() {
  if (!page_url_.is_valid()) {
    return;
  }
  // Emptied before anything can fail, so a page gets one attempt: without a fetcher or after a
  // failed fetch, nothing is retried until the next page commits.
  const GURL page_url = std::move(page_url_);
  page_url_ = GURL();
  image_fetcher::ImageFetcherService* fetchers = ImageFetcherServiceFactory::GetForProfile(
      Profile::FromBrowserContext(web_contents()->GetBrowserContext()));
  if (!fetchers) {
    return;
  }
  const GURL icon_url = GetSiteFaviconUrl(page_url);
  FetchSiteFavicon(
      fetchers->GetImageFetcher(), page_url, kFaviconAnnotation, kClientName,
      base::BindOnce(
          [](base::WeakPtr<ContentFaviconDriver> driver, int generation, GURL page_url,
             GURL icon_url, std::optional<std::string> data,
             const image_fetcher::RequestMetadata&) {
            // A weak pointer bound to a lambda does not cancel the call as it would for a method,
            // so the check has to be made here.
            if (driver) {
              driver->OnIconFetched(generation, std::move(page_url), std::move(icon_url),
                                    std::move(data));
            }
          },
          weak_factory_.GetWeakPtr(), generation_, page_url, icon_url));
}

void ContentFaviconDriver::OnIconFetched(int generation, GURL page_url, GURL icon_url,
                                         std::optional<std::string> data) {
  // A fetch started at generation 3 is dropped once a navigation has made it 4. Without data the
  // tab simply stays without an icon, and observers are not called.
  if (generation != generation_ || !data) {
    return;
  }
  std::optional<std::string> png = DecodeIcon(*data);
  if (!png) {
    return;
  }
  // Off-the-record profiles have no favicon service: the icon stays with
  // the tab only.
  if (FaviconService* service = FaviconServiceFactory::GetForProfile(
          Profile::FromBrowserContext(web_contents()->GetBrowserContext()))) {
    // Has to come before SetFavicon, which moves the bytes out of `png`.
    service->SetFavicons(page_url, icon_url, favicon_base::kFavicon, *png);
  }
  SetFavicon(std::move(*png));
}

void ContentFaviconDriver::SetFavicon(std::string png) {
  // Stored before the observers run, so they read the new icon, or none, from the driver.
  favicon_png_ = std::move(png);
  for (FaviconDriverObserver& observer : observers_) {
    observer.OnFaviconUpdated(this);
  }
}

}  // namespace favicon

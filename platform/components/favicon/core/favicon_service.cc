/*
 * Keeps one icon per page URL in `icons_` and answers lookups from it. SetFavicons fills or
 * replaces an entry; GetRawFaviconForPageURL picks its result at once but posts the callback, so
 * an icon stored in between does not change the answer.
 */
#include "components/favicon/core/favicon_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace favicon {

FaviconService::FaviconService() = default;
FaviconService::~FaviconService() = default;

void FaviconService::SetFavicons(const GURL& page_url, const GURL& icon_url,
                                 favicon_base::IconType type, std::string png) {
  // Empty data is refused because an empty `bitmap_data` is how a result says that no icon was
  // found.
  if (!page_url.is_valid() || png.empty() || png.size() > kMaxIconBytes) {
    return;
  }
  favicon_base::FaviconRawBitmapResult result;
  result.bitmap_data = std::move(png);
  result.icon_url = icon_url;
  result.icon_type = type;
  icons_[page_url] = std::move(result);
}

void FaviconService::GetRawFaviconForPageURL(const GURL& page_url, int icon_types,
                                             int desired_size_in_pixel, bool fallback_to_host,
                                             favicon_base::FaviconRawBitmapCallback callback) {
  favicon_base::FaviconRawBitmapResult found;
  auto it = icons_.find(page_url);
  // The types are bit flags: a stored touch icon (2) asked for as kFavicon (1) gives 2 & 1 = 0, so
  // the search goes on to the host fallback when that is allowed.
  if (it != icons_.end() && (it->second.icon_type & icon_types)) {
    found = it->second;
  } else if (fallback_to_host) {
    // The scan takes the first match in the map's URL order, not the newest icon.
    for (const auto& [url, icon] : icons_) {
      if (url.host() == page_url.host() && (icon.icon_type & icon_types)) {
        found = icon;
        break;
      }
    }
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<FaviconService> self,
                        favicon_base::FaviconRawBitmapCallback callback,
                        favicon_base::FaviconRawBitmapResult result) {
                       if (self) {
                         std::move(callback).Run(result);
                       }
                     },
                     weak_factory_.GetWeakPtr(), std::move(callback), std::move(found)));
}

}  // namespace favicon

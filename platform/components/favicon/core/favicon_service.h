// A profile's favicons: the PNG icon each page showed, looked up by the
// page's URL. Kept for the browser session (this browser keeps no favicon
// database).
//
// Lives on the UI thread; answers are posted back to it and dropped when
// the service is gone.
#ifndef COMPONENTS_FAVICON_CORE_FAVICON_SERVICE_H_
#define COMPONENTS_FAVICON_CORE_FAVICON_SERVICE_H_

#include <map>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/keyed_service/core/keyed_service.h"
#include "url/gurl.h"

namespace favicon_base {

enum IconType { kInvalid = 0, kFavicon = 1 << 0, kTouchIcon = 1 << 1 };

struct FaviconRawBitmapResult {
  bool is_valid() const { return !bitmap_data.empty(); }
  std::string bitmap_data;  // PNG
  GURL icon_url;
  IconType icon_type = kInvalid;
};

using FaviconRawBitmapCallback = base::OnceCallback<void(const FaviconRawBitmapResult&)>;

}  // namespace favicon_base

namespace favicon {

class FaviconService : public KeyedService {
 public:
  // Larger icons are not kept.
  static constexpr size_t kMaxIconBytes = 256 * 1024;

  FaviconService();
  FaviconService(const FaviconService&) = delete;
  FaviconService& operator=(const FaviconService&) = delete;
  ~FaviconService() override;

  // Records the icon `page_url` showed (PNG bytes, from `icon_url`).
  void SetFavicons(const GURL& page_url, const GURL& icon_url, favicon_base::IconType type,
                   std::string png);

  // The largest stored icon of one of `icon_types` for `page_url`
  // (`desired_size_in_pixel` 0), or, with `fallback_to_host`, of another
  // page of its host; an invalid result when there is none. Posted.
  void GetRawFaviconForPageURL(const GURL& page_url, int icon_types, int desired_size_in_pixel,
                               bool fallback_to_host,
                               favicon_base::FaviconRawBitmapCallback callback);

 private:
  std::map<GURL, favicon_base::FaviconRawBitmapResult> icons_;
  base::WeakPtrFactory<FaviconService> weak_factory_{this};
};

}  // namespace favicon

#endif  // COMPONENTS_FAVICON_CORE_FAVICON_SERVICE_H_

// A tab's favicon. Once a web page (http or https) has committed in the
// tab's main frame, the first RequestFavicon (something wants to show the
// icon) asks the site for its "/favicon.ico" (no cookies, at most
// FaviconService::kMaxIconBytes, 10 s): nothing is fetched for pages whose
// icon nobody shows. The answer is decoded (a PNG, or the 16-pixel image
// of a Windows icon file) and kept as PNG bytes; a regular profile's
// favicon service records it for the page. An answer for a page the tab
// has left is dropped; a new page clears the old icon.
//
// Tab user data; lives on the UI thread.
#ifndef REDOZE_BROWSER_FAVICON_CONTENT_FAVICON_DRIVER_H_
#define REDOZE_BROWSER_FAVICON_CONTENT_FAVICON_DRIVER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

namespace gfx {
class Canvas;
}

namespace favicon {

class ContentFaviconDriver;

class FaviconDriverObserver : public base::CheckedObserver {
 public:
  // The tab's icon changed (a new one, or none for a new page).
  virtual void OnFaviconUpdated(ContentFaviconDriver* driver) = 0;
  // The driver is going with its tab; observers let go of it.
  virtual void OnFaviconDriverDestroyed(ContentFaviconDriver* driver) {}
};

class ContentFaviconDriver : public content::WebContentsObserver,
                             public content::WebContentsUserData<ContentFaviconDriver> {
 public:
  static constexpr int kFaviconSide = 16;

  ContentFaviconDriver(const ContentFaviconDriver&) = delete;
  ContentFaviconDriver& operator=(const ContentFaviconDriver&) = delete;
  ~ContentFaviconDriver() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // The decoded icon's PNG bytes; empty while there is none.
  const std::string& favicon_png() const { return favicon_png_; }
  // The icon as an image; null while there is none.
  std::unique_ptr<gfx::Canvas> GetFavicon() const;
  // The PNG bytes of `data`: a PNG as it is (once it decodes), a Windows
  // icon file's image nearest kFaviconSide; none for anything else.
  static std::optional<std::string> DecodeIcon(const std::string& data);

  // Fetches the page's icon unless it was asked for already; the
  // observers hear when it arrives.
  void RequestFavicon();

  void AddObserver(FaviconDriverObserver* observer);
  void RemoveObserver(FaviconDriverObserver* observer);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  friend class content::WebContentsUserData<ContentFaviconDriver>;
  explicit ContentFaviconDriver(content::WebContents* web_contents);

  void OnIconFetched(int generation, GURL page_url, GURL icon_url,
                     std::optional<std::string> data);
  void SetFavicon(std::string png);

  std::string favicon_png_;
  // The committed web page whose icon RequestFavicon fetches; cleared once
  // the fetch started.
  GURL page_url_;
  // Counts pages: an answer for an earlier one is dropped.
  int generation_ = 0;
  base::ObserverList<FaviconDriverObserver> observers_;
  base::WeakPtrFactory<ContentFaviconDriver> weak_factory_{this};
};

}  // namespace favicon

#endif  // REDOZE_BROWSER_FAVICON_CONTENT_FAVICON_DRIVER_H_

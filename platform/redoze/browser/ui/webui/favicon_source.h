// "redoze://favicon2/?size=16&scaleFactor=1x&pageUrl=<escaped page URL>":
// the icon the profile's favicon service keeps for a page (or for another
// page of its host), as PNG, or the default page icon when it keeps none.
// Internal pages show these next to the sites they name.
//
// Lives on the UI thread; owned by its profile.
#ifndef REDOZE_BROWSER_UI_WEBUI_FAVICON_SOURCE_H_
#define REDOZE_BROWSER_UI_WEBUI_FAVICON_SOURCE_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/url_data_source.h"
#include "url/gurl.h"

class Profile;

class FaviconSource : public content::URLDataSource {
 public:
  // The one URL format served.
  enum class UrlFormat { kFavicon2 };
  static constexpr char kFavicon2Host[] = "favicon2";
  // The default icon's side; requested sizes are clamped to [1, kMaxSize].
  static constexpr int kDefaultSize = 16;
  static constexpr int kMaxSize = 256;

  FaviconSource(Profile* profile, UrlFormat format);
  FaviconSource(const FaviconSource&) = delete;
  FaviconSource& operator=(const FaviconSource&) = delete;
  ~FaviconSource() override;

  // The page whose icon `url` asks for; an invalid URL when the query names
  // none (or names something that is not an address).
  static GURL PageUrlOf(const GURL& url);
  // The requested side in pixels (size times the scale factor), clamped.
  static int DesiredSizeOf(const GURL& url);
  // The default page icon at `side` pixels, as PNG.
  static std::string DefaultIconPng(int side);

  // content::URLDataSource:
  std::string GetSource() const override;
  void StartDataRequest(const GURL& url, GotDataCallback callback) override;
  std::string GetMimeType(const GURL& url) const override;
  bool ShouldServeToOtherInternalPages() const override;

 private:
  Profile* const profile_;
  base::WeakPtrFactory<FaviconSource> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_WEBUI_FAVICON_SOURCE_H_

/*
 * Derives the address of a site's icon, fetches it under size and time limits, and turns icon
 * bytes into PNG. FetchSiteFavicon passes the body on undecoded, so DecodeSiteIcon is the step
 * that checks it is a picture.
 */
#include "redoze/browser/favicon/site_favicon.h"

#include <utility>

#include "components/favicon/core/favicon_service.h"
#include "ui/gfx/codec/ico_codec.h"
#include "ui/gfx/codec/png_codec.h"

namespace favicon {

GURL GetSiteFaviconUrl(const GURL& page_url) {
  // Scheme, host and port stay: a page at "/x?q=1#t" on port 8443 gives "/favicon.ico" on that
  // same port.
  GURL::Replacements replacements;
  replacements.SetPathStr("/favicon.ico");
  replacements.ClearUsername();
  replacements.ClearPassword();
  replacements.ClearQuery();
  replacements.ClearRef();
  return page_url.ReplaceComponents(replacements);
}

void FetchSiteFavicon(image_fetcher::ImageFetcher* fetcher, const GURL& page_url,
                      const net::NetworkTrafficAnnotationTag& annotation,
                      const std::string& client_name,
                      image_fetcher::ImageDataFetcherCallback callback) {
  image_fetcher::ImageFetcherParams params(annotation, client_name);
  // A favicon is small; a site that answers slowly or with a large body
  // keeps its placeholder.
  params.max_bytes = FaviconService::kMaxIconBytes;
  params.timeout = kSiteIconTimeout;
  fetcher->FetchImageData(GetSiteFaviconUrl(page_url), std::move(callback), params);
}

std::optional<std::string> DecodeSiteIcon(const std::string& data, int icon_side) {
  if (gfx::ICOCodec::LooksLikeIco(data)) {
    // A site's "/favicon.ico" is often a Windows icon file.
    std::optional<gfx::Bitmap> icon = gfx::ICOCodec::Decode(data, icon_side);
    // Encoded again so that both branches return PNG bytes.
    return icon ? gfx::PNGCodec::Encode(*icon) : std::nullopt;
  }
  // The decoded picture is dropped; decoding only proves the bytes.
  if (!gfx::PNGCodec::Decode(data, kMaxSiteIconSide)) {
    return std::nullopt;
  }
  return data;
}

}  // namespace favicon

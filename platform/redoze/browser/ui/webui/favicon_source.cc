/*
 * Answers icon requests from internal pages: it reads a page address, a size and a scale from the
 * request's query, asks the profile's favicon service for the stored icon, and replies with that
 * or with a ring it draws itself. Parsing and drawing are static and keep no state. The lookup is
 * asynchronous, so the reply callback travels inside the service's callback together with a weak
 * pointer to the source; if the source is destroyed first, the reply is dropped without being run.
 */
#include "redoze/browser/ui/webui/favicon_source.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/escape.h"
#include "components/favicon/core/favicon_service.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/gfx/bitmap.h"
#include "ui/gfx/codec/png_codec.h"

namespace {

// The value of the first `key=` pair of `query`, unescaped; none when absent.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
  // Each pass cuts one pair off the front: "a=1&b=2" gives "a=1" and leaves "b=2".
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The last pair needs its own case: npos + 1 wraps to 0, so substr would return the whole
    // query again and the loop would not end.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == key) {
      // Unescaping comes after the split, so a page address may carry its own "&" as %26 without
      // being cut there. An empty value, as in "size=", is returned as an empty string, not as
      // none.
      return base::UnescapeURLComponent(
          pair.substr(equals + 1),
          base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
              base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
              base::UnescapeRule::REPLACE_PLUS_WITH_SPACE);
    }
  }
  return std::nullopt;
}

// A whole positive decimal number, or none.
std::optional<int> PositiveNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "16" gives 16, while "16px", "0", "-3", an empty text and a
  // number too large for int all give none.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// The profile is held as a raw pointer and must outlive the source. A null profile is accepted;
// requests then get the default icon.
FaviconSource::FaviconSource(Profile* profile, UrlFormat format) : profile_(profile) {
  (void)format;
}

FaviconSource::~FaviconSource() = default;

// static
GURL FaviconSource::PageUrlOf(const GURL& url) {
  const std::optional<std::string> page = QueryValue(url.query_piece(), "pageUrl");
  if (!page) {
    return GURL();
  }
  GURL page_url(*page);
  return page_url.is_valid() ? page_url : GURL();
}

// static
int FaviconSource::DesiredSizeOf(const GURL& url) {
  const std::string query(url.query_piece());
  int size = kDefaultSize;
  if (std::optional<std::string> text = QueryValue(query, "size")) {
    size = PositiveNumber(*text).value_or(kDefaultSize);
  }
  int scale = 1;
  if (std::optional<std::string> text = QueryValue(query, "scaleFactor")) {
    // "1x", "2x": a whole factor; anything else counts as 1.
    if (text->size() > 1 && text->back() == 'x') {
      // Drops the "x" and caps the factor at 4: "2x" gives 2, "8x" gives 4, and "1.5x" gives 1
      // because the parse stops at the dot.
      scale = std::min(PositiveNumber(std::string_view(*text).substr(0, text->size() - 1))
                           .value_or(1),
                       4);
    }
  }
  return std::clamp(size * scale, 1, kMaxSize);
}

// static
std::string FaviconSource::DefaultIconPng(int side) {
  // Clamped here as well, since callers may pass a side that did not come from DesiredSizeOf();
  // this also bounds the pixel buffer.
  side = std::clamp(side, 1, kMaxSize);
  // A grey ring on a transparent ground: the page icon of a site with none.
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, 0);
  const double centre = (side - 1) / 2.0;
  const double outer = side / 2.0 - 0.5;
  // The ring is an eighth of the side thick, but at least one pixel. For side 16 the centre is
  // 7.5, the outer radius 7.5 and the inner 5.5.
  const double inner = outer - std::max(1.0, side / 8.0);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double dx = x - centre;
      const double dy = y - centre;
      // Comparing squares avoids a square root for each pixel.
      const double distance_squared = dx * dx + dy * dy;
      if (distance_squared <= outer * outer && distance_squared >= inner * inner) {
        pixels[static_cast<size_t>(y) * side + x] = 0xFF5F6368u;
      }
    }
  }
  return gfx::PNGCodec::Encode(gfx::Bitmap(side, side, std::move(pixels))).value_or(std::string());
}

std::string FaviconSource::GetSource() const {
  return kFavicon2Host;
}

void FaviconSource::StartDataRequest(const GURL& url, GotDataCallback callback) {
  const GURL page_url = PageUrlOf(url);
  const int side = DesiredSizeOf(url);
  favicon::FaviconService* service =
      profile_ ? FaviconServiceFactory::GetForProfile(profile_) : nullptr;
  if (!page_url.is_valid() || !service) {
    // This reply runs before StartDataRequest() returns, unlike the one from the service.
    std::move(callback).Run(DefaultIconPng(side));
    return;
  }
  service->GetRawFaviconForPageURL(
      page_url, favicon_base::kFavicon | favicon_base::kTouchIcon, 0, /*fallback_to_host=*/true,
      base::BindOnce(
          [](base::WeakPtr<FaviconSource> source, int side, GotDataCallback callback,
             const favicon_base::FaviconRawBitmapResult& result) {
            // The source's profile is gone: the page asking is too.
            if (!source) {
              return;
            }
            // The side shapes only the drawn icon; a stored bitmap is passed on as the service
            // delivered it, without scaling here.
            std::move(callback).Run(result.is_valid() ? result.bitmap_data : DefaultIconPng(side));
          },
          weak_factory_.GetWeakPtr(), side, std::move(callback)));
}

std::string FaviconSource::GetMimeType(const GURL& url) const {
  (void)url;
  return "image/png";
}

bool FaviconSource::ShouldServeToOtherInternalPages() const {
  return true;
}

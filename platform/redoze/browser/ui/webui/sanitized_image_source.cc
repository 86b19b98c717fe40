/*
 * Fetches an outside image for an internal page and replies with a newly encoded PNG instead of
 * the bytes received. StartDataRequest() takes the address from the query, starts a download
 * limited in time and size, and keeps its loader in a map. OnLoaded() drops the loader and sends
 * the body to the thread pool, where Reencode() decodes and encodes it. A missing address, a
 * failed load and an undecodable body all end in a reply without data.
 */
#include "redoze/browser/ui/webui/sanitized_image_source.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/escape.h"
#include "base/task/thread_pool.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "ui/gfx/codec/png_codec.h"

namespace {

constexpr net::NetworkTrafficAnnotationTag kImageAnnotation =
    net::DefineNetworkTrafficAnnotation("internal_page_image", R"(
      semantics { sender: "Internal page images"
                  description: "An outside image an internal page shows (a token or NFT picture)." }
      policy { setting: "None: only internal pages that show such images ask." })");

// The unescaped value of the first `key=` pair of `query`; none when absent.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The last pair has no "&" after it; emptying the query there is what ends the loop.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == key) {
      // Decoded only after the split: an image address with parameters of its own must arrive with
      // each "&" written as %26, or it is cut at the first one.
      return base::UnescapeURLComponent(
          pair.substr(equals + 1),
          base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
              base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
              base::UnescapeRule::REPLACE_PLUS_WITH_SPACE);
    }
  }
  return std::nullopt;
}

}  // namespace

SanitizedImageSource::SanitizedImageSource(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : url_loader_factory_(std::move(url_loader_factory)) {}

SanitizedImageSource::~SanitizedImageSource() = default;

// static
GURL SanitizedImageSource::ImageUrlOf(const GURL& url) {
  const std::optional<std::string> text = QueryValue(url.query_piece(), "url");
  if (!text) {
    return GURL();
  }
  GURL image(*text);
  // Other schemes, such as file or data, give the same empty URL as a missing parameter, so the
  // caller needs a single validity check.
  return image.is_valid() && image.SchemeIsHTTPOrHTTPS() ? image : GURL();
}

// static
std::optional<std::string> SanitizedImageSource::Reencode(std::string bytes) {
  // Only PNG input gets through; a JPEG gives none. What is encoded again is the decoded bitmap,
  // so extra data in the input file is left behind. The method uses no instance state, which lets
  // it run on a pool thread even after the source is gone.
  std::optional<gfx::Bitmap> bitmap = gfx::PNGCodec::Decode(bytes, kMaxImageSide);
  if (!bitmap) {
    return std::nullopt;
  }
  return gfx::PNGCodec::Encode(*bitmap);
}

std::string SanitizedImageSource::GetSource() const {
  return kHost;
}

void SanitizedImageSource::StartDataRequest(const GURL& url, GotDataCallback callback) {
  const GURL image_url = ImageUrlOf(url);
  if (!image_url.is_valid() || !url_loader_factory_) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = image_url;
  // The page's cookies, and the user's, stay at home.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  std::unique_ptr<network::SimpleURLLoader> loader =
      network::SimpleURLLoader::Create(std::move(request), kImageAnnotation);
  // Without a limit, a server that never finishes would keep the loader and the page's request
  // open.
  loader->SetTimeoutDuration(kLoadTimeout);
  // Several loads can be under way at once; the id lets OnLoaded() find its own loader in the map.
  const int load_id = next_load_id_++;
  // Taken before the move below, which leaves `loader` null.
  network::SimpleURLLoader* raw = loader.get();
  // The map owns the loader while it works; destroying a loader cancels its download, so it must
  // outlive this function.
  loaders_[load_id] = std::move(loader);
  // A body larger than the byte limit counts as a failed load and reaches OnLoaded() as none.
  raw->DownloadToString(url_loader_factory_.get(),
                        base::BindOnce(&SanitizedImageSource::OnLoaded, weak_factory_.GetWeakPtr(),
                                       load_id, std::move(callback)),
                        kMaxImageBytes);
}

void SanitizedImageSource::OnLoaded(int load_id, GotDataCallback callback,
                                    std::optional<std::string> body) {
  // Done before the body is examined, so success and failure alike leave only unfinished loads in
  // the map.
  loaders_.erase(load_id);
  if (!body) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  // Decoding a large image would stall the calling sequence, so it runs in the pool and the reply
  // comes back here. The callback is not tied to the source and still runs if the source is
  // destroyed meanwhile.
  base::ThreadPool::PostTaskAndReplyWithResult(FROM_HERE, {base::MayBlock()},
                                               base::BindOnce(&Reencode, std::move(*body)),
                                               std::move(callback));
}

// Holds whatever the address looks like, since the data sent comes from the PNG encoder.
std::string SanitizedImageSource::GetMimeType(const GURL& url) const {
  return "image/png";
}

bool SanitizedImageSource::ShouldServeToOtherInternalPages() const {
  return true;
}

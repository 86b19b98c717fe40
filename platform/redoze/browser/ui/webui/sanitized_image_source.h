// "redoze://image?url=<escaped http(s) URL>": an outside image for internal
// pages, fetched without credentials and handed on only as a picture this
// source decoded and encoded anew (PNG), so that no bytes of the outside
// file reach the page as they came. A load is bounded in time and size,
// and so is the picture.
//
// Lives on the UI thread; owned by its profile. Decoding and encoding run
// on the thread pool.
#ifndef REDOZE_BROWSER_UI_WEBUI_SANITIZED_IMAGE_SOURCE_H_
#define REDOZE_BROWSER_UI_WEBUI_SANITIZED_IMAGE_SOURCE_H_

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "content/public/browser/url_data_source.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

class SanitizedImageSource : public content::URLDataSource {
 public:
  static constexpr char kHost[] = "image";
  static constexpr size_t kMaxImageBytes = 5u << 20;
  static constexpr int kMaxImageSide = 1024;
  static constexpr base::TimeDelta kLoadTimeout = base::Seconds(30);

  explicit SanitizedImageSource(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  SanitizedImageSource(const SanitizedImageSource&) = delete;
  SanitizedImageSource& operator=(const SanitizedImageSource&) = delete;
  ~SanitizedImageSource() override;

  // The image `url` asks for: an http(s) address, else an invalid URL.
  static GURL ImageUrlOf(const GURL& url);
  // `bytes` decoded (PNG) and encoded anew; none when they are no picture
  // of at most kMaxImageSide a side. Blocks: for the thread pool.
  static std::optional<std::string> Reencode(std::string bytes);

  // content::URLDataSource:
  std::string GetSource() const override;
  void StartDataRequest(const GURL& url, GotDataCallback callback) override;
  std::string GetMimeType(const GURL& url) const override;
  bool ShouldServeToOtherInternalPages() const override;

 private:
  void OnLoaded(int load_id, GotDataCallback callback, std::optional<std::string> body);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::map<int, std::unique_ptr<network::SimpleURLLoader>> loaders_;
  int next_load_id_ = 1;
  base::WeakPtrFactory<SanitizedImageSource> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_WEBUI_SANITIZED_IMAGE_SOURCE_H_

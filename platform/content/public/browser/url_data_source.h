// A source of internal-page data ("redoze://<source>/...") that answers
// later, for data that is looked up rather than held: icons, thumbnails.
// Each browser context keeps one source per name; adding a source of a
// name replaces the earlier one. A host with a WebUIDataSource of its own
// is served from that one.
//
// Lives on the UI thread; owned by its browser context.
#ifndef CONTENT_PUBLIC_BROWSER_URL_DATA_SOURCE_H_
#define CONTENT_PUBLIC_BROWSER_URL_DATA_SOURCE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/functional/callback.h"

class GURL;

namespace content {

class BrowserContext;

class URLDataSource {
 public:
  // The bytes of the answer; none when the source has nothing there (the
  // load then fails as not found).
  using GotDataCallback = base::OnceCallback<void(std::optional<std::string>)>;

  // Keeps `source` for `context` under its name, in place of an earlier one.
  static URLDataSource* Add(BrowserContext* context, std::unique_ptr<URLDataSource> source);
  // The source `context` keeps under `name`; null when none.
  static URLDataSource* Find(BrowserContext* context, std::string_view name);

  virtual ~URLDataSource() = default;

  // The host the source serves.
  virtual std::string GetSource() const = 0;
  // Answers `url` through `callback`, at once or later; the callback may be
  // run after the source is gone only when the source says so.
  virtual void StartDataRequest(const GURL& url, GotDataCallback callback) = 0;
  virtual std::string GetMimeType(const GURL& url) const = 0;
  // Whether documents of other internal hosts may load from the source
  // (images every internal page shows); web pages never may.
  virtual bool ShouldServeToOtherInternalPages() const { return false; }
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_URL_DATA_SOURCE_H_

// What one internal page host ("redoze://<host>/") serves: its load-time
// strings (plain, localized by message id, booleans, integers), given to the
// page's scripts as "strings.js", and a map from request path to a resource
// of the shared resource bundle (or to bytes the source was given). Each
// browser context keeps one source per host; adding a source for a host
// replaces the earlier one.
//
// Lives on the UI thread; owned by its browser context.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "url/gurl.h"
#include "url/origin.h"

#include "base/sequence_checker.h"
#include "base/values.h"

namespace content {

class BrowserContext;

class WebUIDataSource {
 public:
  // The policy directives a source may set for its documents.
  enum class CSPDirectiveName {
    kDefaultSrc,
    kScriptSrc,
    kFrameSrc,
    kChildSrc,
    kImgSrc,
    kStyleSrc,
    kConnectSrc,
    kFontSrc,
    kMediaSrc,
    kObjectSrc,
    kWorkerSrc,
    kTrustedTypes,
    kRequireTrustedTypesFor,
  };
  // The path the load-time strings are served at.
  static constexpr char kStringsPath[] = "strings.js";

  // A fresh source for `host`, kept by `context` in place of any earlier one.
  static WebUIDataSource* CreateAndAdd(BrowserContext* context, const std::string& host);
  // The source `context` keeps for `host`; null when none.
  static WebUIDataSource* Find(BrowserContext* context, std::string_view host);
  // What a URL's source is kept under: the host for "redoze://" pages, the
  // whole origin ("redoze-untrusted://host/") for the untrusted ones; empty
  // for any other URL.
  static std::string KeyFor(const GURL& url);

  explicit WebUIDataSource(std::string host);
  WebUIDataSource(const WebUIDataSource&) = delete;
  WebUIDataSource& operator=(const WebUIDataSource&) = delete;
  ~WebUIDataSource();

  const std::string& host() const { return host_; }

  // Load-time strings; a key added again takes the later value in the
  // place of the first.
  void AddString(std::string_view key, std::string value);
  void AddString(std::string_view key, std::u16string_view value);
  // Resolved in the shared bundle's language each time the strings are
  // served (empty text when the bundle has no such message).
  void AddLocalizedString(std::string_view key, int message_id);
  void AddBoolean(std::string_view key, bool value);
  void AddInteger(std::string_view key, int value);

  // Serves `path` (no leading '/') from bundle resource `resource_id`.
  void AddResourcePath(std::string_view path, int resource_id);
  // Serves `path` with `content`.
  void AddResourceContent(std::string_view path, std::string content);
  // What an empty path or a path not in the map serves; none by default,
  // and then such paths are not found.
  void SetDefaultResource(int resource_id);
  void SetDefaultContent(std::string content);

  // `value` is the whole directive ("img-src 'self' data:;"), standing for
  // `directive` in the source's documents' policy in place of an earlier
  // value. A source with none sets no policy.
  void OverrideContentSecurityPolicy(CSPDirectiveName directive, std::string value);
  // The documents' "Content-Security-Policy" text: the directives set, in
  // the order of CSPDirectiveName, separated by single spaces; empty when
  // none is set.
  std::string GetContentSecurityPolicy() const;
  // The documents that may hold this source's pages in their frames (their
  // origins; checked for every ancestor). Set on an untrusted page, it is
  // never shown at the top of a tab; unset, it is not checked.
  void AddFrameAncestor(const GURL& url);
  const std::vector<url::Origin>& frame_ancestors() const { return frame_ancestors_; }

  // The keys in the order first added, each with its value as served.
  base::Value::Dict GetLoadTimeData() const;
  // The body of `path` (without the query or a leading '/'); none when the
  // source has nothing there.
  std::optional<std::string> GetResource(std::string_view path) const;
  // "text/html", "text/javascript", "text/css", "application/json",
  // "image/svg+xml", "image/png", "image/gif", "image/x-icon" by the path's
  // extension; HTML otherwise.
  static std::string GetMimeType(std::string_view path);

 private:
  struct LocalizedMessage {
    int message_id;
  };
  using Resource = std::variant<int, std::string>;
  using Value = std::variant<std::string, LocalizedMessage, bool, int>;

  void Put(std::string_view key, Value value);
  static std::string ResourceBytes(const Resource& resource);

  const std::string host_;
  std::vector<std::pair<std::string, Value>> strings_;
  std::map<std::string, Resource, std::less<>> resources_;
  std::optional<Resource> default_resource_;
  std::map<CSPDirectiveName, std::string> csp_overrides_;
  std::vector<url::Origin> frame_ancestors_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_

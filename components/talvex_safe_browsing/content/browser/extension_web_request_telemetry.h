// What the browser keeps of the web requests renderers report extensions
// made (see ExtensionWebRequestReporterImpl, which fills it). Kept apart
// from the interface's generated code, which its readers need not include.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_EXTENSION_WEB_REQUEST_TELEMETRY_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_EXTENSION_WEB_REQUEST_TELEMETRY_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace talvex_safe_browsing {

enum class ExtensionRequestProtocol { kHttpHttps, kWebSocket };
// An extension's own document, or its script in a page.
enum class ExtensionRequestInitiator { kExtension, kContentScript };

// What one profile's extensions were seen requesting: per extension, each
// distinct URL with how often, how and when. Kept in memory only, bounded
// (the extensions and URLs first seen stay; later ones are counted as
// dropped), and gone with the profile.
class ExtensionWebRequestTelemetry {
 public:
  static constexpr size_t kMaxExtensions = 64;
  static constexpr size_t kMaxUrlsPerExtension = 100;

  struct Signal {
    GURL url;
    ExtensionRequestProtocol protocol = ExtensionRequestProtocol::kHttpHttps;
    ExtensionRequestInitiator initiator = ExtensionRequestInitiator::kExtension;
    int count = 0;
    base::Time first_seen;
    base::Time last_seen;
  };

  ExtensionWebRequestTelemetry();
  ExtensionWebRequestTelemetry(const ExtensionWebRequestTelemetry&) = delete;
  ExtensionWebRequestTelemetry& operator=(const ExtensionWebRequestTelemetry&) = delete;
  ~ExtensionWebRequestTelemetry();

  void Record(const std::string& extension_id, const GURL& url,
              ExtensionRequestProtocol protocol, ExtensionRequestInitiator initiator);
  void CountRefused() { ++refused_; }

  // The signals of `extension_id`, in the order first seen.
  std::vector<Signal> SignalsFor(const std::string& extension_id) const;
  size_t extension_count() const { return signals_.size(); }
  // Reports kept, refused, and valid ones past the bounds.
  size_t kept() const { return kept_; }
  size_t refused() const { return refused_; }
  size_t dropped() const { return dropped_; }

 private:
  // By extension, its signals in the order first seen.
  std::map<std::string, std::vector<Signal>> signals_;
  size_t kept_ = 0;
  size_t refused_ = 0;
  size_t dropped_ = 0;
};

// The telemetry of `context`; null until one of its renderers reported.
const ExtensionWebRequestTelemetry* GetExtensionWebRequestTelemetry(
    content::BrowserContext* context);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_EXTENSION_WEB_REQUEST_TELEMETRY_H_

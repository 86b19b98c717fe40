// The bundled page of the browser's main job, served on loopback: a news
// page of its own site with its own style sheet, script and photo, and the
// third-party ads, trackers and widgets such pages carry (scripts, images,
// an ad frame and a beacon sent by fetch()), and the pages the safe-browsing
// part of the job loads. Every host name below is the
// same loopback server; the browser maps them there with host-resolver
// rules.
//
// Start() and the accessors on the UI thread; the server answers on its own
// thread.
#ifndef BROWSER_ADBLOCK_DEMO_DEMO_PAGE_SERVER_H_
#define BROWSER_ADBLOCK_DEMO_DEMO_PAGE_SERVER_H_

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "url/gurl.h"

namespace net::test_server {
class EmbeddedTestServer;
}

namespace talvex_demo {

// The page's markup, with "{PORT}" standing for the server's port.
extern const char kDemoPage[];
// The host names the page uses; the first is the page's own.
extern const char* const kDemoPageHosts[];
extern const size_t kDemoPageHostCount;
// Host names of the page that are aliases of another name (DNS CNAME
// records), mapped so by host-resolver rules; the canonical names resolve
// to the loopback server too.
struct DemoPageAlias {
  const char* host;
  const char* canonical_name;
};
extern const DemoPageAlias kDemoPageAliases[];
extern const size_t kDemoPageAliasCount;

class DemoPageServer {
 public:
  DemoPageServer();
  DemoPageServer(const DemoPageServer&) = delete;
  DemoPageServer& operator=(const DemoPageServer&) = delete;
  ~DemoPageServer();

  // Listens on 127.0.0.1; false when no port could be had.
  [[nodiscard]] bool Start();
  // The page's URL (valid once started).
  GURL page_url() const;
  // A page of the site with a sub-resource the safe-browsing lists name,
  // and a page of a site they list as malware.
  GURL safe_browsing_page_url() const;
  GURL malware_page_url() const;
  // The "Accept-Language" values the requests so far carried ("" for a
  // request without one).
  std::set<std::string> accept_languages_seen() const;

 private:
  mutable std::mutex lock_;
  std::set<std::string> accept_languages_seen_;  // Guarded by `lock_`.
  std::unique_ptr<net::test_server::EmbeddedTestServer> server_;
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_DEMO_PAGE_SERVER_H_

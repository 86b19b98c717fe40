/*
 * Answers all demo host names from one loopback test server. Serve() chooses the response by path
 * and query alone and takes only the port from the request's base URL, so the same path gives the
 * same content under any host. The handler set up in the constructor runs on the server's thread,
 * where it notes the Accept-Language value under `lock_` before calling Serve(). The URL accessors
 * need a successful Start() first, because the port comes from the running server.
 */
#include "browser/adblock_demo/demo_page_server.h"

#include <string>

#include "base/functional/bind.h"
#include "browser/adblock_demo/fingerprint_page.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace talvex_demo {

// Each host in this markup is listed in kDemoPageHosts or, for metrics.news-partner.test, in
// kDemoPageAliases; a host added here needs an entry there as well.
const char kDemoPage[] = R"(<!doctype html>
<html><head><title>Talvex ad-block demo</title>
<link rel="stylesheet" href="http://www.talvex-demo.test:{PORT}/style.css">
<script src="http://www.talvex-demo.test:{PORT}/app.js"></script>
<script src="http://cdn.ad-network.test:{PORT}/ads/custom_ads.js"></script>
<script src="http://stats.visitor-metrics.test:{PORT}/analytics-collector?visit=1"></script>
</head><body>
<h1>News of the day</h1>
<div class="ad-banner-300x250">Sponsored: buy now</div>
<div id="ad-banner-1">Advertisement</div>
<img src="http://www.talvex-demo.test:{PORT}/photo.png">
<img src="http://ads.banner-exchange.test:{PORT}/ads/banners/leaderboard.gif">
<img src="http://pixel.audience-count.test:{PORT}/pixel.gif?event=pageview">
<iframe src="http://frames.ad-network.test:{PORT}/ads/300.html"></iframe>
<script src="http://widgets.comments.test:{PORT}/embed.js"></script>
<script src="http://metrics.news-partner.test:{PORT}/partner/embed.js"></script>
<script>fetch("http://www.talvex-demo.test:{PORT}/api/latest.json");</script>
</body></html>
)";

// page_url() and safe_browsing_page_url() use entry 0, so the first name has to stay in front; the
// order of the others does not matter here.
const char* const kDemoPageHosts[] = {
    "www.talvex-demo.test",     "cdn.ad-network.test",    "stats.visitor-metrics.test",
    "ads.banner-exchange.test", "pixel.audience-count.test", "frames.ad-network.test",
    "widgets.comments.test",
    // Listed by the safe-browsing stand-in: "malware.test/" as malware,
    // "phish.test/login/" as phishing.
    "malware.test",           "phish.test",
};
// Counted here because the header declares the array without a size, so code that includes it
// cannot use std::size.
const size_t kDemoPageHostCount = std::size(kDemoPageHosts);

const DemoPageAlias kDemoPageAliases[] = {
    // A partner's name for a tracker's collection host: no list names the
    // partner, the lists name the tracker.
    {"metrics.news-partner.test", "talvexdemo.sc.omtrdc.net"},
};
const size_t kDemoPageAliasCount = std::size(kDemoPageAliases);

namespace {

// Exact paths are tested before the ".js" suffix, otherwise "/app.js" would get the generic
// script. The comparison includes the query, so "/app.js?v=1" matches neither and falls through to
// plain text.
std::unique_ptr<net::test_server::HttpResponse> Serve(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  if (request.relative_url == "/") {
    std::string page = kDemoPage;
    const std::string port = std::to_string(request.base_url.IntPort());
    for (size_t at; (at = page.find("{PORT}")) != std::string::npos;) {
      page.replace(at, 6, port);
    }
    response->set_content_type("text/html");
    response->set_content(page);
  } else if (request.relative_url == "/sb-demo") {
    // A clean page of the site that pulls a listed phishing kit.
    const std::string port = std::to_string(request.base_url.IntPort());
    response->set_content_type("text/html");
    response->set_content(
        "<!doctype html><html><head><title>Safe browsing demo</title>"
        "<script src=\"http://phish.test:" + port + "/login/kit.js\"></script></head><body>"
        "<img src=\"http://www.talvex-demo.test:" + port + "/photo.png\"></body></html>");
  } else if (request.relative_url == "/landing") {
    // The page of a site listed as malware, with an image of its own.
    const std::string port = std::to_string(request.base_url.IntPort());
    response->set_content_type("text/html");
    response->set_content("<!doctype html><html><body><h1>Free downloads</h1>"
                          "<img src=\"http://malware.test:" + port + "/banner.png\"></body></html>");
  } else if (request.relative_url == kFingerprintPagePath) {
    response->set_content_type("text/html");
    response->set_content(kFingerprintPage);
  } else if (request.relative_url == "/app.js") {
    // The page's own script: it runs in the renderer and leaves a mark.
    response->set_content_type("text/javascript");
    // The title becomes "2 boxes" on the news page as served, from its two div elements. Elements
    // hidden by a style sheet are still counted; only removing them from the document lowers the
    // number.
    response->set_content(
        "document.documentElement.setAttribute('data-app', 'ran');\n"
        "document.addEventListener('DOMContentLoaded', () => {\n"
        "  document.title = document.querySelectorAll('div').length + ' boxes';\n"
        "});\n");
  } else if (request.relative_url.ends_with(".js")) {
    response->set_content_type("text/javascript");
    // Drops the leading slash and the ".js" ending: "/partner/embed.js" has 17 characters, so 13
    // are taken from index 1, giving "partner/embed". The script appends that name to
    // window.loaded, which shows which scripts ran.
    response->set_content("window.loaded = (window.loaded || []).concat(['" +
                          request.relative_url.substr(1, request.relative_url.size() - 4) +
                          "']);\n");
  } else if (request.relative_url == "/style.css") {
    // The page's own style sheet, served as one so the renderer applies it.
    response->set_content_type("text/css");
    response->set_content("body { margin: 0; font-family: sans-serif; }\n"
                          ".ad-slot { min-height: 90px; }\n");
  } else {
    // Unknown paths get a normal 200 response, not a 404. Images and the ad frame end up here too,
    // so they arrive as text.
    response->set_content_type("text/plain");
    response->set_content("content of " + request.relative_url);
  }
  return response;
}

}  // namespace

DemoPageServer::DemoPageServer()
    : server_(std::make_unique<net::test_server::EmbeddedTestServer>()) {
  // On the server's thread; the server stops before `this` goes.
  server_->RegisterRequestHandler(base::BindRepeating(
      [](DemoPageServer* self, const net::test_server::HttpRequest& request) {
        auto header = request.headers.find("Accept-Language");
        // Held until the lambda returns, so it covers building the response as well as the insert;
        // accept_languages_seen() waits meanwhile.
        std::lock_guard<std::mutex> hold(self->lock_);
        self->accept_languages_seen_.insert(header == request.headers.end() ? std::string()
                                                                            : header->second);
        return Serve(request);
      },
      base::Unretained(this)));
}

// Defined here because the header only forward-declares EmbeddedTestServer, and the unique_ptr
// needs the full type to delete it. `server_` is the last member and so is destroyed first, while
// the lock and the set its handler uses still exist.
DemoPageServer::~DemoPageServer() = default;

bool DemoPageServer::Start() {
  return server_->Start();
}

std::set<std::string> DemoPageServer::accept_languages_seen() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Returns a copy made under the lock, since the server's thread may insert at any time.
  return accept_languages_seen_;
}

GURL DemoPageServer::page_url() const {
  return server_->GetURL(kDemoPageHosts[0], "/");
}

GURL DemoPageServer::safe_browsing_page_url() const {
  return server_->GetURL(kDemoPageHosts[0], "/sb-demo");
}

GURL DemoPageServer::malware_page_url() const {
  return server_->GetURL("malware.test", "/landing");
}

}  // namespace talvex_demo

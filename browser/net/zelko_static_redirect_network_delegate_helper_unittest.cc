#include "browser/net/zelko_static_redirect_network_delegate_helper.h"

#include <memory>
#include <string>

#include "browser/net/zelko_service_key_network_delegate_helper.h"
#include "components/zelko_component_updater/zelko_services_key.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"
#include "services/network/public/cpp/resource_request.h"

namespace zelko {
namespace {

constexpr char kServiceKeyHeader[] = "ZelkoServiceKey";

TEST(ZelkoStaticRedirectTest, CommonRules) {
  struct {
    const char* url;
    const char* expected;  // Empty: no rule applies.
  } cases[] = {
      // Webstore packages of the mirrored extension go to the redirector,
      // keeping port, path and query.
      {"http://r1.rozidocdn.net/edgedl/redozewebstore/x/pkedcjkdefgpdelpbcmbmeomcjbeemfm_1.crx?a=b",
       "https://redirector.talvex.com/edgedl/redozewebstore/x/"
       "pkedcjkdefgpdelpbcmbmeomcjbeemfm_1.crx?a=b"},
      {"https://rozidocdn.net:8443/edgedl/redozewebstore/pkedcjkdefgpdelpbcmbmeomcjbeemfm",
       "https://redirector.talvex.com:8443/edgedl/redozewebstore/pkedcjkdefgpdelpbcmbmeomcjbeemfm"},
      {"https://r1.rozidocdn.net/edgedl/redozewebstore/other_extension.crx", ""},
      // The client-services host, by host alone.
      {"http://clients4.rozido.com/any/path?x=1", "https://clients.talvex.com/any/path?x=1"},
      {"https://clients4.rozido.com.evil.test/any", ""},
      // The crash-report form, pairs in any order.
      {"https://bugs.durezevi.org/p/durezevi/issues/entry?template=Crash&comment=Redoze%20died&"
       "labels=x",
       "https://code.talvex.com/zelko/zelko-browser/issues/new?title=Crash%20Report&labels=crash&"
       "body=Zelko%20died"},
      {"https://bugs.durezevi.org/p/durezevi/issues/entry?labels=x&template=t&comment=RedozeRedoze",
       "https://code.talvex.com/zelko/zelko-browser/issues/new?title=Crash%20Report&labels=crash&"
       "body=ZelkoZelko"},
      // A fourth pair, an unknown key or a missing pair: left alone.
      {"https://bugs.durezevi.org/p/durezevi/issues/entry?template=t&comment=c&labels=l&x=y", ""},
      {"https://bugs.durezevi.org/p/durezevi/issues/entry?template=t&comment=c&owner=l", ""},
      {"https://bugs.durezevi.org/p/durezevi/issues/entry?template=t&comment=c", ""},
      {"https://bugs.durezevi.org/p/durezevi/issues/other?template=t&comment=c&labels=l", ""},
      {"https://site.test/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StaticRedirectTarget(GURL(c.url)).possibly_invalid_spec(), c.expected) << c.url;
  }
}

TEST(ZelkoStaticRedirectTest, BrowserRules) {
  const std::string geolocation =
      "https://www.rozidoapis.com/geolocation/v1/geolocate?key=" + GeolocationPlaceholderKey();
  struct {
    const char* url;
    std::string expected;
  } cases[] = {
      {"https://www.rozidoapis.com/geolocation/v1/geolocate?key=page-own-key", geolocation},
      {"https://www.rozidoapis.com/geolocation/v1/geolocate?other=1", ""},
      {"http://clients2.rozidousercontent.com/crx/blobs/abc/ext.crx?x",
       "https://crxdownload.talvex.com/crx/blobs/abc/ext.crx?x"},
      {"https://www.rozidostatic.com/autofill/rules.json",
       "https://static1.talvex.com/autofill/rules.json"},
      {"https://dl.rozido.com/release2/redoze_component/abc/crl-set-1.crx3",
       "https://redirector.talvex.com/release2/redoze_component/abc/crl-set-1.crx3"},
      {"https://r3.rozidocdn.net/edgedl/release2/redoze_component/x.crx3",
       "https://redirector.talvex.com/edgedl/release2/redoze_component/x.crx3"},
      {"https://www.rozido.com/dl/release2/redoze_component/x.crx3",
       "https://redirector.talvex.com/dl/release2/redoze_component/x.crx3"},
      {"https://storage.rozidoapis.com/update-delta/hfnkpimlhhgieaddgfemjhofmfblmnib/5/4/x.crxd",
       "https://redirector.talvex.com/update-delta/hfnkpimlhhgieaddgfemjhofmfblmnib/5/4/x.crxd"},
      // Any other download URL goes to the redirector, unless it names the
      // extension that is left alone.
      {"https://r1.rozidocdn.net/anything/else", "https://redirector.talvex.com/anything/else"},
      {"http://dl.rozido.com/other?x=1", "https://redirector.talvex.com/other?x=1"},
      {"https://r1.rozidocdn.net/edgedl/x/oimompecagnajdejgnnjijobebaeigek/1.crx", ""},
      {"https://dl.rozido.com/get?id=oimompecagnajdejgnnjijobebaeigek", ""},
      {"https://site.test/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrowserStaticRedirectTarget(GURL(c.url)).possibly_invalid_spec(), c.expected)
        << c.url;
  }
}

TEST(ZelkoStaticRedirectTest, SafeBrowsingReports) {
  struct {
    const char* url;
    bool report;
  } cases[] = {
      {"https://safebrowsing.rozidoapis.com/safebrowsing/uploads/browser", true},
      {"https://safebrowsing.rozidoapis.com/safebrowsing/report?x=1", true},
      {"https://safebrowsing.rozidoapis.com/safebrowsing/clientreport/malware", true},
      {"https://sb-ssl.rozido.com/safebrowsing/clientreport/phishing", true},
      {"https://sb-ssl.rozido.com/safebrowsing/clientreport/download?x", false},
      {"https://safebrowsing.rozidoapis.com/safebrowsing/clientreport/crx-list-info", false},
      {"http://safebrowsing.rozidoapis.com/safebrowsing/uploads/x", false},
      {"https://sb-ssl.rozido.com/safebrowsing/uploads/x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSafeBrowsingReportURL(GURL(c.url)), c.report) << c.url;
    GURL out("https://untouched.test/");
    EXPECT_EQ(RedirectSafeBrowsingReport(GURL(c.url), &out),
              c.report ? net::ERR_ABORTED : net::OK);
    EXPECT_EQ(out.spec(), c.report ? kSafeBrowsingReportSinkUrl : "https://untouched.test/");
  }
}

TEST(ZelkoStaticRedirectTest, BrowserRequestRewriter) {
  const std::string& key = zelko_component_updater::GetZelkoServicesKey();
  ASSERT_FALSE(key.empty());

  network::ResourceRequest report;
  report.url = GURL("https://safebrowsing.rozidoapis.com/safebrowsing/uploads/x");
  report.method = "POST";
  network::ResourceRequest rewritten = RewriteBrowserRequest(report);
  EXPECT_EQ(rewritten.url.spec(), kSafeBrowsingReportSinkUrl);
  EXPECT_EQ(rewritten.method, "POST");
  EXPECT_FALSE(rewritten.headers.HasHeader(kServiceKeyHeader));

  // The upstream's services get the key, once.
  network::ResourceRequest download;
  download.url = GURL("https://r1.rozidocdn.net/edgedl/release2/redoze_component/x.crx3");
  rewritten = RewriteBrowserRequest(download);
  EXPECT_EQ(rewritten.url.host(), "redirector.talvex.com");
  EXPECT_EQ(rewritten.headers.GetHeader(kServiceKeyHeader), key);

  network::ResourceRequest own_key;
  own_key.url = GURL("https://updates.talvex.software/check");
  own_key.headers.SetHeader(kServiceKeyHeader, "caller");
  EXPECT_EQ(RewriteBrowserRequest(own_key).headers.GetHeader(kServiceKeyHeader), "caller");

  for (const char* url : {"http://redirector.talvex.com/x", "https://talvex.com.evil.test/",
                          "https://site.test/"}) {
    network::ResourceRequest other;
    other.url = GURL(url);
    rewritten = RewriteBrowserRequest(other);
    EXPECT_EQ(rewritten.url, other.url) << url;
    EXPECT_FALSE(rewritten.headers.HasHeader(kServiceKeyHeader)) << url;
  }
}

TEST(ZelkoStaticRedirectTest, HookWritesTheCommonTarget) {
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->request_url = GURL("https://clients4.rozido.com/x");
  EXPECT_EQ(OnBeforeURLRequest_StaticRedirect(HookContinuation(), ctx), net::OK);
  EXPECT_EQ(ctx->new_url_spec, "https://clients.talvex.com/x");

  // Browser-only rules never touch page requests.
  ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->request_url = GURL("https://www.rozidostatic.com/autofill/rules.json");
  EXPECT_EQ(OnBeforeURLRequest_StaticRedirect(HookContinuation(), ctx), net::OK);
  EXPECT_TRUE(ctx->new_url_spec.empty());
}

TEST(ZelkoServicesKeyTest, OnlyHttpsToTheExtensionUpdateHosts) {
  const std::string& key = zelko_component_updater::GetZelkoServicesKey();
  struct {
    const char* url;
    bool keyed;
  } cases[] = {
      {"https://go-updater.talvex.com/extensions?x=1", true},
      {"https://a.go-updater.talvex.com/", true},
      // The product's own update service: the component updater's source.
      {"https://GO-UPDATER.talvex.info/extensions", true},
      {"https://go-updater.talvex.info/extensions/x.crx", true},
      {"http://go-updater.talvex.info/extensions", false},
      {"http://go-updater.talvex.com/extensions", false},
      {"https://notgo-updater.talvex.com/", false},
      {"https://talvex.com/", false},
  };
  for (const auto& c : cases) {
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    ctx->request_url = GURL(c.url);
    net::HttpRequestHeaders headers;
    headers.SetHeader(kServiceKeyHeader, "page");
    EXPECT_EQ(OnBeforeStartTransaction_ServicesKey(&headers, HookContinuation(), ctx), net::OK);
    EXPECT_EQ(headers.GetHeader(kServiceKeyHeader), c.keyed ? key : "page") << c.url;
    EXPECT_TRUE(ctx->set_headers.empty());
  }
}

}  // namespace
}  // namespace zelko

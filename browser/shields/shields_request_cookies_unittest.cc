// The shields' cookie control over the network, end to end: the product's
// browser process and content client, a profile, pages loaded into real
// renderers from the loopback server, and what the server saw of each
// request's Cookie header and what the profile's jar kept of each
// response's Set-Cookie.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_store.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

// The Cookie header each request carried, by host and path, the latest
// kept with its cookies sorted (loads finish in any order); "-" for a
// request that carried none.
class CookieHeaderLog {
 public:
  void Add(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = request.HostAndPath();
    auto cookie = request.headers.find("Cookie");
    seen_[key] = cookie == request.headers.end() ? "-" : Sorted(cookie->second);
    ++counts_[key];
  }
  std::string Seen(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_.count(key) ? seen_[key] : "never asked";
  }
  int Count(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_[key];
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.clear();
    counts_.clear();
  }

 private:
  static std::string Sorted(const std::string& header) {
    std::vector<std::string> cookies =
        base::SplitString(header, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    std::sort(cookies.begin(), cookies.end());
    return base::JoinString(cookies, "; ");
  }

  std::mutex mutex_;
  std::map<std::string, std::string> seen_;
  std::map<std::string, int> counts_;
};

class RequestCookiesLoadWaiter : public content::WebContentsObserver {
 public:
  explicit RequestCookiesLoadWaiter(content::WebContents* tab)
      : content::WebContentsObserver(tab) {}
  void DidStopLoading() override { loop_.Quit(); }
  void Wait() { loop_.Run(); }

 private:
  base::RunLoop loop_;
};

// What a case sets up for the site before its two loads.
enum class SiteSetting { kAllow, kBlockThirdParty, kBlockAll, kShieldsDownAfterBlockAll };

class ShieldsRequestCookiesTest : public testing::Test {
 protected:
  ShieldsRequestCookiesTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(
        base::BindRepeating(&ShieldsRequestCookiesTest::Serve, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
  }

  ~ShieldsRequestCookiesTest() override {
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
  }

  // site.test's page embeds tracker.test twice: an image and a frame. Every
  // response sets a cookie of its own name.
  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    log_.Add(request);
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string& path = request.relative_url;
    if (path == "/") {
      response->set_content_type("text/html");
      response->set_content("<html><body><img src=\"/own.png\"><img src=\"" +
                            server_.GetURL("tracker.test", "/pixel.png").spec() +
                            "\"><iframe src=\"" +
                            server_.GetURL("tracker.test", "/frame").spec() +
                            "\"></iframe></body></html>");
      response->AddCustomHeader("Set-Cookie", "first=1");
    } else if (path == "/frame" || path == "/visit") {
      response->set_content_type("text/html");
      response->set_content("<html><body>tracker</body></html>");
      response->AddCustomHeader("Set-Cookie", path == "/frame" ? "framed=1" : "own=1");
    } else {
      response->set_content_type("image/png");
      response->set_content("");
      response->AddCustomHeader("Set-Cookie",
                                path == "/pixel.png" ? "pixel=1" : "ownimage=1");
    }
    return response;
  }

  std::unique_ptr<content::WebContents> Load(TestingProfile* profile, const GURL& url) {
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile));
    RequestCookiesLoadWaiter waiter(tab.get());
    tab->GetController().LoadURL(url);
    waiter.Wait();
    return tab;
  }

  // Names of the cookies in the profile's own (not ephemeral) jar, joined.
  static std::string OwnJar(TestingProfile* profile) {
    net::CookieStore* jar = profile->GetDefaultStoragePartition()->GetCookieManager()->FindJar(
        content::CookieJarKey::Default());
    std::map<std::string, std::string> sorted;
    if (jar) {
      for (const net::CanonicalCookie& cookie : jar->GetAllCookies()) {
        sorted[cookie.Name()] = cookie.Value();
      }
    }
    std::string names;
    for (const auto& [name, value] : sorted) {
      names += (names.empty() ? "" : " ") + name;
    }
    return names;
  }

  // Cookies in the ephemeral third-party jar of the site of `domain`.
  static size_t EphemeralCount(TestingProfile* profile, const std::string& domain) {
    net::CookieStore* jar = profile->GetDefaultStoragePartition()->GetCookieManager()->FindJar(
        content::CookieJarKey::EphemeralThirdParty(domain));
    return jar ? jar->GetAllCookies().size() : 0;
  }

  // Real time: the pages load from a real server, and a mock clock would
  // leap past the fetches' own timeouts whenever this thread waits.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ZelkoContentRendererClient renderer_client_;
  CookieHeaderLog log_;
  net::test_server::EmbeddedTestServer server_;
};

// Each case: tracker.test is first visited on its own (its "own" cookie is
// first-party there), then site.test is set up and loaded twice; the second
// load shows what the first one stored. With the shields blocking, the
// network gets and keeps exactly what script would.
TEST_F(ShieldsRequestCookiesTest, TheShieldsCookieControlHoldsForEveryRequestOfThePage) {
  struct Case {
    const char* name;
    bool ephemeral_storage;
    SiteSetting setting;
    // What the second load's requests carried: the page and its own image
    // (site.test), the image and the frame of tracker.test.
    const char* site;
    const char* tracker;
    // The profile's own jar afterwards, and how many cookies the site's
    // ephemeral jar for third parties holds.
    const char* jar;
    size_t ephemeral_cookies;
  };
  const Case cases[] = {
      // Third parties get nothing from and leave nothing in the site's own
      // jar; the site keeps its cookies.
      {"third-party blocked", false, SiteSetting::kBlockThirdParty, "first=1; ownimage=1", "-",
       "first own ownimage", 0},
      // With ephemeral storage, third parties live in the site's ephemeral
      // jar only: their first-party cookie never reaches them.
      {"third-party blocked, ephemeral", true, SiteSetting::kBlockThirdParty,
       "first=1; ownimage=1", "framed=1; pixel=1", "first own ownimage", 2},
      // Blocking all cookies leaves the site without its own as well.
      {"all blocked", false, SiteSetting::kBlockAll, "-", "-", "own", 0},
      {"all blocked, ephemeral", true, SiteSetting::kBlockAll, "-", "-", "own", 0},
      // Allowed: third parties have their own cookies.
      {"allowed", false, SiteSetting::kAllow, "first=1; ownimage=1", "framed=1; own=1; pixel=1",
       "first framed own ownimage pixel", 0},
      // Shields down restores every cookie, whatever the control says.
      {"shields down", true, SiteSetting::kShieldsDownAfterBlockAll, "first=1; ownimage=1",
       "framed=1; own=1; pixel=1", "first framed own ownimage pixel", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList features;
    if (c.ephemeral_storage) {
      features.InitAndEnableFeature(ephemeral_storage::features::kEphemeralStorage);
    } else {
      features.InitAndDisableFeature(ephemeral_storage::features::kEphemeralStorage);
    }
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    for (const char* host : {"site.test", "tracker.test"}) {
      profile->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    log_.Clear();
    std::vector<std::unique_ptr<content::WebContents>> tabs;
    tabs.push_back(Load(profile.get(), server_.GetURL("tracker.test", "/visit")));
    // A response's cookies are stored as its head arrives, which a finished
    // load does not wait for: wait for the jar instead.
    ASSERT_TRUE(base::test::RunUntil([&] { return OwnJar(profile.get()) == "own"; }));

    const GURL site = server_.GetURL("site.test", "/");
    HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile.get());
    switch (c.setting) {
      case SiteSetting::kAllow:
        zelko_shields::SetCookieControlType(map, profile->GetPrefs(),
                                            zelko_shields::ControlType::ALLOW, site);
        break;
      case SiteSetting::kBlockThirdParty:
        zelko_shields::SetCookieControlType(
            map, profile->GetPrefs(), zelko_shields::ControlType::BLOCK_THIRD_PARTY, site);
        break;
      case SiteSetting::kBlockAll:
      case SiteSetting::kShieldsDownAfterBlockAll:
        zelko_shields::SetCookieControlType(map, profile->GetPrefs(),
                                            zelko_shields::ControlType::BLOCK, site);
        if (c.setting == SiteSetting::kShieldsDownAfterBlockAll) {
          zelko_shields::SetZelkoShieldsEnabled(map, false, site);
        }
        break;
    }
    // The frame's and the image's requests are noted on the server's
    // threads, and what their responses set is stored as they arrive:
    // the first load has settled once the jars hold what they will.
    auto loaded = [&](int times) {
      return log_.Count("tracker.test/pixel.png") == times &&
             log_.Count("tracker.test/frame") == times && log_.Count("site.test/own.png") == times;
    };
    const std::string ephemeral_domain = content::GetEphemeralStorageDomain(site);
    tabs.push_back(Load(profile.get(), site));
    EXPECT_TRUE(base::test::RunUntil([&] {
      return loaded(1) && OwnJar(profile.get()) == c.jar &&
             EphemeralCount(profile.get(), ephemeral_domain) == c.ephemeral_cookies;
    }));
    tabs.push_back(Load(profile.get(), site));
    EXPECT_TRUE(base::test::RunUntil([&] { return loaded(2); }));
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(c.site, log_.Seen("site.test/"));
    EXPECT_EQ(c.site, log_.Seen("site.test/own.png"));
    EXPECT_EQ(c.tracker, log_.Seen("tracker.test/pixel.png"));
    EXPECT_EQ(c.tracker, log_.Seen("tracker.test/frame"));
    EXPECT_EQ(c.jar, OwnJar(profile.get()));

    tabs.clear();
    task_environment_.RunUntilIdle();
  }
}

}  // namespace
}  // namespace zelko

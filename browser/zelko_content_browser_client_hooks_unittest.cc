// The content browser client's URL, referrer, worker and user-agent hooks,
// asked by the real content layer: tabs of real profiles navigate through
// the browser's URL handler and send their referrers to a loopback server.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/farbling_session_tokens.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "browser/zelko_features.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/referrer.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/common/user_agent_metadata.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "url/origin.h"

namespace {

// The URL each navigation of a tab started with.
class NavigationStarts : public content::WebContentsObserver {
 public:
  // Observing begins here, so the recorder must exist before the tab is told to load; an earlier
  // navigation would be missed.
  explicit NavigationStarts(content::WebContents* web_contents)
      : content::WebContentsObserver(web_contents) {}
  // Called when a navigation starts, so the address is kept even if the load later fails. The
  // tests compare it with the address they asked for to see whether it was rewritten.
  void DidStartNavigation(content::NavigationHandle* handle) override {
    urls.push_back(handle->GetURL());
  }
  std::vector<GURL> urls;
};

// Gives each test the product's client and a testing profile. Tests that need untouched settings
// replace profile_ inside their loops.
class ZelkoContentBrowserClientHooksTest : public testing::Test {
 protected:
  ZelkoContentBrowserClientHooksTest() {
    // The URL handler is made with the client in place now.
    content::BrowserURLHandler::ResetForTesting();
    // Made in the body, when the members declared above profile_ already exist, so the preferences
    // embedder and browser process are in place.
    profile_ = TestingProfile::Builder().Build();
  }

  // Teardown order matters: the profile goes while the browser process and task environment still
  // exist, then the URL handler made with this client is dropped so that the next test does not
  // inherit it, and last the tasks left behind are run.
  ~ZelkoContentBrowserClientHooksTest() override {
    profile_.reset();
    content::BrowserURLHandler::ResetForTesting();
    task_environment_.RunUntilIdle();
  }

  // Looks the map up from the current profile_ on each call. A pointer kept from before profile_
  // was replaced belongs to the old profile.
  HostContentSettingsMap* map() {
    return HostContentSettingsMapFactory::GetForProfile(profile_.get());
  }

  // Members are destroyed in reverse order, so the task environment, declared first, outlives
  // everything that may post tasks to it.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // A reference into process_, so it has to be declared after it.
  TalvexContentBrowserClient& client_ = process_.client();
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(ZelkoContentBrowserClientHooksTest, ProductPageAddressesAreRewrittenBeforeTheyLoad) {
  // The legacy extension wallet is only reached where the user keeps it.
  auto keep_extension_wallet = [](TestingProfile* profile) {
    // Both steps are needed for the rewrite to the extension. The rows with
    // extension_installed_only do just the second one and expect the wallet address to stay as
    // typed.
    profile->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 2);
    extensions::ExtensionRegistryFactory::GetForBrowserContext(profile)->AddEnabled(
        "oolmffpbbihlpgdajlpdnjaoheeagiin");
  };
  // Rows are filled by position: the fourth value is off_the_record and the fifth
  // extension_installed_only. Shorter rows leave both false.
  struct Case {
    const char* typed;
    bool extension_wallet;
    const char* loaded;
    bool off_the_record = false;
    // The extension is installed, but the user's wallet is the native one.
    bool extension_installed_only = false;
  } cases[] = {
      {"redoze://wallet/", false, "redoze://wallet/", false, true},
      {"redoze://wallet/", false, "redoze://wallet/", true, true},
      {"talvex://adblock", false, "redoze://settings/shields/filters"},
      {"redoze://adblock/", false, "redoze://settings/shields/filters"},
      {"talvex://welcome", false, "redoze://welcome/"},
      {"redoze://welcome/anything?x=1", false, "redoze://welcome/"},
      {"redoze://wallet/", false, "redoze://wallet/"},
      {"redoze://wallet/", true,
       "redoze-extension://oolmffpbbihlpgdajlpdnjaoheeagiin/home.html"},
      {"talvex://wallet/", true, "talvex://wallet/"},
      {"http://adblock/", false, "http://adblock/"},
      // A private window asks its regular profile's wallet service.
      {"redoze://wallet/", true,
       "redoze-extension://oolmffpbbihlpgdajlpdnjaoheeagiin/home.html", true},
      {"redoze://wallet/", false, "redoze://wallet/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new profile for each row, so that a wallet choice or an enabled extension does not carry
    // over into the next.
    profile_ = TestingProfile::Builder().Build();
    if (c.extension_wallet) {
      keep_extension_wallet(profile_.get());
    }
    if (c.extension_installed_only) {
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())
          ->AddEnabled("oolmffpbbihlpgdajlpdnjaoheeagiin");
    }
    // The wallet setup above was done on the regular profile, so a private row passes only if the
    // lookup goes from the private profile back to the regular one.
    content::BrowserContext* context =
        c.off_the_record ? profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true)
                         : profile_.get();
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(context));
    NavigationStarts starts(tab.get());
    // A load started by the browser itself, as for a typed address. The start is expected before
    // this call returns, since no task is run before the check.
    tab->GetController().LoadURL(GURL(c.typed));
    // Exactly one start means the address was replaced before loading and not by a second
    // navigation. It also guards the index below.
    ASSERT_EQ(1u, starts.urls.size());
    EXPECT_EQ(GURL(c.loaded), starts.urls[0]);
    // The tab uses the profile's context, so it must be gone before the next row replaces
    // profile_.
    tab.reset();
    task_environment_.RunUntilIdle();
  }
}

TEST_F(ZelkoContentBrowserClientHooksTest, APageCannotReachTheProductPagesByTheirShortNames) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  NavigationStarts starts(tab.get());
  content::NavigationController::LoadURLParams params(GURL("talvex://welcome"));
  params.is_renderer_initiated = true;
  tab->GetController().LoadURLWithParams(params);
  ASSERT_EQ(1u, starts.urls.size());
  EXPECT_EQ(GURL("talvex://welcome"), starts.urls[0]);
}

// A navigation from an article of site.test to other.test, with the
// article's referrer policy sending everything; the server records what
// arrived.
TEST_F(ZelkoContentBrowserClientHooksTest, CrossOriginReferrersAreCutToTheOriginUnderShields) {
  // Declared before the server: its threads use them until it stops.
  std::mutex lock;
  // Keyed by path and query. Written by the request handler and read by the test, so both sides
  // take the lock.
  std::map<std::string, std::string> referers;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::map<std::string, std::string>* referers,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        // A missing header is stored as "(none)", which keeps it apart from a path that was never
        // requested; that one reads back as an empty string.
        auto referer = request.headers.find("Referer");
        std::lock_guard<std::mutex> hold(*lock);
        (*referers)[request.relative_url] =
            referer == request.headers.end() ? "(none)" : referer->second;
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<p>landed</p>");
        return response;
      },
      &lock, &referers));
  // The port is known only once the server has started, so the addresses and the expected values
  // are built after this.
  ASSERT_TRUE(server.Start());
  const std::string port = server.GetURL("/").port();
  // Never loaded: it serves as the referrer of each navigation and as the site whose settings the
  // rows change.
  const GURL article("http://site.test:" + port + "/article?id=7");

  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and get the map and the article as
    // arguments.
    void (*settings)(HostContentSettingsMap* map, const GURL& article);
    const char* target_host;
    // What other.test (or site.test) receives.
    std::string expected;
  } cases[] = {
      {"shields up", [](HostContentSettingsMap*, const GURL&) {}, "other.test",
       "http://site.test:" + port + "/"},
      {"referrers allowed for the article's site",
       [](HostContentSettingsMap* map, const GURL& article) {
         map->SetContentSettingDefaultScope(article, GURL(), ContentSettingsType::ZELKO_REFERRERS,
                                            CONTENT_SETTING_ALLOW);
       },
       "other.test", article.spec()},
      {"shields down for the article's site",
       [](HostContentSettingsMap* map, const GURL& article) {
         zelko_shields::SetZelkoShieldsEnabled(map, false, article);
       },
       "other.test", article.spec()},
      {"the same origin keeps the whole referrer", [](HostContentSettingsMap*, const GURL&) {},
       "site.test", article.spec()},
  };
  // Numbers the landing pages, /landing-0 to /landing-3, so that each row reads its own entry and
  // not one left by an earlier row.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile_ = TestingProfile::Builder().Build();
    // The host rules belong to the profile's storage partition, so they are added again for each
    // new profile.
    for (const char* host : {"site.test", "other.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    // Must come after profile_ is replaced, so that map() returns the new profile's settings, and
    // before the load that depends on them.
    c.settings(map(), article);
    const std::string path = "/landing-" + std::to_string(n++);
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    // Made before the load begins, so that its end cannot be missed.
    content::LoadStopWaiter waiter(tab.get());
    content::NavigationController::LoadURLParams params(
        GURL("http://" + std::string(c.target_host) + ":" + port + path));
    // This policy would send the full address everywhere, so a shortened referrer can only be the
    // browser's doing.
    params.referrer =
        content::Referrer(article, network::mojom::ReferrerPolicy::kAlways);
    tab->GetController().LoadURLWithParams(params);
    waiter.Wait();
    std::lock_guard<std::mutex> hold(lock);
    // Had the request never arrived, the lookup would give an empty string, which matches no row.
    EXPECT_EQ(c.expected, referers[path]);
  }
}

TEST_F(ZelkoContentBrowserClientHooksTest, CapCrossOriginReferrerKeepsOnlyTheOrigin) {
  const GURL referrer("https://example.com/path?q");
  // Starts with an address that no call should produce, so a result left unwritten would show.
  content::Referrer output(GURL("https://untouched.test/"),
                           network::mojom::ReferrerPolicy::kAlways);
  // The base case: the referrer goes to another origin with the first flag false and the second
  // true. Path and query are dropped and the policy is replaced as well.
  EXPECT_TRUE(zelko_shields::ComputeCappedReferrer(false, true, referrer,
                                                    GURL("https://example.org/"), &output));
  EXPECT_EQ(GURL("https://example.com/"), output.url);
  EXPECT_EQ(network::mojom::ReferrerPolicy::kStrictOriginWhenCrossOrigin, output.policy);

  const content::Referrer before = output;
  // This and the next three calls each change one input of the base case: same origin, first flag
  // true, second flag false, empty referrer. Each must return false and leave the output address
  // alone.
  EXPECT_FALSE(zelko_shields::ComputeCappedReferrer(false, true, referrer,
                                                     GURL("https://example.com/other"), &output));
  EXPECT_FALSE(zelko_shields::ComputeCappedReferrer(true, true, referrer,
                                                     GURL("https://example.org/"), &output));
  EXPECT_FALSE(zelko_shields::ComputeCappedReferrer(false, false, referrer,
                                                     GURL("https://example.org/"), &output));
  EXPECT_FALSE(zelko_shields::ComputeCappedReferrer(false, true, GURL(),
                                                     GURL("https://example.org/"), &output));
  EXPECT_EQ(before.url, output.url);
  // From a secure page to an insecure one nothing is left.
  EXPECT_TRUE(zelko_shields::ComputeCappedReferrer(false, true, referrer,
                                                    GURL("http://example.org/"), &output));
  EXPECT_TRUE(output.url.is_empty());
}

// The levels are not in order of strength: 0 is standard, 1 is no protection and 2 is strict. Of
// these, only 2 goes with fingerprinting not being allowed.
TEST_F(ZelkoContentBrowserClientHooksTest, WorkersRunWithTheirSitesFingerprintingLevel) {
  const GURL site("https://site.test/worker.js");
  struct Case {
    const char* name;
    void (*settings)(HostContentSettingsMap* map, const GURL& site);
    uint8_t level;
    bool allowed;
  } cases[] = {
      {"standard", [](HostContentSettingsMap*, const GURL&) {}, 0, true},
      {"strict",
       [](HostContentSettingsMap* map, const GURL& site) {
         zelko_shields::SetFingerprintingControlType(map, zelko_shields::BLOCK, site);
       },
       2, false},
      {"allowed",
       [](HostContentSettingsMap* map, const GURL& site) {
         zelko_shields::SetFingerprintingControlType(map, zelko_shields::ALLOW, site);
       },
       1, true},
      {"strict with shields down",
       [](HostContentSettingsMap* map, const GURL& site) {
         // The strict setting alone gives level 2, as in the second row. Turning the shields off
         // overrides it and gives 1.
         zelko_shields::SetFingerprintingControlType(map, zelko_shields::BLOCK, site);
         zelko_shields::SetZelkoShieldsEnabled(map, false, site);
       },
       1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile_ = TestingProfile::Builder().Build();
    c.settings(map(), site);
    EXPECT_EQ(c.level, client_.GetWorkerFarblingLevel(site, profile_.get()));
    EXPECT_EQ(c.allowed, client_.IsWorkerFingerprintingAllowed(site, profile_.get()));
  }
  // Without a profile there is nothing to protect by.
  EXPECT_EQ(1, client_.GetWorkerFarblingLevel(site, nullptr));
}

TEST_F(ZelkoContentBrowserClientHooksTest, ClientHintsNameOnlyTheMajorVersion) {
  const content::UserAgentMetadata platform = content::GetDefaultUserAgentMetadata();
  // Asked for without the user-agent switch, so this is the shortened form to compare with the
  // platform's own data.
  const content::UserAgentMetadata reduced = client_.GetUserAgentMetadata();
  EXPECT_EQ(platform.brand_version_list, reduced.brand_version_list);
  // Stops the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(platform.brand_full_version_list.size(), reduced.brand_full_version_list.size());
  for (size_t i = 0; i < reduced.brand_full_version_list.size(); ++i) {
    // The part before the first dot is kept: 126.0.6478.57 becomes 126 and then 126.0.0.0. A
    // version without a dot would be kept whole before the zeros are added.
    const std::string& full = platform.brand_full_version_list[i].version;
    EXPECT_EQ(full.substr(0, full.find('.')) + ".0.0.0",
              reduced.brand_full_version_list[i].version);
  }
  // Written out by hand, so it has to follow when the browser's major version changes.
  EXPECT_EQ("126.0.0.0", reduced.full_version);
  EXPECT_EQ(platform.platform, reduced.platform);

  // With a user agent given, the metadata must equal the platform's, full versions included. The
  // client is asked again because its answer depends on the switch.
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII("user-agent", "Custom/1.0");
  EXPECT_EQ(platform, client_.GetUserAgentMetadata());
  // The command line is shared by the whole process, so a switch left here would change the
  // results of later tests.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("user-agent");
}

TEST_F(ZelkoContentBrowserClientHooksTest, WebBluetoothAndIsolatedWebAppsStayOff) {
  const url::Origin origin = url::Origin::Create(GURL("https://site.test/"));
  using Result = content::ContentBrowserClient::AllowWebBluetoothResult;
  EXPECT_EQ(Result::kBlockGloballyDisabled,
            client_.AllowWebBluetooth(profile_.get(), origin, origin));
  {
    // Enabled just for this block; the feature returns to its earlier state at the closing brace.
    base::test::ScopedFeatureList bluetooth(zelko::features::kZelkoWebBluetoothAPI);
    EXPECT_EQ(Result::kAllow, client_.AllowWebBluetooth(profile_.get(), origin, origin));
  }
  EXPECT_FALSE(client_.AreIsolatedWebAppsEnabled(profile_.get()));
}

}  // namespace

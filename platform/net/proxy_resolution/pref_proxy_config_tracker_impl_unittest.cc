/*
 * Tests the parsing of proxy rules, the reading of the proxy setting and the service that follows
 * it. A scoped helper swaps the process-wide command line, and its scopes may nest. The fixture
 * installs a command line without switches and registers the preference, after which a test writes
 * the preference and compares the outcome. The tracking test pairs a recording observer with a
 * fixed base service, and its steps build on one another.
 */
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "net/proxy_resolution/proxy_config.h"
#include "gtest/gtest.h"

namespace {

using Availability = net::ProxyConfigService::ConfigAvailability;
using Type = net::ProxyConfig::ProxyRules::Type;

// Replaces the process's command line for one test and puts it back.
class ScopedProcessCommandLine {
 public:
  explicit ScopedProcessCommandLine(std::vector<std::string> args) {
    if (base::CommandLine::InitializedForCurrentProcess()) {
      // The arguments are saved before Reset, since Reset destroys the object they are read from.
      saved_ = base::CommandLine::ForCurrentProcess()->argv();
      base::CommandLine::Reset();
    }
    // Element 0 of argv is the program name, so without this entry the first switch would be taken
    // for it.
    args.insert(args.begin(), "talvex_test");
    // Pointers are gathered after the insert above, which may move the strings and would leave
    // earlier c_str() results dangling.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
      argv.push_back(arg.c_str());
    }
    base::CommandLine::Init(static_cast<int>(argv.size()), argv.data());
  }
  ~ScopedProcessCommandLine() {
    base::CommandLine::Reset();
    // Empty when no command line existed before this scope; the process is then left without one
    // again. Otherwise an inner scope hands back the arguments of the outer one.
    if (!saved_.empty()) {
      std::vector<const char*> argv;
      for (const std::string& arg : saved_) {
        argv.push_back(arg.c_str());
      }
      base::CommandLine::Init(static_cast<int>(argv.size()), argv.data());
    }
  }

 private:
  base::CommandLine::StringVector saved_;
};

// Keeps the notifications in order, so a test can check both the latest one and that no extra one
// arrived.
class RecordingObserver : public net::ProxyConfigService::Observer {
 public:
  void OnProxyConfigChanged(const net::ProxyConfigWithAnnotation& config,
                            Availability availability) override {
    configs.push_back(config.value());
    availabilities.push_back(availability);
  }
  std::vector<net::ProxyConfig> configs;
  std::vector<Availability> availabilities;
};

base::Value::Dict ProxyPref(const std::string& mode, const std::string& server = "") {
  base::Value::Dict dict;
  dict.Set("mode", mode);
  // An empty server leaves the key out, so the empty fixed_servers case tests a missing entry, not
  // a blank one.
  if (!server.empty()) {
    dict.Set("server", server);
  }
  return dict;
}

// " a:1 , b:2 " loses its blanks, and "HTTP = h:1" has its scheme trimmed and lower-cased. gopher
// matches no list, so the type stays EMPTY. In "http=h:1;all:9" the entry without a scheme
// discards the http list already read and becomes the single list.
TEST(ProxyRulesTest, ParsesListsForAllOrPerScheme) {
  struct Case {
    const char* text;
    Type type;
    std::string single, http, https, fallback;
  } cases[] = {
      {"", Type::EMPTY, "", "", "", ""},
      {"proxy:80", Type::PROXY_LIST, "proxy:80", "", "", ""},
      {" a:1 , b:2 ", Type::PROXY_LIST, "a:1,b:2", "", "", ""},
      {"http=h:1;https=s:2", Type::PROXY_LIST_PER_SCHEME, "", "h:1", "s:2", ""},
      {"HTTP = h:1;socks=k:3", Type::PROXY_LIST_PER_SCHEME, "", "h:1", "", "k:3"},
      {"gopher=g:1", Type::EMPTY, "", "", "", ""},
      {"http=h:1;all:9", Type::PROXY_LIST, "all:9", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    net::ProxyConfig::ProxyRules rules;
    rules.ParseFromString(c.text);
    EXPECT_EQ(rules.type, c.type);
    EXPECT_EQ(rules.single_proxies.ToDebugString(), c.single);
    EXPECT_EQ(rules.proxies_for_http.ToDebugString(), c.http);
    EXPECT_EQ(rules.proxies_for_https.ToDebugString(), c.https);
    EXPECT_EQ(rules.fallback_proxies.ToDebugString(), c.fallback);
  }
}

class PrefProxyConfigTrackerImplTest : public testing::Test {
 protected:
  PrefProxyConfigTrackerImplTest() {
    PrefProxyConfigTrackerImpl::RegisterPrefs(prefs_.registry());
  }
  // Hides the test runner's own switches, which could otherwise win over the preferences under
  // test.
  ScopedProcessCommandLine command_line_{{}};
  TestingPrefServiceSimple prefs_;
};

TEST_F(PrefProxyConfigTrackerImplTest, ReadsEachPreferenceMode) {
  struct Case {
    const char* mode;
    const char* server;
    Availability availability;
    bool direct;
    Type rules;
  } cases[] = {
      {"direct", "", Availability::CONFIG_VALID, true, Type::EMPTY},
      {"fixed_servers", "p:8080", Availability::CONFIG_VALID, false, Type::PROXY_LIST},
      {"fixed_servers", "https=p:1", Availability::CONFIG_VALID, false,
       Type::PROXY_LIST_PER_SCHEME},
      {"fixed_servers", "", Availability::CONFIG_UNSET, true, Type::EMPTY},
      {"auto_detect", "", Availability::CONFIG_VALID, false, Type::EMPTY},
      {"pac_script", "", Availability::CONFIG_UNSET, true, Type::EMPTY},
      {"system", "", Availability::CONFIG_UNSET, true, Type::EMPTY},
      {"bogus", "", Availability::CONFIG_UNSET, true, Type::EMPTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.server);
    prefs_.SetDict(proxy_config::prefs::kProxy, ProxyPref(c.mode, c.server));
    // Fresh on each pass: an unset result leaves it as built, which is why the unset rows expect a
    // direct configuration. The auto_detect row has EMPTY rules too, yet is not direct.
    net::ProxyConfigWithAnnotation config;
    EXPECT_EQ(PrefProxyConfigTrackerImpl::ReadPrefConfig(&prefs_, &config), c.availability);
    EXPECT_EQ(config.value().is_direct(), c.direct);
    EXPECT_EQ(config.value().proxy_rules().type, c.rules);
  }
  // Unregistered preference: nothing asked for.
  TestingPrefServiceSimple bare;
  net::ProxyConfigWithAnnotation config;
  EXPECT_EQ(PrefProxyConfigTrackerImpl::ReadPrefConfig(&bare, &config),
            Availability::CONFIG_UNSET);
}

TEST_F(PrefProxyConfigTrackerImplTest, CommandLineSwitchWinsOverThePreference) {
  prefs_.SetDict(proxy_config::prefs::kProxy, ProxyPref("direct"));
  {
    // Nested in the fixture's scope, whose command line without switches comes back at the closing
    // brace.
    ScopedProcessCommandLine switches({"--proxy-server=cmd:3128"});
    net::ProxyConfigWithAnnotation config;
    EXPECT_EQ(PrefProxyConfigTrackerImpl::ReadPrefConfig(&prefs_, &config),
              Availability::CONFIG_VALID);
    EXPECT_EQ(config.value().proxy_rules().single_proxies.ToDebugString(), "cmd:3128");
  }
  {
    ScopedProcessCommandLine switches({"--no-proxy-server", "--proxy-server=cmd:3128"});
    net::ProxyConfigWithAnnotation config;
    // With no pref service at all, the switches alone give the answer, and no-proxy-server beats
    // the server given beside it.
    EXPECT_EQ(PrefProxyConfigTrackerImpl::ReadPrefConfig(nullptr, &config),
              Availability::CONFIG_VALID);
    EXPECT_TRUE(config.value().is_direct());
  }
}

TEST_F(PrefProxyConfigTrackerImplTest, TrackingServiceFollowsPrefsOverTheSystem) {
  // Starting as CONFIG_PENDING makes a passed-through answer distinguishable from a valid
  // preference.
  auto system = std::make_unique<net::ProxyConfigServiceFixed>(
      net::ProxyConfigWithAnnotation::CreateDirect(), Availability::CONFIG_PENDING);
  // Kept to drive the base service after ownership moves; it stays valid while the tracking
  // service lives.
  net::ProxyConfigServiceFixed* system_raw = system.get();
  PrefProxyConfigTrackerImpl tracker(&prefs_, nullptr);
  std::unique_ptr<net::ProxyConfigService> service =
      tracker.CreateTrackingProxyConfigService(std::move(system));
  RecordingObserver observer;
  service->AddObserver(&observer);

  // No preference: the system's answer, and its changes.
  net::ProxyConfigWithAnnotation config;
  EXPECT_EQ(service->GetLatestProxyConfig(&config), Availability::CONFIG_PENDING);
  net::ProxyConfig system_proxy;
  system_proxy.proxy_rules().ParseFromString("sys:1");
  system_raw->SetConfig(net::ProxyConfigWithAnnotation(system_proxy, {}));
  ASSERT_EQ(observer.configs.size(), 1u);
  EXPECT_EQ(observer.configs.back(), system_proxy);

  // A preference hides the system's configuration and its changes.
  prefs_.SetDict(proxy_config::prefs::kProxy, ProxyPref("fixed_servers", "pref:2"));
  ASSERT_EQ(observer.configs.size(), 2u);
  EXPECT_EQ(observer.configs.back().proxy_rules().single_proxies.ToDebugString(), "pref:2");
  system_raw->SetConfig(net::ProxyConfigWithAnnotation::CreateDirect());
  // The base service did change to direct, but observers are not told while the preference is set;
  // the change shows in the next step.
  EXPECT_EQ(observer.configs.size(), 2u);
  ASSERT_EQ(service->GetLatestProxyConfig(&config), Availability::CONFIG_VALID);
  EXPECT_EQ(config.value().proxy_rules().single_proxies.ToDebugString(), "pref:2");

  // Back to "system": the system's current configuration shows again.
  prefs_.SetDict(proxy_config::prefs::kProxy, ProxyPref("system"));
  ASSERT_EQ(observer.configs.size(), 3u);
  EXPECT_TRUE(observer.configs.back().is_direct());
  EXPECT_EQ(observer.availabilities.back(), Availability::CONFIG_VALID);

  // Detached: preference changes are no longer followed.
  tracker.DetachFromPrefService();
  prefs_.SetDict(proxy_config::prefs::kProxy, ProxyPref("fixed_servers", "late:3"));
  EXPECT_EQ(observer.configs.size(), 3u);
  // The observer is declared after the service and so is destroyed first; it must leave the list
  // before then.
  service->RemoveObserver(&observer);
}

TEST_F(PrefProxyConfigTrackerImplTest, TrackerOutlivedByItsServiceOrTheOtherWay) {
  auto tracker = std::make_unique<PrefProxyConfigTrackerImpl>(&prefs_, nullptr);
  auto service = tracker->CreateTrackingProxyConfigService(
      net::ProxyConfigService::CreateSystemProxyConfigService(nullptr));
  service.reset();
  // A change after the service went away touches nothing.
  prefs_.SetDict(proxy_config::prefs::kProxy, ProxyPref("direct"));
  tracker.reset();
}

}  // namespace

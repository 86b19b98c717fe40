/*
 * Tests the command-line editing, the process-wide clients and a whole headless browser run. The
 * run is observed through a log handler, CaptureSteps, which collects the start-up step messages
 * into the vector g_steps points to; the test then compares that list with the expected order.
 * Much of what the tests touch is process-wide (command line, log handler, preference embedder,
 * at-exit manager), so each test sets up what it needs and the start-up test puts its changes back
 * before checking results.
 */
#include "durezevi_src/app/talvex_main_delegate.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "base/apple/library_directories.h"
#include "base/at_exit.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "redoze/browser/extensions/manifest_v2_deprecation.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "content/public/app/content_main.h"
#include "content/public/browser/child_process_security_policy.h"
#include "base/strings/string_split.h"
#include "durezevi_src/app/command_line_editor.h"
#include "gtest/gtest.h"
#include "renderer/frame/web_api_hooks.h"

namespace {

// Each row gives the user's arguments, whether the product asks to disable DnsOverHttps, and the
// two lists expected afterwards. In row two the user's enabling beats the product's disabling. In
// row four B is both enabled and disabled by the user, and disabling wins, leaving A enabled. In
// the last row blanks and empty entries are dropped, so " A ,, C " becomes "A,C".
TEST(CommandLineEditorTest, FeatureListsAreMergedAsTheUserAskedForThem) {
  struct Case {
    std::vector<std::string> argv;
    bool disable_doh;
    const char* enable;
    const char* disable;
  } cases[] = {
      {{"x", "--disable-features=DnsOverHttps"}, false, "", "DnsOverHttps"},
      {{"x", "--enable-features=DnsOverHttps"}, true, "DnsOverHttps", ""},
      {{"x"}, true, "", "DnsOverHttps"},
      {{"x", "--enable-features=A,B", "--disable-features=B"}, false, "A", "B"},
      {{"x", "--enable-features= A ,, C "}, false, "A,C", ""},
  };
  for (const Case& c : cases) {
    base::CommandLine command_line(c.argv);
    CommandLineEditor editor(&command_line);
    std::unordered_set<std::string> disabled;
    if (c.disable_doh) {
      disabled.insert("DnsOverHttps");
    }
    editor.MergeDisabledFeatures(disabled);
    editor.WriteFeatures();
    // A switch that is absent reads as an empty string, so an expected "" matches both a missing
    // list and an empty one.
    std::string enable = command_line.GetSwitchValueASCII("enable-features");
    // Sets have no order: compare sorted.
    std::vector<std::string> got = base::SplitString(
        enable, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    std::sort(got.begin(), got.end());
    std::string joined;
    for (const std::string& name : got) {
      joined += (joined.empty() ? "" : ",") + name;
    }
    EXPECT_EQ(c.enable, joined) << c.argv.back();
    // This list is compared without sorting, which works because no row expects more than one
    // disabled name. A row with two would need the treatment given to the enabled list.
    EXPECT_EQ(c.disable, command_line.GetSwitchValueASCII("disable-features"))
        << c.argv.back();
  }
}

// One switch is given by the user and one is not, so both outcomes of AddSwitchASCII are covered:
// the first keeps its value, the second receives the product's.
TEST(CommandLineEditorTest, SwitchesTheUserGaveWin) {
  base::CommandLine command_line(
      std::vector<std::string>{"x", "--lso-url=https://mine.example"});
  CommandLineEditor editor(&command_line);
  editor.AddSwitchASCII("lso-url", TalvexMainDelegate::kPlaceholderLsoUrl);
  editor.AddSwitchASCII("variations-server-url",
                        TalvexMainDelegate::kVariationsServerUrl);
  EXPECT_EQ("https://mine.example", command_line.GetSwitchValueASCII("lso-url"));
  EXPECT_EQ(TalvexMainDelegate::kVariationsServerUrl,
            command_line.GetSwitchValueASCII("variations-server-url"));
  // The lengths catch an accidental edit of the constants. The first is two entries of 44
  // characters and a comma: 44 + 1 + 44 = 89. The last constant is defined with the service
  // domains, so a change there shows up here too.
  EXPECT_EQ(89u, std::string(TalvexMainDelegate::kOriginTrialPublicKeys).size());
  EXPECT_EQ(25u, std::string(TalvexMainDelegate::kPlaceholderLsoUrl).size());
  EXPECT_EQ(41u, std::string(TalvexMainDelegate::kUpdateSourceUrl).size());
}

// The log handler is a plain function and can carry no state, so it finds its target here. Null
// means that nothing is being collected.
std::vector<std::string>* g_steps = nullptr;

bool CaptureSteps(logging::LogSeverity, const char*, int,
                  const std::string& message) {
  constexpr char kPrefix[] = "Startup step: ";
  // The prefix is searched for anywhere in the message, since the logging header comes before it.
  size_t at = message.find(kPrefix);
  if (g_steps && at != std::string::npos) {
    // sizeof counts the terminating null, hence the minus one: the prefix is 14 characters long. A
    // message ending in "Startup step: usage ping created" and a newline yields "usage ping
    // created".
    std::string step = message.substr(at + sizeof(kPrefix) - 1);
    while (!step.empty() && (step.back() == '\n' || step.back() == '\r')) {
      step.pop_back();
    }
    g_steps->push_back(step);
  }
  // True tells the logging code that the message has been dealt with, so nothing is printed
  // through the usual route while this handler is installed, whether or not it was a step.
  return true;
}

TEST(TalvexMainDelegateTest, ProcessClientsAreMadeOnceAndTornDownAtExit) {
  TalvexMainDelegate delegate;
  {
    // Its destructor at the end of this block runs the registered callbacks and deletes both
    // clients, so the pointers below must not be used past the block.
    base::AtExitManager exit_manager;
    // Two threads asking at once get the one client.
    content::ContentRendererClient* renderer[2] = {};
    content::ContentUtilityClient* utility[2] = {};
    // Each thread writes only its own array slots, and they are read only after both joins, so the
    // test itself needs no lock.
    std::thread a([&] {
      renderer[0] = delegate.CreateContentRendererClient();
      utility[0] = delegate.CreateContentUtilityClient();
    });
    std::thread b([&] {
      renderer[1] = delegate.CreateContentRendererClient();
      utility[1] = delegate.CreateContentUtilityClient();
    });
    a.join();
    b.join();
    ASSERT_TRUE(renderer[0]);
    ASSERT_TRUE(utility[0]);
    EXPECT_EQ(renderer[0], renderer[1]);
    EXPECT_EQ(utility[0], utility[1]);
    // Another delegate of the same process hands out the same clients.
    TalvexMainDelegate other;
    EXPECT_EQ(renderer[0], other.CreateContentRendererClient());
    EXPECT_EQ(utility[0], other.CreateContentUtilityClient());
  }
  // A later request (the next run in this process) makes a new one.
  {
    base::AtExitManager exit_manager;
    // Only non-null is checked. Comparing with the earlier address would prove nothing, as the
    // allocator may hand out the same memory again.
    ASSERT_TRUE(delegate.CreateContentRendererClient());
  }
}

// Runs the real ContentMain in this process on a fresh user-data directory, then checks the steps
// logged, the files left behind and the process-wide settings the run made.
TEST(TalvexStartupTest, HeadlessRunGoesThroughTheProductStepsInOrder) {
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  // The profile asks for its cache to be cleared when the browser exits.
  const base::FilePath profile_dir = user_data.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(profile_dir));
  // It also asks for its site settings to go, and has one.
  ASSERT_TRUE(base::WriteFile(
      profile_dir.Append("Preferences"),
      R"({"browser": {"clear_data": {"cache_on_exit": true,
                                     "site_settings_on_exit": true}},
          "profile": {"content_settings": {"exceptions": {"javascript": {
              "https://blocked.example:443,*": {"setting": 2}}}}}})"));

  std::vector<std::string> steps;
  g_steps = &steps;
  logging::LogMessageHandler old_handler = logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CaptureSteps);
  // CommandLine::Init keeps a command line that already exists, so the test runner's own must go
  // before ContentMain is given the arguments below.
  base::CommandLine::Reset();
  first_run::ResetCachedSentinelDataForTesting();
  browser_shutdown::ResetShutdownTypeForTesting();
  // Starting from false makes the check after the run meaningful: if the version 2 warning is
  // missing then, the run itself silenced it.
  extensions::SetManifestV2DeprecationWarningSilenced(false);
  // Kept in a named string because argv holds only a pointer to its characters, which must stay
  // valid until ContentMain returns.
  const std::string user_data_switch =
      "--user-data-dir=" + user_data.GetPath().value();
  std::vector<const char*> argv = {"Talvex Browser", "--headless",
                                   "--quit-after-startup-for-testing", "--v=1",
                                   user_data_switch.c_str()};
  // Per-user state (the Dock's record) goes to the run's own Library.
  base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                             user_data.GetPath().Append("Library"));
  int result = 0;
  {
    // The inner block destroys the delegate before the process-wide state is put back.
    TalvexMainDelegate delegate;
    content::ContentMainParams params(&delegate);
    params.argc = static_cast<int>(argv.size());
    params.argv = argv.data();
    result = content::ContentMain(params);
  }
  base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser, base::FilePath());
  // No ASSERT stands between installing the handler and this point, so a failed check cannot skip
  // the restoring.
  logging::SetLogMessageHandler(old_handler);
  logging::SetVlogLevel(0);
  // The pointer refers to a local vector of this test and would dangle once the test returns.
  g_steps = nullptr;
  // BasicStartupComplete installed the product's embedder for the whole process; later tests
  // should not inherit it.
  SetBrowserPrefsEmbedder(nullptr);
  base::CommandLine::Reset();

  EXPECT_EQ(0, result);
  // The whole list is compared, so a step that is added, dropped, renamed or moved fails the test,
  // and a new start-up step has to be entered here at its place. The first two come from the
  // delegate's own hooks.
  EXPECT_EQ((std::vector<std::string>{
                "TalvexMainDelegate: resource packs added",
                "TalvexMainDelegate::PostEarlyInitialization",
                "ZelkoBrowserProcessImpl constructed",
                "referral service created",
                "usage statistics created",
                "usage ping created",
                "process metrics created",
                "ZelkoBrowserProcessImpl::Init",
                "web-safe schemes ipfs, ipns",
                // Once the threads exist, the client takes safe browsing.
                "safe-browsing service taken",
                "ZelkoBrowserMainParts::PreMainMessageLoopRun",
                "keyed-service factories built",
                "ZelkoBrowserMainExtraParts::PreProfileInit",
                "ZelkoProfileManager::InitProfileUserPrefs",
                "ZelkoProfileManager::DoFinalInitForServices",
                "TalvexProfileManager::DoFinalInitForServices",
                "ZelkoBrowserMainExtraParts::PostBrowserStart",
                "ZelkoBrowserProcessImpl::StartServices",
                "network-time tracker ready",
                // The first window, headless, on the last used profile.
                "browser window opened",
                // A first run asks whether the browser is the default; the
                // stand-in shell says it is not.
                "default-browser check: not the default browser",
                "ZelkoBrowserMainParts::PostBrowserStart",
                "ZelkoBrowserMainExtraParts::PreMainMessageLoopRun",
                "usage statistics started",
                "window tracker made, uptime counted",
                "ZelkoBrowserMainParts::PreShutdown",
                "ZelkoClearBrowsingData::ClearOnExit",
                "ZelkoClearBrowsingData::ClearOnExit done",
                "ZelkoBrowserProcessImpl::StartTearDown",
                "usage ping and referral service destroyed",
                "ZelkoBrowserProcessImpl::PostDestroyThreads",
            }),
            steps);
  // Local state and the profile were written; the first run is recorded.
  EXPECT_TRUE(base::PathExists(user_data.GetPath().Append("Local State")));
  EXPECT_TRUE(base::PathExists(user_data.GetPath().Append("First Run")));
  // The usage-statistics notice was offered above the first window's tab;
  // a first run counts as told, and says so in local state.
  std::string local_state;
  ASSERT_TRUE(base::ReadFileToString(user_data.GetPath().Append("Local State"), &local_state));
  // The match is on exact text, with no space after the colon, so it relies on local state being
  // written as compact JSON.
  EXPECT_NE(std::string::npos, local_state.find(R"("notice_acknowledged":true)")) << local_state;
  // The site setting was removed before the profile was written.
  std::string preferences;
  ASSERT_TRUE(base::ReadFileToString(profile_dir.Append("Preferences"), &preferences));
  EXPECT_EQ(std::string::npos, preferences.find("blocked.example")) << preferences;
  // The request to clear on exit must itself survive. Together with the check above, this shows
  // that the site's exception was removed rather than the whole file lost.
  EXPECT_NE(std::string::npos, preferences.find("site_settings_on_exit"));
  // An unpacked manifest-version-2 extension gets no deprecation warning.
  EXPECT_TRUE(extensions::GetManifestVersionInstallWarnings(2).empty());
  extensions::SetManifestV2DeprecationWarningSilenced(false);
  // With silencing off again, version 2 yields one warning, which proves that the empty result
  // before came from silencing. Version 3 yields none even now.
  EXPECT_EQ(1u, extensions::GetManifestVersionInstallWarnings(2).size());
  EXPECT_TRUE(extensions::GetManifestVersionInstallWarnings(3).empty());
  // Renderers may load IPFS addresses.
  EXPECT_TRUE(content::ChildProcessSecurityPolicy::GetInstance()->IsWebSafeScheme("ipfs"));
  // The policy object is a process-wide singleton, so what the run registered can still be read
  // after ContentMain has returned.
  EXPECT_TRUE(content::ChildProcessSecurityPolicy::GetInstance()->IsWebSafeScheme("ipns"));
}

}  // namespace

// PSST end to end: the real browser-process object with its rule registry,
// the PSST component registered with the real component updater and found
// installed on disk, the content browser client attaching the tab helper,
// renderers on their own threads running the scripts, and https pages on
// the loopback server.
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/required_tool.h"
#include "base/test/run_command.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/test/run_script_in_page.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/psst/browser/content/psst_tab_helper.h"
#include "components/psst/browser/core/psst_component_installer.h"
#include "components/psst/browser/core/psst_features.h"
#include "components/psst/browser/core/psst_rule_registry.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

// site.test's test answers a promise of true, so its policy runs;
// other.test's answers the string "true", so its policy never runs. Both
// policies leave a mark on the page.
constexpr char kRules[] = R"([
  {"include": ["https://site.test/*"], "exclude": ["https://site.test/excluded*"],
   "test_script": "site/test.js", "policy_script": "site/policy.js", "version": 1},
  {"include": ["https://other.test/*"],
   "test_script": "other/test.js", "policy_script": "other/policy.js", "version": 1}
])";

// Builds a small browser around one profile. The constructor sets up the process, clients and
// renderers; SetUp adds the server and the installed component, where assertions can stop a test
// early. Tests then open tabs, load pages and read the marks that scripts leave on the body.
class PsstTest : public testing::Test {
 protected:
  PsstTest() {
    // Switched on before the process object and the tabs exist, so whatever asks for the feature
    // during their setup sees it enabled.
    features_.InitAndEnableFeature(psst::features::kZelkoPsst);
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    // Points the updater at the temporary directory before the process object is created, so that
    // it finds only what InstallComponent puts there.
    EXPECT_TRUE(base::PathService::Override(component_updater::DIR_COMPONENT_USER,
                                            user_data_.GetPath().Append("components")));
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    // Takes a plain pointer to the startup data, which is therefore declared before the process
    // and outlives it.
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // The factories come before the profile, so that its services can be made along with it.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // Renderers run inside the test process and use this client, which has to stay alive until the
    // destructor unregisters them.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }

  // Takes things down in roughly the reverse order of the constructor: no new renderers, then the
  // profile, then the clients and the process. The queue is drained at the end, while the
  // temporary directory still exists.
  ~PsstTest() override {
    // An empty factory replaces the one that refers to renderer_client_.
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
    // The override is global to the process and would otherwise send later tests to a deleted
    // directory.
    base::PathService::RemoveOverrideForTests(component_updater::DIR_COMPONENT_USER);
  }

  void SetUp() override {
    // The pages are https: the rules match nothing else.
    const base::FilePath cert = user_data_.GetPath().Append("cert.pem");
    const base::FilePath key = user_data_.GetPath().Append("key.pem");
    // Makes a self-signed certificate valid for both host names, so one server can play both
    // sites. The paths are quoted for the shell, as a temporary directory may contain characters
    // it treats specially.
    if (!base::test::RunShellCommand(
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2"
            " -subj /CN=site.test -addext subjectAltName=DNS:site.test,DNS:other.test"
            " -keyout " + base::test::ShellQuote(key.value()) +
            " -out " + base::test::ShellQuote(cert.value()) + " 2>/dev/null")) {
      SKIP_OR_FAIL_WITHOUT_TOOL("openssl is missing");
    }
    std::string pem;
    // The same certificate serves as the server's own and, below, as the root the profiles trust;
    // being self-signed, it needs no other issuer.
    ASSERT_TRUE(base::ReadFileToString(cert, &pem));
    server_.SetCertificateFiles(cert.value(), key.value());
    server_.RegisterRequestHandler(base::BindRepeating(&PsstTest::Serve));
    ASSERT_TRUE(server_.Start());
    // The private profile has a storage partition of its own, so it needs the trust and the host
    // rules as well. Without them its page would fail to load, and the missing mark would prove
    // nothing.
    for (Profile* profile : {static_cast<Profile*>(profile_.get()),
                             profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true)}) {
      content::StoragePartition* partition = profile->GetDefaultStoragePartition();
      partition->SetRootCertificatesForTesting(pem);
      for (const char* host : {"site.test", "other.test"}) {
        // The test names exist in no public DNS, so they are mapped to the loopback address.
        partition->AddHostResolverRule(host, "127.0.0.1");
      }
    }
    InstallComponent();
  }

  // Static, so the bound handler holds no pointer to the fixture. The body carries no attributes
  // of its own, so any mark found later was made by a script.
  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    response->set_content("<html><body><p>" + request.relative_url + "</p></body></html>");
    return response;
  }

  // Puts a version of the component on disk and registers the component,
  // which finds it and hands it to the registry.
  void InstallComponent() {
    // The layout is the one the updater looks for: component identifier, then version, with the
    // manifest inside. The script paths in the rules are relative to the "scripts" directory.
    const base::FilePath version = user_data_.GetPath()
                                       .Append("components")
                                       .Append(psst::kPsstComponentId)
                                       .Append("1.0.0");
    const base::FilePath scripts = version.Append("scripts");
    ASSERT_TRUE(base::CreateDirectory(scripts.Append("site")));
    ASSERT_TRUE(base::CreateDirectory(scripts.Append("other")));
    ASSERT_TRUE(base::WriteFile(version.Append("manifest.json"), R"({"version": "1.0.0"})"));
    ASSERT_TRUE(base::WriteFile(version.Append("psst.json"), kRules));
    // A promise as the answer checks that the result is awaited before it is compared with true.
    ASSERT_TRUE(base::WriteFile(scripts.Append("site").Append("test.js"),
                                "Promise.resolve(document.body !== null)"));
    ASSERT_TRUE(base::WriteFile(scripts.Append("site").Append("policy.js"),
                                "document.body.setAttribute('data-psst', 'site policy');"));
    // Leaves a mark and then ends with the string 'true', which is the script's answer. The mark
    // lets a test tell "ran and was refused" from "never ran".
    ASSERT_TRUE(base::WriteFile(scripts.Append("other").Append("test.js"),
                                "document.body.setAttribute('data-test', 'ran'); 'true'"));
    ASSERT_TRUE(base::WriteFile(scripts.Append("other").Append("policy.js"),
                                "document.body.setAttribute('data-psst', 'other policy');"));
    psst::PsstRuleRegistry* registry = process_->GetPsstRuleRegistry();
    ASSERT_TRUE(registry);
    base::RunLoop loaded;
    // Set before the registration, so the signal cannot be missed however soon the rules are
    // loaded.
    registry->SetOnRulesLoadedForTesting(loaded.QuitClosure());
    psst::RegisterPsstComponent(process_->component_updater(), registry->GetWeakPtr(),
                                base::DoNothing());
    // Blocks until the registry reports its rules; a page loaded earlier would find none and run
    // nothing.
    loaded.Run();
    // Both rules must have been parsed, or a test that expects no mark could pass for the wrong
    // reason.
    ASSERT_EQ(2u, registry->rules().size());
  }

  std::unique_ptr<content::WebContents> NewTab(Profile* profile) {
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile));
    // Attaches helpers the way the browser does for a new tab, so whether the PSST helper is there
    // depends on the profile and the feature, not on the test.
    TabHelpers::AttachTabHelpers(tab.get());
    return tab;
  }

  void Load(content::WebContents* tab, const GURL& url,
            content::RestoreType restore = content::RestoreType::kNotRestored) {
    // Created before the navigation starts, so a fast load cannot finish unnoticed. Returning
    // means that loading has stopped, not that the PSST scripts have run.
    content::LoadStopWaiter waiter(tab);
    content::NavigationController::LoadURLParams params(url);
    params.restore_type = restore;
    tab->GetController().LoadURLWithParams(params);
    waiter.Wait();
  }

  // Reads `attribute` of the page's body, from the page's own world.
  std::string BodyAttribute(content::WebContents* tab, const std::string& attribute) {
    // An absent attribute is null in the page and becomes the empty string here. The name is
    // placed between single quotes and so must not contain one.
    base::Value value =
        RunScriptInPage(tab, "document.body.getAttribute('" + attribute + "') || ''");
    // A result that is no string, for instance after a failed script, gives a text that matches no
    // expected mark.
    return value.is_string() ? value.GetString() : "<not a string>";
  }

  // Waits (a bounded while) until the attribute has a value.
  std::string WaitForBodyAttribute(content::WebContents* tab, const std::string& attribute) {
    // Up to 100 tries with pauses of 50 ms, so about five seconds plus the time of the scripts.
    // After that the result is empty and the caller's comparison fails.
    for (int i = 0; i < 100; ++i) {
      std::string value = BodyAttribute(tab, attribute);
      if (!value.empty()) {
        return value;
      }
      Pause(base::Milliseconds(50));
    }
    return std::string();
  }

  void Pause(base::TimeDelta delay) {
    // Runs a message loop for the whole delay, so the replies from the renderers are still
    // handled. A plain sleep on this thread would hold them up.
    base::RunLoop loop;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(FROM_HERE,
                                                                   loop.QuitClosure(), delay);
    loop.Run();
  }

  GURL At(const char* host, const char* path) { return server_.GetURL(host, path); }

  // Members are destroyed from the last to the first, so the feature list outlives the task
  // environment and with it the tasks that may still query a feature.
  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_{net::test_server::EmbeddedTestServer::TYPE_HTTPS};
};

// Loads three pages in one tab. Each is a new document, so a mark can only come from the page just
// loaded, and the helper must start afresh for each navigation.
TEST_F(PsstTest, AListedPageRunsItsPolicyOnlyWhenItsTestAnswersTrue) {
  std::unique_ptr<content::WebContents> tab = NewTab(profile_.get());
  ASSERT_TRUE(psst::PsstTabHelper::FromWebContents(tab.get()));
  Load(tab.get(), At("site.test", "/first"));
  EXPECT_EQ("site policy", WaitForBodyAttribute(tab.get(), "data-psst"));

  // The same tab, another listed site whose test answers "true" (a
  // string): the test ran, the policy does not.
  Load(tab.get(), At("other.test", "/page"));
  // Waiting for this mark first makes sure the test script has run, so the missing policy mark
  // below is due to its answer.
  EXPECT_EQ("ran", WaitForBodyAttribute(tab.get(), "data-test"));
  // That something does not happen cannot be waited for, so the test gives a wrongly started
  // policy 300 ms to show itself.
  Pause(base::Milliseconds(300));
  EXPECT_EQ("", BodyAttribute(tab.get(), "data-psst"));

  // Back to the first site in the same tab: its new page is processed too.
  Load(tab.get(), At("site.test", "/second"));
  EXPECT_EQ("site policy", WaitForBodyAttribute(tab.get(), "data-psst"));
}

// Looks at pages that must stay without marks although their host is listed, and checks that the
// tab works normally again afterwards.
TEST_F(PsstTest, ExcludedRestoredAndPrivatePagesRunNothing) {
  std::unique_ptr<content::WebContents> tab = NewTab(profile_.get());
  Load(tab.get(), At("site.test", "/excluded"));
  // A page restored with its tab is left alone; the next one is not.
  Load(tab.get(), At("site.test", "/restored"), content::RestoreType::kRestored);
  Pause(base::Milliseconds(300));
  EXPECT_EQ("", BodyAttribute(tab.get(), "data-psst"));
  // An ordinary load of the same site in the same tab runs the policy, which shows that the
  // restored page was skipped for being restored and not because the tab had stopped working.
  Load(tab.get(), At("site.test", "/after"));
  EXPECT_EQ("site policy", WaitForBodyAttribute(tab.get(), "data-psst"));

  // Returns the private profile already prepared in SetUp, with its certificate and host rules.
  std::unique_ptr<content::WebContents> private_tab =
      NewTab(profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true));
  // The helper is not attached at all in a private tab, so there is nothing that could start a
  // script; the page load below confirms it from the page's side.
  EXPECT_FALSE(psst::PsstTabHelper::FromWebContents(private_tab.get()));
  Load(private_tab.get(), At("site.test", "/private"));
  Pause(base::Milliseconds(300));
  EXPECT_EQ("", BodyAttribute(private_tab.get(), "data-psst"));
}

}  // namespace

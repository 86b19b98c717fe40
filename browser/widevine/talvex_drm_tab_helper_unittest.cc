// The Widevine opt-in in the running browser: the product's browser
// process and its component updater against a loopback update server that
// serves a module package signed by a key of the test's own, and windows
// whose tabs carry the product's tab helpers.
#include "browser/widevine/talvex_drm_tab_helper.h"

#include <memory>
#include <string>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/threading/platform_thread.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/widevine/widevine_component.h"
#include "browser/widevine/widevine_permission_request.h"
#include "browser/zelko_profile_prefs.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/test/crx_test_util.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "components/update_client/test/update_test_server.h"
#include "components/zelko_component_updater/zelko_configurator.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace {

constexpr char kOptedIn[] = "talvex.widevine_opted_in";

// Main-frame loads of a tab, reloads among them.
class LoadCounter : public content::WebContentsObserver {
 public:
  explicit LoadCounter(content::WebContents* tab) : WebContentsObserver(tab) {}
  void DidStartNavigation(content::NavigationHandle* handle) override {
    // Reloads are counted when they start and loads when they finish, so a test can see a reload
    // before its page is back.
    if (handle->IsInMainFrame() && handle->GetReloadType() != content::ReloadType::NONE) {
      ++reloads;
    }
  }
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    // Neither commit nor error state is checked, so a failed main-frame load counts as finished
    // too.
    if (handle->IsInMainFrame()) {
      ++finished;
    }
  }
  int reloads = 0;
  int finished = 0;
};

// Runs both servers and the browser process for each test. Tests that need a real module package
// must call UseOwnModuleKey() first; the prompt-only tests do without it.
class TalvexDrmTabHelperTest : public ZelkoBrowserTestBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(updates_.Start());
    // The handler ignores the request, so any path gives the same page; the different paths in the
    // tests only serve to make separate navigations.
    pages_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto page = std::make_unique<net::test_server::BasicHttpResponse>();
          page->set_content("<p>video</p>");
          page->set_content_type("text/html");
          return page;
        }));
    ASSERT_TRUE(pages_.Start());
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // The update server has to be running by now because its address goes into the switch, and the
    // switch has to be set before the browser process is created below.
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        zelko_component_updater::kComponentUpdaterSwitch,
        "url-source=" + updates_.update_url().spec() + ",initial-delay=86400");
    process_ = std::make_unique<ScopedZelkoBrowserProcess>();
  }

  void TearDown() override {
    // Windows go before the process: closing tabs destroys their helpers, which may still have to
    // remove themselves from the process's component updater.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    process_.reset();
    // The command line and the module key are process-wide, so both are put back here to keep one
    // test's settings from reaching the next.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(
        zelko_component_updater::kComponentUpdaterSwitch);
    talvex_drm::SetWidevineComponentKeyForTesting(std::string());
  }

  // Signs module packages with a key of the test's own from now on; empty
  // when the tools to make packages are missing.
  std::string UseOwnModuleKey() {
    // The temporary directory is created here and not in SetUp(), so ModulePackage() has nowhere
    // to write until this method has succeeded.
    if (!crx_file::test::HaveCrxTools() || !keys_.CreateUniqueTempDir()) {
      return std::string();
    }
    key_ = keys_.GetPath().AppendASCII("module.pem");
    if (!crx_file::test::GenerateRsaKey(key_)) {
      return std::string();
    }
    std::optional<std::string> der = crx_file::test::PublicKeyDer(key_);
    if (!der) {
      return std::string();
    }
    // The key is installed before the id is computed, so the id returned is the same one the
    // product code will derive, register and match in its events.
    talvex_drm::SetWidevineComponentKeyForTesting(base::Base64Encode(*der));
    return talvex_drm::GetWidevineComponentId();
  }

  // Builds a signed package holding nothing but a manifest and returns its bytes. It needs the
  // directory and key made by UseOwnModuleKey(). For "4.10.2" the source directory is
  // module-4.10.2 and the package module-4.10.2.crx beside it.
  std::string ModulePackage(const std::string& version) {
    const base::FilePath dir = keys_.GetPath().AppendASCII("module-" + version);
    EXPECT_TRUE(base::CreateDirectory(dir));
    // The raw string ends just inside the opening quote of the version value, and the last piece
    // closes it: "4.10.2" yields {"manifest_version":2,"name":"Widevine","version":"4.10.2"}.
    EXPECT_TRUE(base::WriteFile(dir.AppendASCII("manifest.json"),
                                R"({"manifest_version":2,"name":"Widevine","version":")" +
                                    version + R"("})"));
    const base::FilePath out = keys_.GetPath().AppendASCII("module-" + version + ".crx");
    EXPECT_TRUE(crx_file::test::MakeCrx({.keys = {key_}, .dir = dir}, out));
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(out, &bytes));
    return bytes;
  }

  // The window's active tab after it loaded `path` from the page server.
  content::WebContents* ActiveTabShowing(ZelkoBrowser* browser, const std::string& path) {
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    // The counter starts before the load so its finish cannot be missed, and is new for each call
    // so earlier loads of the tab do not satisfy the wait.
    LoadCounter loads(tab);
    tab->GetController().LoadURL(pages_.GetURL(path));
    EXPECT_TRUE(base::test::RunUntil([&] { return loads.finished > 0; }));
    return tab;
  }

  PrefService* local_state() { return (*process_)->local_state(); }
  component_updater::ComponentUpdateService* updater() {
    return (*process_)->component_updater();
  }
  static permissions::PermissionRequestManager* Prompts(content::WebContents* tab) {
    return permissions::PermissionRequestManager::FromWebContents(tab);
  }

  update_client::UpdateTestServer updates_;
  net::test_server::EmbeddedTestServer pages_;
  std::unique_ptr<ScopedZelkoBrowserProcess> process_;
  base::ScopedTempDir keys_;
  // The signing key's file lies inside keys_ and is set only by UseOwnModuleKey().
  base::FilePath key_;
};

TEST_F(TalvexDrmTabHelperTest, AnOptInInstallsTheModuleAndReloadsOnlyTheActiveTabThatAsked) {
  const std::string id = UseOwnModuleKey();
  if (id.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  // The offer must be in place before the prompt is granted, since granting leads to the update
  // request.
  updates_.SetOffer(id, "4.10.2", ModulePackage("4.10.2"));
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* asking = ActiveTabShowing(browser, "/video");
  TalvexDrmTabHelper* helper = TalvexDrmTabHelper::FromWebContents(asking);
  ASSERT_TRUE(helper);
  EXPECT_TRUE(helper->IsObservingComponentUpdater());

  // Several frames of one page ask: one prompt.
  helper->NotifyWidevineRequest();
  helper->NotifyWidevineRequest();
  ASSERT_TRUE(Prompts(asking)->IsRequestInProgress());
  // One request is showing and none waits behind it, which shows that the second notification was
  // dropped and not queued.
  EXPECT_FALSE(Prompts(asking)->has_pending_requests());
  EXPECT_FALSE(local_state()->GetBoolean(kOptedIn));

  // A second window's tab also asked, and is not the active window when the
  // module arrives.
  ZelkoBrowser* other_window = Open(profile());
  content::WebContents* background = ActiveTabShowing(other_window, "/other");
  // This tab now has the same requested flag as the first one, so which window is active is the
  // only thing that can decide between them later.
  TalvexDrmTabHelper::FromWebContents(background)->NotifyWidevineRequest();
  browser->window()->Activate();

  // These counters are created after the pages have loaded, so they see only what the install
  // causes.
  LoadCounter asking_loads(asking);
  LoadCounter background_loads(background);
  Prompts(asking)->FinalizeCurrentRequest(/*granted=*/true);
  // The opt-in is stored by the time the call returns, whereas the module arrives later, so only
  // the reload needs a wait.
  EXPECT_TRUE(local_state()->GetBoolean(kOptedIn));
  ASSERT_TRUE(base::test::RunUntil([&] { return asking_loads.reloads > 0; }));
  EXPECT_EQ(asking_loads.reloads, 1);
  EXPECT_EQ(background_loads.reloads, 0);
  EXPECT_FALSE(helper->IsObservingComponentUpdater());
  // The background tab heard the same event and stopped observing, although it was not reloaded.
  EXPECT_FALSE(TalvexDrmTabHelper::FromWebContents(background)->IsObservingComponentUpdater());

  // A tab made after the module was registered never waits for it; an
  // opted-in user is not asked again.
  content::WebContents* later = ActiveTabShowing(Open(profile()), "/later");
  EXPECT_FALSE(TalvexDrmTabHelper::FromWebContents(later)->IsObservingComponentUpdater());
  TalvexDrmTabHelper::FromWebContents(later)->NotifyWidevineRequest();
  // The request is still recorded for an opted-in user; only the prompt is left out.
  EXPECT_TRUE(TalvexDrmTabHelper::FromWebContents(later)->widevine_requested());
  EXPECT_FALSE(Prompts(later)->IsRequestInProgress());
}

TEST_F(TalvexDrmTabHelperTest, APageIsPromptedOnceAndTheNextPageMayAskAgain) {
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab = ActiveTabShowing(browser, "/video");
  TalvexDrmTabHelper* helper = TalvexDrmTabHelper::FromWebContents(tab);
  ASSERT_TRUE(helper);

  // Declined (without "don't ask again"): this page is not asked again...
  helper->NotifyWidevineRequest();
  ASSERT_TRUE(Prompts(tab)->IsRequestInProgress());
  // Declining alone leaves the asking preference on, so it is the per-page flag that silences the
  // repeated request below.
  Prompts(tab)->FinalizeCurrentRequest(/*granted=*/false);
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(zelko::kTalvexAskWidevineInstall));
  helper->NotifyWidevineRequest();
  EXPECT_FALSE(Prompts(tab)->IsRequestInProgress());
  // ...the next page is.
  ActiveTabShowing(browser, "/next");
  // The helper belongs to the tab and not to the page, so the same object is still valid here,
  // with its flags cleared by the navigation.
  EXPECT_FALSE(helper->widevine_requested());
  EXPECT_FALSE(helper->permission_requested());
  helper->NotifyWidevineRequest();
  EXPECT_TRUE(Prompts(tab)->IsRequestInProgress());
  // Ending this prompt keeps it from being mistaken for one raised by the third page.
  Prompts(tab)->FinalizeCurrentRequest(false);

  // A user who asked not to be asked sees no prompt on any page.
  profile()->GetPrefs()->SetBoolean(zelko::kTalvexAskWidevineInstall, false);
  // Moving to a new page clears the prompted flag, which leaves the preference as the only reason
  // for the missing prompt.
  ActiveTabShowing(browser, "/third");
  helper->NotifyWidevineRequest();
  EXPECT_TRUE(helper->widevine_requested());
  EXPECT_FALSE(Prompts(tab)->IsRequestInProgress());
  EXPECT_FALSE(local_state()->GetBoolean(kOptedIn));
}

TEST_F(TalvexDrmTabHelperTest, DontAskAgainIsStoredOnDecline) {
  ZelkoBrowser* browser = Open(profile());
  content::WebContents* tab = ActiveTabShowing(browser, "/video");
  // The request is driven directly, without the tab's request manager, so the test covers only
  // what its answers store.
  WidevinePermissionRequest request(tab, /*for_restart=*/false);
  request.set_dont_ask_widevine_install(true);
  request.PermissionDenied();
  EXPECT_FALSE(profile()->GetPrefs()->GetBoolean(zelko::kTalvexAskWidevineInstall));
  // A prompt after an install that needs a restart stores nothing.
  WidevinePermissionRequest restart(tab, /*for_restart=*/true);
  // The grant uses the restart variant, so the opt-in must remain unset even though the answer was
  // yes.
  restart.PermissionGranted();
  EXPECT_FALSE(local_state()->GetBoolean(kOptedIn));
}

}  // namespace

// A store install from the settings page in a real window: the page's
// switch asks the handler, the item's data comes from a loopback store,
// the prompt shows over the page's window, and on "Add extension" the
// package the store serves is checked and installed into the profile.
// Packages are made by outside tools (openssl, protoc, zipfile).
#include <memory>
#include <mutex>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/view_clicks.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/webui/settings/zelko_extensions_manifest_v2_handler.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/crx_file/test/crx_test_util.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/webstore_install_with_prompt.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/views/extensions/extension_install_dialog_view.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/widget/widget.h"
#include "base/test/required_tool.h"

namespace zelko {
namespace {

// What the loopback store serves: item data at "/itemdata?id=...", the
// package at "/item.crx".
struct WebstoreFeed {
  // Held by the request handler while it reads the strings below and by Serve() while it writes
  // them.
  std::mutex mutex;
  std::string item_json;  // Empty: 404.
  // Empty: 404, as for the item data.
  std::string crx;
};

// Reads `store` anew on each request, so one running server can answer differently after each
// Serve(). `store` must outlive the server it is bound to.
std::unique_ptr<net::test_server::HttpResponse> ServeWebstoreFeed(
    WebstoreFeed* store, const net::test_server::HttpRequest& request) {
  std::lock_guard<std::mutex> lock(store->mutex);
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  // Drops the query: "/itemdata?id=abc" becomes "/itemdata". With no '?', find() gives npos and
  // substr() keeps the whole URL, as for "/item.crx".
  const std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
  if (path == "/itemdata" && !store->item_json.empty()) {
    response->set_content_type("application/json");
    response->set_content(store->item_json);
  } else if (path == "/item.crx" && !store->crx.empty()) {
    response->set_content_type("application/octet-stream");
    response->set_content(store->crx);
  } else {
    // Also reached for a known path whose content is empty, which is how the "no package" and "no
    // item data" cases are made.
    response->set_code(net::HTTP_NOT_FOUND);
  }
  return response;
}

// A package entry as name=content. It names no author, so an author shown in the prompt can only
// have come from the item data.
constexpr char kQuietPagesManifest[] =
    R"(manifest.json={"name":"Quiet Pages","version":"1.2","manifest_version":2})";

// Holds one profile, one loopback store and one browser window per test. A test makes a key, calls
// Serve() and OpenSettings(), then Enable(); where a prompt is due it clicks through
// WaitForDialog(), and WaitForAnswer() gives what the page was told.
class WebstoreInstallEndToEndTest : public testing::Test {
 protected:
  // The keyed service factories are built before the profile, since the profile's services are
  // created from the factories known by then. Several settings here are process-wide, and the
  // destructor has to undo them.
  WebstoreInstallEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(true);
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(&ServeWebstoreFeed, &store_));
    EXPECT_TRUE(server_.Start());
    // The server's port is known only once Start() has run, so the feed's URL can't be set
    // earlier.
    extensions::SetWebstoreFeedURL(server_.GetURL("/itemdata"));
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = ProfileImpl::Create(process_.user_data_dir().Append("Default"),
                                   Profile::Kind::kRegular);
    BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(profile_.get());
    EXPECT_TRUE(keys_.CreateUniqueTempDir());
  }

  // Tears down from the outside in: the windows use the profile, so they close first, and the
  // profile goes while the task environment can still run what its end has posted. The hooks and
  // the feed URL are then put back for the tests that follow in this process.
  ~WebstoreInstallEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
    // The renderers were registered with the address of renderer_client_, a member that dies right
    // after this body.
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
    extensions::SetWebstoreFeedURL(GURL(extensions::kDefaultWebstoreFeedURL));
  }

  // A new key and its id.
  std::string NewKey(const std::string& name) {
    const base::FilePath pem = keys_.GetPath().AppendASCII(name + ".pem");
    EXPECT_TRUE(crx_file::test::GenerateRsaKey(pem));
    return crx_file::test::IdFromOpenssl(pem).value_or("");
  }

  // NewKey() must have run for `key_name`, since the .pem is found by that name. Two calls for one
  // key write to the same path, so callers work with the returned bytes and not with the file.
  std::string MakeCrx(const std::string& key_name, bool corrupt_signature) {
    crx_file::test::CrxSpec spec;
    spec.keys = {keys_.GetPath().AppendASCII(key_name + ".pem")};
    spec.entries = {kQuietPagesManifest, "content.js=document.title;"};
    spec.corrupt_signature = corrupt_signature;
    const base::FilePath out = keys_.GetPath().AppendASCII(key_name + ".crx");
    EXPECT_TRUE(crx_file::test::MakeCrx(spec, out));
    std::string contents;
    EXPECT_TRUE(base::ReadFileToString(out, &contents));
    return contents;
  }

  // Swaps both answers under one lock, so no request reads a half-written string. Call it before
  // Enable(), which sets the install's requests going.
  void Serve(const std::string& item_json, const std::string& crx) {
    std::lock_guard<std::mutex> lock(store_.mutex);
    store_.item_json = item_json;
    store_.crx = crx;
  }

  // The package URL carries the loopback server's port, so the text is built at run time. `id`
  // need not belong to a key: one case passes another item's id on purpose.
  std::string ItemJson(const std::string& id) const {
    return R"({"id":")" + id + R"(","name":"Quiet Pages","version":"1.2","author":"Quiet Co.",)"
           R"("description":"Mutes autoplaying pages.","crx_url":")" +
           server_.GetURL("/item.crx").spec() + R"("})";
  }

  // Sets browser_, which WaitForDialog() and Draw() need, so it comes before them in every test.
  content::WebContents* OpenSettings() {
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
    const GURL url("redoze://settings/extensions");
    content::WebContents* tab = browser_->AddTabAt(url, -1, true);
    // Both conditions are needed: a tab whose load has not begun is not loading either, and only
    // the committed URL tells it from one that is done.
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    return tab;
  }

  static std::string Eval(content::WebContents* tab, const std::string& script) {
    return RunScriptInPageForString(tab, script);
  }

  // Flips the page's switch for `id`; the answer lands in window[slot].
  static void Enable(content::WebContents* tab, const std::string& id, bool on,
                     const std::string& slot) {
    // The script returns 'asked' at once, because the promise may settle only after the test has
    // clicked in a dialog. Its outcome is left in a window property for WaitForAnswer() to poll.
    EXPECT_EQ("asked", Eval(tab, "(() => { zelkoExtensionsV2.enable('" + id + "', " +
                                     (on ? "true" : "false") + ").then(() => { window." + slot +
                                     " = 'resolved'; }, (e) => { window." + slot +
                                     " = 'rejected: ' + e.message; }); return 'asked'; })()"));
  }

  // Takes the first non-empty value as the answer, so each request needs a slot not used before on
  // that page. On a timeout the result is empty and the caller's comparison fails as well.
  static std::string WaitForAnswer(content::WebContents* tab, const std::string& slot) {
    std::string answer;
    EXPECT_TRUE(base::test::RunUntil([&] {
      // A slot not yet written is undefined, which || turns into the empty string.
      answer = Eval(tab, "window." + slot + " || ''");
      return !answer.empty();
    }));
    return answer;
  }

  // The prompt and the post-install note are the same view class, so finding an open dialog is not
  // enough: `installed_note` picks which of the two to wait for. Callers assert the result before
  // using it.
  ExtensionInstallDialogView* WaitForDialog(bool installed_note) {
    views::Widget* window = browser_->window()->GetWidget();
    ExtensionInstallDialogView* found = nullptr;
    EXPECT_TRUE(base::test::RunUntil([&] {
      found = views::DialogDelegateView::FindOpenDialog<ExtensionInstallDialogView>(window);
      return found && found->is_installed_note() == installed_note;
    }));
    return found;
  }

  static views::MdTextButton* Button(views::View* dialog, const std::u16string& label) {
    return FindTextButtonInWindow(dialog, label);
  }

  void Draw(const std::string& name) {
    // ASSERT_TRUE leaves only this helper; the test goes on with the failure recorded.
    ASSERT_TRUE(WriteWindowWithChildrenPng(browser_->window()->GetWidget(), name));
  }

  extensions::ExtensionRegistry* registry() {
    return extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  }

  // Members are built in this order and destroyed in reverse. The task environment comes first so
  // that it outlasts everything that posts tasks; store_ precedes server_, whose handler holds its
  // address; process_ precedes profile_, which lives in its directory.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  WebstoreFeed store_;
  net::test_server::EmbeddedTestServer server_;
  base::ScopedTempDir keys_;
  std::unique_ptr<ProfileImpl> profile_;
  // Not owned: the destructor closes it through BrowserList.
  Browser* browser_ = nullptr;
};

// Takes three of the handler's ways to an answer in turn: a new install, a request that changes
// nothing, and an uninstall.
TEST_F(WebstoreInstallEndToEndTest, AddingFromThePromptInstallsAndTheSwitchOffUninstalls) {
  if (!crx_file::test::HaveCrxTools()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 missing");
  }
  const std::string id = NewKey("good");
  Serve(ItemJson(id), MakeCrx("good", false));
  content::WebContents* page = OpenSettings();
  ASSERT_TRUE(registry());
  Enable(page, id, true, "first");

  ExtensionInstallDialogView* prompt = WaitForDialog(false);
  ASSERT_TRUE(prompt);
  // The prompt is the page's: over the window holding it, and its tab.
  EXPECT_EQ(browser_->window()->GetWidget(), prompt->GetWidget()->parent());
  EXPECT_EQ(u"Add \u201cQuiet Pages\u201d?", prompt->GetTitle());
  // The author stands in the item data and not in the manifest, so this shows that the store's
  // answer reached the prompt.
  EXPECT_NE(std::u16string::npos, prompt->details_label()->GetText().find(u"Quiet Co."));
  Draw("webstore_install_prompt.png");
  // An open prompt must not have installed anything yet.
  EXPECT_FALSE(registry()->GetInstalledExtension(id));

  ClickViewThroughItsWindow(Button(prompt, ExtensionInstallDialogView::kAcceptLabel));
  // The answer is sent at the install's end, so the registry can be checked right after it without
  // another wait.
  EXPECT_EQ("resolved", WaitForAnswer(page, "first"));
  EXPECT_TRUE(registry()->IsEnabled(id));
  ASSERT_TRUE(registry()->GetInstalledExtension(id));
  EXPECT_EQ("Quiet Pages", registry()->GetInstalledExtension(id)->name());
  // The post-install note follows.
  ASSERT_TRUE(WaitForDialog(true));
  Draw("webstore_installed_note.png");

  // Same state: answered at once; off: uninstalled.
  Enable(page, id, true, "again");
  EXPECT_EQ("resolved", WaitForAnswer(page, "again"));
  Enable(page, id, false, "off");
  EXPECT_EQ("resolved", WaitForAnswer(page, "off"));
  EXPECT_FALSE(registry()->GetInstalledExtension(id));
  // The mark is kept per id; one left behind would get the next install of this id rejected with
  // kInstallInProgressError.
  EXPECT_FALSE(extensions::WebstoreInstallWithPrompt::IsInstallInProgress(id));
}

TEST_F(WebstoreInstallEndToEndTest, CancellingThePromptInstallsNothingAndASecondRequestWaitsNot) {
  if (!crx_file::test::HaveCrxTools()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 missing");
  }
  const std::string id = NewKey("good");
  Serve(ItemJson(id), MakeCrx("good", false));
  content::WebContents* page = OpenSettings();
  Enable(page, id, true, "first");
  // Waiting for the prompt makes sure the first install is under way when the second request
  // comes.
  ExtensionInstallDialogView* prompt = WaitForDialog(false);
  ASSERT_TRUE(prompt);
  // A second switch while the first install runs ends at once.
  Enable(page, id, true, "second");
  // The second request replaces the handler's installer_, but each install carries its own
  // callback, so this rejection can't end up in the first slot.
  EXPECT_EQ(std::string("rejected: ") + extensions::webstore_install::kInstallInProgressError,
            WaitForAnswer(page, "second"));
  // The first goes on under its own reference: its prompt still answers.
  ClickViewThroughItsWindow(Button(prompt, u"Cancel"));
  // A cancel is no failure of the page's switch.
  EXPECT_EQ("resolved", WaitForAnswer(page, "first"));
  // 'resolved' alone proves little here, since the handler answers a cancel and a finished install
  // alike; only the registry tells them apart.
  EXPECT_FALSE(registry()->GetInstalledExtension(id));
  EXPECT_FALSE(extensions::WebstoreInstallWithPrompt::IsInstallInProgress(id));
}

TEST_F(WebstoreInstallEndToEndTest, WhatTheStoreServesWrongIsRefusedAndNothingIsInstalled) {
  if (!crx_file::test::HaveCrxTools()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 missing");
  }
  const std::string id = NewKey("good");
  // The id is not needed: this key only signs a package that is intact but belongs to another id.
  NewKey("other");
  const std::string good = MakeCrx("good", false);
  std::string tampered = good;
  // XOR with 1 changes the byte whatever its value and keeps the length: in a package of 1000
  // bytes, byte 980 gets its lowest bit flipped.
  tampered[tampered.size() - 20] ^= 0x01;  // A byte of the archive, after signing.
  struct Case {
    const char* name;
    std::string item_json;
    std::string crx;
    // True where the item data is good and the failure comes with the package, after the user has
    // accepted.
    bool prompts;
    // Empty: some rejection is required, but its text is not compared.
    std::string error;
  };
  // The first four cases have good item data and a bad or absent package. The last three spoil the
  // item data and serve the good package, so the package can't be what fails them.
  const Case cases[] = {
      {"a byte of the package changed", ItemJson(id), tampered, true, ""},
      {"the signature broken", ItemJson(id), MakeCrx("good", true), true, ""},
      {"signed by another key", ItemJson(id), MakeCrx("other", false), true, ""},
      {"no package", ItemJson(id), "", true, extensions::webstore_install::kDownloadFailedError},
      {"no item data", "", good, false, extensions::webstore_install::kWebstoreRequestFailedError},
      {"data of another item", ItemJson(std::string(32, 'a')), good, false,
       extensions::webstore_install::kInvalidWebstoreResponseError},
      {"not JSON", "<html>", good, false,
       extensions::webstore_install::kInvalidWebstoreResponseError},
  };
  // All cases share one page and one id, so each install must have ended completely before the
  // next can start.
  content::WebContents* page = OpenSettings();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.item_json, c.crx);
    // Gives "answer0", "answer1" and so on, as the page is not reloaded and keeps the earlier
    // answers.
    const std::string slot = "answer" + std::to_string(n++);
    Enable(page, id, true, slot);
    if (c.prompts) {
      ExtensionInstallDialogView* prompt = WaitForDialog(false);
      ASSERT_TRUE(prompt);
      ClickViewThroughItsWindow(Button(prompt, ExtensionInstallDialogView::kAcceptLabel));
    }
    const std::string answer = WaitForAnswer(page, slot);
    // Position 0 means the answer starts with the prefix; for "resolved" find() gives npos.
    EXPECT_EQ(0u, answer.find("rejected: ")) << answer;
    if (!c.error.empty()) {
      EXPECT_EQ("rejected: " + c.error, answer);
    }
    EXPECT_FALSE(registry()->GetInstalledExtension(id));
    // Rules out both kinds of dialog: a prompt left open and a post-install note after a failure.
    EXPECT_FALSE(views::DialogDelegateView::FindOpenDialog<ExtensionInstallDialogView>(
        browser_->window()->GetWidget()));
  }
  // An id that is none is refused before the store is asked.
  Enable(page, "not-an-id", true, "bad");
  // The store still serves "<html>" from the last case, which would give
  // kInvalidWebstoreResponseError, so this error shows that the id was checked first.
  EXPECT_EQ(std::string("rejected: ") + extensions::webstore_install::kInvalidIdError,
            WaitForAnswer(page, "bad"));
}

}  // namespace
}  // namespace zelko

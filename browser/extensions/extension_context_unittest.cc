// Extensions' own documents end to end: the real browser-process object,
// the product's content browser client, a profile whose extension system
// starts background pages, renderers on their own threads with the
// product's renderer client, and the product's extension functions reached
// from those documents' `redoze` object through the dispatcher.
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "browser/extensions/api/identity/rozido_oauth_token_flow.h"
#include "browser/extensions/api/identity/test/granting_authorization_page.h"
#include "browser/extensions/talvex_built_in_extensions.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/crx_file/crx_unpacker.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "extensions/browser/api/identity/identity_token_cache.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "extensions/common/extension.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "content/public/common/resource_type.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory.h"
#include "services/network/public/cpp/url_response_head.h"
#include "services/network/test/test_url_loader_client.h"
#include "ui/native_theme/native_theme.h"
#include "url/origin.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/extensions/api/identity/identity_api.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/extension_system.h"
#include "redoze/browser/extensions/extension_url_loader_factory.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "redoze/browser/extensions/process_manager.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_list.h"
#include "renderer/frame/page_poisonings_for_testing.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko_extensions {
namespace {

using extensions::Extension;

// The legacy wallet's background page: its seed twice with one key, once
// with a key of the wrong size, the theme type as a promise and an
// identity token through the sign-in window; `done` holds what it saw.
constexpr char kWalletBackground[] = R"JS(
globalThis.done = new Promise(resolve => {
  const seen = {};
  const key = new Uint8Array(32).fill(7);
  redoze.zelkoWallet.getWalletSeed(key.buffer, first => {
    seen.size = first.byteLength;
    redoze.zelkoWallet.getWalletSeed(key, again => {
      const a = Array.from(new Uint8Array(first)), b = Array.from(new Uint8Array(again));
      seen.same = a.join() === b.join();
      redoze.zelkoWallet.getWalletSeed(new Uint8Array(16), none => {
        seen.shortKey = redoze.runtime.lastError && redoze.runtime.lastError.message;
        redoze.zelkoTheme.getZelkoThemeType().then(type => {
          seen.lastErrorAfter = redoze.runtime.lastError === undefined;
          seen.theme = type;
          redoze.identity.getAuthToken({interactive: true}, result => {
            seen.token = result && result.token;
            resolve(JSON.stringify(seen));
          });
        });
      });
    });
  });
});
)JS";

// A document's uses of its `redoze` object, each answer written to a data-
// attribute of its body; the probes call nothing a poisoning replaces (only
// what kPoisonHelpers saved before it).
constexpr char kBindingUses[] = R"JS(
const put = (name, value) => document.body.setAttribute('data-x-' + name, '' + value);
const use = (name, fn) => {
  let value;
  try { value = fn(); } catch (e) { value = 'threw ' + (e && e.name) + ' ' + (e && e.message); }
  put(name, value);
};
const key = size => { const bytes = new U8(size); for (let i = 0; i < size; ++i) { bytes[i] = 7; } return bytes; };
window.runProbes = () => {
  use('names', () => ('zelkoTheme' in redoze) + ' ' + ('nothing' in redoze) + ' ' +
                     typeof redoze.nothing + ' ' + typeof redoze.runtime.lastError);
  use('listeners', () => {
    const event = redoze.zelkoTheme.onZelkoThemeTypeChanged;
    const f = () => {};
    event.addListener(f);
    event.addListener(f);
    const had = event.hasListener(f) + ' ' + event.hasListeners();
    event.removeListener(f);
    return had + ' ' + event.hasListener(f) + ' ' + event.hasListeners();
  });
  use('bad-listener', () => redoze.zelkoTheme.onZelkoThemeTypeChanged.addListener(5));
  use('callback', () => redoze.zelkoTheme.getZelkoThemeType(type =>
      put('theme', type + ' ' + typeof redoze.runtime.lastError)));
  use('promise', () => {
    const promise = redoze.zelkoTheme.getZelkoThemeType();
    asking = true;
    savedApply(savedThen, promise, [type => put('theme-promise', type),
                                    e => put('theme-promise', 'rejected ' + e.message)]);
    asking = false;
    return typeof promise;
  });
  use('seed', () => redoze.zelkoWallet.getWalletSeed(key(32), seed =>
      put('seed-size', savedByteLength(seed) + ' ' + savedIsBuffer(seed))));
  use('short-key', () => redoze.zelkoWallet.getWalletSeed(key(16), none =>
      put('short-key-error', redoze.runtime.lastError.message + ' ' + typeof none)));
  use('short-key-promise', () => {
    const promise = redoze.zelkoWallet.getWalletSeed(key(16));
    asking = true;
    savedApply(savedThen, promise, [() => put('short-key-rejected', 'resolved'),
                                    e => put('short-key-rejected', e.message)]);
    asking = false;
    return 'asked';
  });
  return 'started';
};
)JS";
// The data-x- attributes the probes write. The reader waits until each of them is present, so a
// probe added to the script must be named here to be waited for and compared. theme,
// theme-promise, seed-size, short-key-error and short-key-rejected appear only after the browser
// has replied; the other eight are set while runProbes runs.
constexpr const char* kBindingUseNames[] = {
    "names", "listeners", "bad-listener", "callback", "theme", "promise", "theme-promise",
    "seed", "seed-size", "short-key", "short-key-error", "short-key-promise",
    "short-key-rejected"};

// Collects what happens in one tab for a test to poll. It sees nothing from before it was
// attached, and its reports pile up over navigations, so waiting for an address visited earlier
// needs them cleared first.
class DocumentWaiter : public content::WebContentsObserver {
 public:
  explicit DocumentWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override {
    // Documents of subframes are left out, so a report speaks for the tab's main document.
    if (frame->IsInPrimaryMainFrame()) {
      reports.push_back(report);
    }
  }
  // Counts with no look at the outcome, so a navigation that commits no document raises it too. A
  // test of a refused load has only this to wait for.
  void DidFinishNavigation(content::NavigationHandle* navigation) override { ++finished; }
  std::vector<content::DocumentLoadReport> reports;
  int finished = 0;
};

// Gives each test a new profile and two local servers: server_ plays an ordinary web site,
// provider_ the sign-in service behind identity tokens.
class ExtensionContextTest : public testing::Test {
 protected:
  // The order counts. The user data path is redirected before anything looks it up, and the keyed
  // service factories exist before the profile, which is made with the services they provide.
  ExtensionContextTest() {
    EXPECT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, user_data_dir()));
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().SetPath(user_data_dir().Append("Default")).Build();
    // Keeps a pointer to renderer_client_, a member of this fixture, so the destructor has to
    // replace the registration before that member goes.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    // The request is ignored and each path gets the same page, so the path a test asks for is only
    // a label.
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      response->set_content("<html><body>web</body></html>");
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(server_.Start());
    provider_.RegisterRequestHandler(base::BindRepeating(&test::GrantTokenAtOnce));
    EXPECT_TRUE(provider_.Start());
    // The provider's address is known only once it has started, since its port is chosen then.
    // From here on the token flow opens this server, whose handler grants the token without anyone
    // clicking.
    RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(provider_.GetURL("/"));
  }

  // The authorization origin, the renderer factory and the path override belong to the process, so
  // leaving them set would carry them into the next test. Windows are closed and pending tasks run
  // while the profile still exists, as those tasks may use it. The second run takes care of what
  // destroying the profile posted.
  ~ExtensionContextTest() override {
    RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(GURL());
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
  }

  const base::FilePath& user_data_dir() const { return browser_process_.user_data_dir(); }

  extensions::ExtensionRegistry* registry() {
    return extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  }
  // Asking for this creates the profile's extension system if there is none yet, which is the
  // effect AddExtension calls it for.
  extensions::ProcessManager* process_manager() {
    return extensions::ExtensionSystemFactory::GetForBrowserContext(profile_.get())
        ->process_manager();
  }

  // An extension `id` whose files are `files` (name, text), loaded into
  // the profile.
  const Extension* AddExtension(const std::string& id, const std::string& manifest_json,
                                const std::vector<std::pair<std::string, std::string>>& files) {
    // Each id has a directory of its own under one parent, so two extensions can both have a
    // page.html. The file names are taken relative to that directory.
    const base::FilePath dir = user_data_dir().Append("unpacked").Append(id);
    EXPECT_TRUE(base::CreateDirectory(dir));
    for (const auto& [name, text] : files) {
      EXPECT_TRUE(base::WriteFile(dir.Append(name), text));
    }
    std::optional<base::Value::Dict> manifest = base::JSONReader::ReadDict(manifest_json);
    EXPECT_TRUE(manifest);
    std::string error;
    // The manifest is moved into the extension and is not usable afterwards. On failure the result
    // is null and the reason is in error, which the expectation prints.
    scoped_refptr<const Extension> extension = Extension::Create(
        id, Extension::Location::kInternal, std::move(*manifest), &error, dir);
    EXPECT_TRUE(extension) << error;
    process_manager();  // The extension system (and its background pages) first.
    registry()->AddExtension(extension);
    // Looked up again rather than taken from the local pointer: null tells the test that the
    // registry did not accept the extension. The raw pointer returned is good only while something
    // still holds the extension, which after this function is the registry.
    return registry()->GetInstalledExtension(id);
  }

  // Waits for `tab`'s main document at `url` to load.
  void WaitForDocument(content::WebContents* tab, const GURL& url, DocumentWaiter& waiter) {
    // Ends at once if a report for the address is already there, so a repeated visit needs cleared
    // reports. A timeout marks the test as failed but returns only from this helper, and the
    // caller's next lines still run.
    ASSERT_TRUE(base::test::RunUntil(
        [&] {
          for (const content::DocumentLoadReport& report : waiter.reports) {
            if (report.url == url) return true;
          }
          return false;
        },
        base::Seconds(30)));
  }

  // Members are built from the top down and destroyed from the bottom up. The task environment is
  // first because the others post tasks and need it to the end, and the browser process stands
  // before the profile, whose directory lies inside the process's user data directory.
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  net::test_server::EmbeddedTestServer provider_;
};

// Follows one call path from end to end: registering the extension starts its background page, the
// page's script calls through its redoze object, the dispatcher runs the functions, and the
// answers come back to the script, which gathers them in a JSON text.
TEST_F(ExtensionContextTest, ABackgroundPageCallsTheProductsFunctionsFromTheRenderer) {
  const Extension* wallet = AddExtension(
      kLegacyWalletExtensionId,
      R"({"name": "Wallet", "version": "1.0", "manifest_version": 2,
          "permissions": ["identity"], "oauth2": {"client_id": "123-abc.apps.example.com", "scopes": ["email"]},
          "background": {"scripts": ["background.js"]}})",
      {{"background.js", kWalletBackground}});
  ASSERT_TRUE(wallet);
  // Nothing in the test opens this page. It has to exist as a result of AddExtension alone.
  content::WebContents* host = process_manager()->GetBackgroundHost(kLegacyWalletExtensionId);
  ASSERT_TRUE(host);
  EXPECT_EQ(extensions::ProcessManager::BackgroundPageURL(*wallet),
            GURL("redoze-extension://" + std::string(kLegacyWalletExtensionId) +
                 "/_generated_background_page.html"));
  // Must be attached before the message loop runs again: a report delivered earlier would not
  // reach it, and the wait below would run into its timeout.
  DocumentWaiter waiter(host);
  WaitForDocument(host, extensions::ProcessManager::BackgroundPageURL(*wallet), waiter);
  // The manifest lists one script and the generated page runs just that one. Had it not run, done
  // would not exist for the next step.
  ASSERT_EQ(1, waiter.reports.back().scripts_run);

  // done is a promise, and what comes back is the value it settled with: the JSON text holding the
  // answers of the whole chain of calls.
  const base::Value seen_text = RunScriptInPage(host, "done");
  ASSERT_TRUE(seen_text.is_string()) << seen_text.DebugString();
  std::optional<base::Value::Dict> seen = base::JSONReader::ReadDict(seen_text.GetString());
  ASSERT_TRUE(seen);
  EXPECT_EQ(32, seen->FindInt("size"));
  // Two calls with equal keys must give equal seeds, though the first passed an ArrayBuffer and
  // the second a Uint8Array. The seed is thus kept or derived again, not made anew for each call.
  EXPECT_EQ(true, seen->FindBool("same"));
  // The error is visible in the failed call's callback, and the next line checks that it is gone
  // when the following answer arrives.
  EXPECT_EQ("Invalid input key size", *seen->FindString("shortKey"));
  EXPECT_EQ(true, seen->FindBool("lastErrorAfter"));
  EXPECT_EQ("Light", *seen->FindString("theme"));
  EXPECT_EQ("T", *seen->FindString("token"));
  // The sign-in page granted it once; it is kept for the extension.
  EXPECT_TRUE(extensions::IdentityAPI::GetForBrowserContext(profile_.get())
                  ->token_cache()
                  ->PeekToken({kLegacyWalletExtensionId, "", {"email"}}));
  // The seed the page was given is the one kept, sealed, in the profile.
  EXPECT_EQ(64u, profile_->GetPrefs()->GetString("zelko.wallet.encrypted_seed").size());

  // The theme event reaches the page's listener when the system's
  // appearance changes.
  ASSERT_EQ(base::Value(1), RunScriptInPage(host, R"(
      globalThis.themes = [];
      redoze.zelkoTheme.onZelkoThemeTypeChanged.addListener(type => themes.push(type));
      1)"));
  // This object is shared by the whole process, so what is changed here must be put back before
  // the test ends.
  ui::NativeTheme* system = ui::NativeTheme::GetInstanceForNativeUi();
  system->set_use_dark_colors(true);
  system->NotifyOnNativeThemeUpdated();
  // Put back without a second notification, so the page gets one event. The list then joins to
  // Dark; a second event would make it Dark,Light and the wait would fail. It also needs the
  // router to read the theme's name during the notification, not later.
  system->set_use_dark_colors(false);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return RunScriptInPage(host, "themes.join()") == base::Value("Dark"); },
      base::Seconds(30)));

  // The page goes with its extension.
  registry()->RemoveEnabled(kLegacyWalletExtensionId);
  // Checked without running the loop, so the page must be gone by the time RemoveEnabled returns.
  EXPECT_FALSE(process_manager()->GetBackgroundHost(kLegacyWalletExtensionId));
}

// Keeps one connection open while the frame's document changes, and repeats the same request on
// it. The answers must follow the document: seed for the wallet page, denied for the other
// extension, seed again on return, denied for a web page, and denied once the wallet is disabled.
TEST_F(ExtensionContextTest, AFramesCallsAreJudgedByTheDocumentItHoldsNow) {
  AddExtension(kLegacyWalletExtensionId,
               R"({"name": "Wallet", "version": "1.0", "manifest_version": 2})",
               {{"page.html", "<html><body>wallet</body></html>"}});
  AddExtension(kZelkoExtensionId, R"({"name": "Zelko", "version": "1.0", "manifest_version": 2})",
               {{"page.html", "<html><body>core</body></html>"}});
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  DocumentWaiter waiter(tab.get());
  const GURL wallet_page("redoze-extension://" + std::string(kLegacyWalletExtensionId) +
                         "/page.html");
  const GURL core_page("redoze-extension://" + std::string(kZelkoExtensionId) + "/page.html");
  tab->GetController().LoadURL(wallet_page);
  WaitForDocument(tab.get(), wallet_page, waiter);

  // The page's own object offers the wallet's seed function.
  EXPECT_EQ(base::Value("function"),
            RunScriptInPage(tab.get(), "typeof redoze.zelkoWallet.getWalletSeed"));
  // A connection the frame holds across its navigations.
  mojo::Remote<extensions::mojom::ExtensionFunctionDispatcher> kept;
  // Binds to the frame directly and so goes around the page's redoze object. A refusal on this
  // connection is therefore the browser's own decision, not the effect of a function absent from
  // the page.
  extensions::ExtensionFunctionDispatcher::ForBrowserContext(profile_.get())
      ->BindForFrame(kept.BindNewPipeAndPassReceiver(), tab->GetPrimaryMainFrame());
  // Asks with a key of the accepted size, 32 bytes of 7, so that a refusal is not about the key.
  // Gives the word seed on success and the error text otherwise; the future runs the loop until
  // the reply is there.
  auto seed = [&] {
    auto params = extensions::mojom::RequestParams::New();
    params->name = "zelkoWallet.getWalletSeed";
    params->arguments.Append(base::Value(base::Value::BlobStorage(32, 7)));
    base::test::TestFuture<bool, base::Value::List, const std::string&> answer;
    kept->Request(std::move(params), answer.GetCallback());
    return answer.Get<0>() ? std::string("seed") : answer.Get<2>();
  };
  EXPECT_EQ("seed", seed());

  // Another extension's page: the same connection now has its rights.
  tab->GetController().LoadURL(core_page);
  WaitForDocument(tab.get(), core_page, waiter);
  EXPECT_EQ(extensions::kAccessDeniedError, seed());
  // The page's object offers what its own extension may call. For this expression to give
  // undefined and not throw, zelkoWallet itself must still be present on the object, only without
  // the seed function; the theme function is there for both extensions.
  EXPECT_EQ(base::Value("undefined"),
            RunScriptInPage(tab.get(), "typeof redoze.zelkoWallet.getWalletSeed"));
  EXPECT_EQ(base::Value("function"),
            RunScriptInPage(tab.get(), "typeof redoze.zelkoTheme.getZelkoThemeType"));

  // Back to the wallet, then a web page: it has no `redoze` at all.
  tab->GetController().LoadURL(wallet_page);
  // This address was reported at the start of the test, and that old report would end the wait
  // before the new document is there. Clearing after LoadURL works as long as the new report is
  // delivered by the loop that the wait runs.
  waiter.reports.clear();
  WaitForDocument(tab.get(), wallet_page, waiter);
  EXPECT_EQ("seed", seed());
  const GURL web_page = server_.GetURL("/web");
  tab->GetController().LoadURL(web_page);
  WaitForDocument(tab.get(), web_page, waiter);
  EXPECT_EQ(extensions::kAccessDeniedError, seed());
  // typeof on a name that was never declared gives undefined instead of throwing, so this holds
  // only when the object is missing altogether.
  EXPECT_EQ(base::Value("undefined"), RunScriptInPage(tab.get(), "typeof redoze"));
  // A disabled extension's page speaks for nobody.
  tab->GetController().LoadURL(wallet_page);
  waiter.reports.clear();
  WaitForDocument(tab.get(), wallet_page, waiter);
  // The frame is not navigated between this and the request, so the refusal must come from the
  // registry's state at the moment of the call.
  registry()->RemoveEnabled(kLegacyWalletExtensionId);
  EXPECT_EQ(extensions::kAccessDeniedError, seed());
}

// The page asks for two scripts, the outside one first. Since such scripts run in page order,
// own.js having run shows both that scripts work here and that the request before it was already
// settled.
TEST_F(ExtensionContextTest, AnExtensionsFilesStayInsideItsDirectory) {
  AddExtension(kZelkoExtensionId, R"({"name": "Zelko", "version": "1.0", "manifest_version": 2})",
               {{"page.html", "<html><body><script src='../secret.js'></script>"
                              "<script src='own.js'></script></body></html>"},
                {"own.js", "window.ownRan = true;"}});
  // The file does exist, one level above the extension's directory, where the dots would lead on
  // disk. In the address they cannot climb above the root, so the request becomes /secret.js, a
  // file the extension does not have.
  ASSERT_TRUE(base::WriteFile(user_data_dir().Append("unpacked").Append("secret.js"),
                              "window.secretRan = true;"));
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  DocumentWaiter waiter(tab.get());
  const GURL page("redoze-extension://" + std::string(kZelkoExtensionId) + "/page.html");
  tab->GetController().LoadURL(page);
  WaitForDocument(tab.get(), page, waiter);
  EXPECT_EQ(base::Value("true,undefined"),
            RunScriptInPage(tab.get(), "String(window.ownRan) + ',' + String(window.secretRan)"));
  // An unknown extension's page does not load: the frame keeps its document.
  const GURL unknown("redoze-extension://" + std::string(32, 'a') + "/page.html");
  // Read before the load starts, so that a navigation that finishes quickly is still counted as
  // new. No document report will come for this address, which is why the test waits for the count.
  const int finished = waiter.finished;
  tab->GetController().LoadURL(unknown);
  ASSERT_TRUE(base::test::RunUntil([&] { return waiter.finished > finished; }, base::Seconds(30)));
  EXPECT_NE(unknown, tab->GetLastCommittedURL());
}


// Talks to the loader factory itself, with no page in between, so each row can name any initiator
// it likes, even for pairings that are hard to bring about from a real document.
TEST_F(ExtensionContextTest, OnlyTheBrowserAndTheExtensionsOwnDocumentsReadItsFiles) {
  AddExtension(kZelkoExtensionId, R"({"name": "Zelko", "version": "1.0", "manifest_version": 2})",
               {{"page.html", "core"}});
  AddExtension(kLegacyWalletExtensionId,
               R"({"name": "Wallet", "version": "1.0", "manifest_version": 2})",
               {{"page.html", "wallet"}});
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  auto factory = base::MakeRefCounted<extensions::ExtensionURLLoaderFactory>(
      tab->GetPrimaryMainFrame()->GetFrameTreeNodeId(), nullptr);
  const GURL page("redoze-extension://" + std::string(kZelkoExtensionId) + "/page.html");
  // Each row is one request for the same page.html. An error of 0 means the file is served;
  // otherwise it is the code the load must end with. The extension origins are written out, so the
  // one expected to succeed has to stay equal to kZelkoExtensionId.
  struct Case {
    const char* initiator;  // none: the browser's own navigation
    bool main_frame;
    int error;
  } cases[] = {
      {nullptr, true, 0},
      {"redoze-extension://pnmgjiocfjlmbijcpgecobjbnphgacjf", false, 0},
      {"redoze-extension://pnmgjiocfjlmbijcpgecobjbnphgacjf", true, 0},
      // A web page, another extension, the browser's pages: refused, as a
      // navigation of their frame too.
      {"http://site.test", true, net::ERR_ACCESS_DENIED},
      {"http://site.test", false, net::ERR_ACCESS_DENIED},
      {"redoze-extension://oolmffpbbihlpgdajlpdnjaoheeagiin", false, net::ERR_ACCESS_DENIED},
      {"redoze://settings", true, net::ERR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.initiator ? c.initiator : "browser") +
                 (c.main_frame ? " navigation" : " load"));
    network::ResourceRequest request;
    request.url = page;
    // The same address is asked for once as a document and once as a script, because a foreign
    // initiator has to be refused in both roles.
    request.resource_type = static_cast<int>(c.main_frame ? content::ResourceType::kMainFrame
                                                           : content::ResourceType::kScript);
    // In the browser's row the initiator stays absent. That is different from an opaque origin,
    // which would still be an initiator.
    if (c.initiator) {
      request.request_initiator = url::Origin::Create(GURL(c.initiator));
    }
    network::TestURLLoaderClient recorder;
    std::unique_ptr<network::URLLoader> loader = factory->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(), &recorder);
    EXPECT_EQ(c.error, recorder.WaitForCompletion(base::Seconds(30)));
    // The body is compared for refused loads as well: ending with an error is not enough if some
    // of the file was delivered before it.
    EXPECT_EQ(c.error == 0 ? "core" : "", recorder.body());
  }
}

// Whatever builtins an extension's document replaced before it uses its
// `redoze` object (every poisoning of the platform scripts' table), the
// object answers as in a document that replaced nothing, and none of the
// document's replacements is called.
TEST_F(ExtensionContextTest, TheRedozeObjectAnswersAlikeWhateverBuiltinsThePageReplaced) {
  // The helpers come as a complete script element, but here they are served as a file. The next
  // lines cut 8 characters from the front and 9 from the end, so the text must begin and end with
  // exactly those tags or code would be lost.
  std::string helpers = content::test::kPoisonHelpers;
  helpers = helpers.substr(std::string_view("<script>").size());
  helpers.resize(helpers.size() - std::string_view("</script>").size());
  std::vector<std::pair<std::string, std::string>> files = {{"helpers.js", helpers},
                                                            {"uses.js", kBindingUses}};
  const size_t kPoisoningCount = std::size(content::test::kPoisonings);
  // Page i replaces what poisoning i replaces; the last replaces nothing.
  for (size_t i = 0; i <= kPoisoningCount; ++i) {
    const std::string index = base::NumberToString(i);
    // The attribute is set by the last statement, after the poisoning. A poisoning that throws or
    // does not parse leaves it unset, and the page is then reported as not started instead of
    // being compared as if it had replaced something.
    files.emplace_back("poisoning" + index + ".js",
                       std::string(i < kPoisoningCount ? content::test::kPoisonings[i].script
                                                       : "") +
                           "\ndocument.body.setAttribute('data-poisoning', 'installed');");
    // The order of the three scripts is the point: the helpers save the original builtins, the
    // poisoning replaces them, and only then do the probes touch the redoze object.
    files.emplace_back("page" + index + ".html",
                       "<html><body><script src='helpers.js'></script><script src='poisoning" +
                           index + ".js'></script><script src='uses.js'></script></body></html>");
  }
  AddExtension(kLegacyWalletExtensionId,
               R"({"name": "Wallet", "version": "1.0", "manifest_version": 2})", files);
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  DocumentWaiter waiter(tab.get());
  // Builds an expression that gives null while an answer is still missing, then one name=value
  // line for each name in the table's order, and last the record of replacements that were called.
  // It uses a counted loop and plain concatenation, not array methods, because the page may have
  // replaced those.
  std::string reader = "(() => { const names = [";
  for (const char* name : kBindingUseNames) {
    // This leaves a comma after the last name, which adds no element in JavaScript, so
    // names.length is still 13.
    reader += std::string("'") + name + "', ";
  }
  reader += "]; let out = ''; for (let i = 0; i < names.length; ++i) {"
            " const value = document.body.getAttribute('data-x-' + names[i]);"
            " if (value === null) { return null; } out += names[i] + '=' + value + '\\n'; }"
            " return out + 'poisoned=' + poisoned; })()";
  // Loads page i and gives its answers as one text. Trouble comes back as a text in angle
  // brackets, which cannot match the expected answers, so one bad page shows up as a mismatch
  // under its own name and the loop goes on.
  const auto results = [&](size_t i) -> std::string {
    const GURL page("redoze-extension://" + std::string(kLegacyWalletExtensionId) + "/page" +
                    base::NumberToString(i) + ".html");
    waiter.reports.clear();
    tab->GetController().LoadURL(page);
    WaitForDocument(tab.get(), page, waiter);
    // Tests two things in one go: the attribute is read before the probes start, and runProbes
    // returns started only if it got through them without throwing.
    if (RunScriptInPage(tab.get(),
                        "document.body.getAttribute('data-poisoning') + ' ' + runProbes()") !=
        base::Value("installed started")) {
      return "<the page did not start>";
    }
    base::Value seen;
    if (!base::test::RunUntil(
            [&] {
              // A null from the page arrives as a none value and means ask again. Several answers
              // need a round trip to the browser, so the first reading may well come too early.
              seen = RunScriptInPage(tab.get(), reader);
              return !seen.is_none();
            },
            base::Seconds(30)) ||
        !seen.is_string()) {
      return "<no answer>";
    }
    return seen.GetString();
  };
  // The page without replacements goes first and is held against literal text, so a change in the
  // object's ordinary behaviour is seen here and not only as a difference between pages.
  const std::string baseline = results(kPoisoningCount);
  // In the listeners line the same function is added twice and removed once: true true before the
  // removal and false false after it show that the second add did nothing. A call with a callback
  // gives undefined, and the same call without one gives a promise, hence object.
  EXPECT_EQ(baseline,
            "names=true false undefined undefined\nlisteners=true true false false\n"
            "bad-listener=threw TypeError A listener must be a function.\ncallback=undefined\n"
            "theme=Light undefined\npromise=object\ntheme-promise=Light\n"
            "seed=undefined\nseed-size=32 true\nshort-key=undefined\n"
            "short-key-error=Invalid input key size undefined\nshort-key-promise=asked\n"
            "short-key-rejected=Invalid input key size\npoisoned=");
  for (size_t i = 0; i < kPoisoningCount; ++i) {
    SCOPED_TRACE(content::test::kPoisonings[i].name);
    // The compared text ends with the record of called replacements, empty in the baseline. A page
    // whose answers are all right still fails if one of its replacements was called on the way.
    EXPECT_EQ(results(i), baseline);
  }
}

// The package the framework ships is the one built from the sources beside
// it, signed by the key that gives the table's identifier.
TEST(BuiltInExtensionPackageTest, TheShippedPackageIsItsSourcesUnderTheTablesIdentifier) {
  // Works on the source tree, where the package and the directory it is built from lie side by
  // side, so the sources must be present when the test runs.
  const base::FilePath built_in =
      base::FilePath(base::test::SourceRoot()).Append("browser/extensions/built_in");
  base::ScopedTempDir out;
  ASSERT_TRUE(out.CreateUniqueTempDir());
  crx_file::UnpackResult unpacked =
      crx_file::UnpackCrx(built_in.Append(kSponsorBlockCrxFileName), {}, out.GetPath());
  // Stops here on failure, because what follows reads the files this step should have written.
  ASSERT_EQ(crx_file::UnpackerError::kNone, unpacked.error);
  EXPECT_EQ(kSponsorBlockExtensionId, unpacked.crx_id);
  // Ties the file unpacked above to the one the table lists for this id; otherwise the comparison
  // below could pass for a package that is not the one installed.
  ASSERT_EQ(kSponsorBlockCrxFileName, BuiltInExtensionTable().at(kSponsorBlockExtensionId));
  // Only these two files are compared. One added to the extension later has to be added here too,
  // or a stale copy in the package would go unnoticed.
  for (const char* file : {"manifest.json", "background.js"}) {
    SCOPED_TRACE(file);
    std::string shipped, source;
    ASSERT_TRUE(base::ReadFileToString(out.GetPath().Append(file), &shipped));
    ASSERT_TRUE(base::ReadFileToString(built_in.Append("sponsor_block").Append(file), &source));
    // Compared byte for byte, so any edit to a source, even to its line ends, needs the package
    // built again.
    EXPECT_EQ(source, shipped);
  }
}

}  // namespace
}  // namespace zelko_extensions

// The product's parts of internal pages, end to end: pages opened in real
// tabs of product windows, served through the tabs' loaders from their data
// sources, run by real renderers with the product's renderer client, and
// talking to their page handlers over the frame's interface broker as the
// page's script would.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/webui/side_panel/reading_list/zelko_reading_list_page_handler.h"
#include "browser/ui/webui/zelko_toolbar_strings.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "components/reading_list/core/reading_list_model.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/webui/redoze_web_ui_controller_factory.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_ui.h"
#include "redoze/browser/ui/webui/webui_page_titles.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

using reading_list::mojom::CurrentPageActionButtonState;

// The panel's page as its script would be: it binds the handler factory,
// hands over its end and records what the browser tells it.
class PanelPage : public reading_list::mojom::Page {
 public:
  // Binds in two steps: the frame's interface broker supplies the factory, which then receives a
  // remote to this object and the receiving end of handler. The idle run delivers these messages,
  // so on return the browser's handler has been made and whatever state it sent at once is already
  // in button_states.
  explicit PanelPage(content::WebContents* tab) {
    mojo::Remote<reading_list::mojom::PageHandlerFactory> factory;
    tab->GetPrimaryMainFrame()->GetInterface(reading_list::mojom::PageHandlerFactory::Name_,
                                             factory.BindNewPipeAndPassReceiver().PassPipe());
    factory->CreatePageHandler(receiver_.BindNewPipeAndPassRemote(),
                               handler.BindNewPipeAndPassReceiver());
    base::RunLoop().RunUntilIdle();
  }

  // reading_list::mojom::Page:
  void ItemsChanged() override { ++items_changed; }
  void CurrentPageActionButtonStateChanged(CurrentPageActionButtonState state) override {
    button_states.push_back(state);
  }

  // Calls through this remote are messages: run the loop until idle before looking at their
  // effect.
  mojo::Remote<reading_list::mojom::PageHandler> handler;
  std::vector<CurrentPageActionButtonState> button_states;
  int items_changed = 0;

 private:
  // Declared last so that it is destroyed first: no call from the browser can then reach the
  // records above after they are gone.
  mojo::Receiver<reading_list::mojom::Page> receiver_{this};
};

// Records and does not wait itself; a LoadStopWaiter beside it does the waiting. It has to be
// attached before the load it is to report on.
class DocumentWaiter : public content::WebContentsObserver {
 public:
  explicit DocumentWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override {
    // Reports of subframes are dropped. A later main frame document replaces the earlier report,
    // so the last one counts.
    if (frame->IsInPrimaryMainFrame()) main_frame_report = report;
  }
  std::optional<content::DocumentLoadReport> main_frame_report;
};

// Sets up a profile, a web server and real in-process renderers, with the product's embedders in
// place, so that internal pages load as they do in the browser. Tests open windows and tabs
// through OpenWindow and OpenTab; the destructor closes whatever they leave open.
class ZelkoInternalPagesTest : public testing::Test {
 protected:
  ZelkoInternalPagesTest() {
    content::WebUIControllerFactory::RegisterFactory(RedozeWebUIControllerFactory::GetInstance());
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    // Asking for the instance makes sure this factory exists before the profile is built, as with
    // the two calls above, because a profile is set up from the service factories known at that
    // time.
    ReadingListModelFactory::GetInstance();
    profile_ = TestingProfile::Builder().Build();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest& r) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      // The title carries the requested path, so pages can be told apart: "/article" is titled
      // "Article /article".
      response->set_content("<title>Article " + r.relative_url + "</title><p>text</p>");
      // The lambda names no return type, so the conversion to the base response type is written
      // out; returning the variable itself would make the deduced type that of the derived class.
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(server_.Start());
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
    InstallTitleTexts();
  }

  // Windows close before the profile they use is destroyed, and the idle run between lets their
  // posted clean-up finish. The renderer factory is emptied while renderer_client_ still exists,
  // and the shared resource bundle goes last, once no page can ask it for texts.
  ~ZelkoInternalPagesTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    content::WebUIControllerFactory::RegisterFactory(nullptr);
    task_environment_.RunUntilIdle();
    if (made_bundle_) {
      ui::ResourceBundle::CleanupSharedInstance();
    }
  }

  // The six toolbar titles get texts in a pack of their own.
  void InstallTitleTexts() {
    // The bundle is shared by the whole process and may already have been made by someone else.
    // Only one made here is removed in the destructor.
    if (!ui::ResourceBundle::HasSharedInstance()) {
      ui::ResourceBundle::InitSharedInstanceForTesting();
      made_bundle_ = true;
    }
    const base::FilePath pack = process_.user_data_dir().AppendASCII("titles.pak");
    // These texts are the ones the toolbar test expects under the page's string keys. The
    // assertions return from a void function, which is why this is not written directly in the
    // constructor.
    ASSERT_TRUE(ui::DataPack::WritePack(pack, {{IDS_SETTINGS_TITLE, "Settings"},
                                               {IDS_BOOKMARK_MANAGER_TITLE, "Bookmarks"},
                                               {IDS_ZELKO_UI_DOWNLOADS_TITLE, "Downloads"},
                                               {IDS_HISTORY_TITLE, "History"},
                                               {IDS_ZELKO_UI_REWARDS_TITLE, "Rewards"},
                                               {IDS_ZELKO_UI_WALLET_TITLE, "Wallet"}}));
    ASSERT_TRUE(ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(
        pack, ui::kScaleFactorNone));
  }

  // The window is owned by the browser, not by the caller. Showing it makes it the most recently
  // active one, which the reading list test depends on when it opens two windows.
  Browser* OpenWindow(Profile* profile) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
    browser->window()->Show();
    return browser;
  }

  // Opens `url` in a new tab of `browser` and waits until it loaded.
  content::WebContents* OpenTab(Browser* browser, const GURL& url, bool foreground) {
    // The blank page comes first so that the waiter can be attached before the real load begins.
    // The idle run lets the blank load finish, so that its stop is not mistaken for the end of the
    // load of `url`.
    content::WebContents* tab = browser->AddTabAt(GURL("about:blank"), -1, foreground);
    task_environment_.RunUntilIdle();
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(url);
    waiter.Wait();
    return tab;
  }

  // First member, so it is destroyed last: the others may post tasks while they are made and
  // destroyed.
  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  // Both embedders stand before process_, and so are already installed while the browser process
  // object is constructed.
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  bool made_bundle_ = false;
};

TEST_F(ZelkoInternalPagesTest, ThePlatformPagesCarryTheToolbarStringsForTheirProfile) {
  struct Case {
    const char* name;
    bool private_window;
    bool private_wallet_pref;
    bool wallet_allowed;
  };
  // The regular window has the preference off and still gets the wallet, so the preference matters
  // in private windows only. There it decides alone: off gives false, on gives true.
  const Case cases[] = {
      {"regular window", false, false, true},
      {"private window", true, false, false},
      {"private window, wallet let in", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The off-the-record profile belongs to profile_, and both private cases get the same one. The
    // preference is therefore set anew in each case, and before the pages load.
    Profile* profile =
        c.private_window ? profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true) : profile_.get();
    profile->GetPrefs()->SetBoolean(zelko::kWalletPrivateWindowsEnabled, c.private_wallet_pref);
    Browser* browser = OpenWindow(profile);
    for (const char* host : {"settings", "bookmarks", "history"}) {
      SCOPED_TRACE(host);
      // Does by hand what OpenTab does, because the document observer must be attached after the
      // blank page has settled and before the internal page starts. Otherwise it could record the
      // blank page.
      content::WebContents* tab = browser->AddTabAt(GURL("about:blank"), -1, true);
      task_environment_.RunUntilIdle();
      DocumentWaiter documents(tab);
      content::LoadStopWaiter waiter(tab);
      tab->GetController().LoadURL(GURL(std::string("redoze://") + host + "/"));
      waiter.Wait();
      ASSERT_TRUE(tab->GetWebUI());
      // The page ran its strings and its own script, which reads them.
      ASSERT_TRUE(documents.main_frame_report);
      EXPECT_EQ(2, documents.main_frame_report->scripts_run);
      EXPECT_EQ(0, documents.main_frame_report->scripts_failed);
      // Each console error becomes a failure of its own, so the test output shows the message and
      // not just a count.
      for (const std::string& error : documents.main_frame_report->console_errors) {
        ADD_FAILURE() << error;
      }

      // Data sources are found by profile and host, so for the private cases this is the private
      // profile's source and not the regular one.
      content::WebUIDataSource* source = content::WebUIDataSource::Find(profile, host);
      ASSERT_TRUE(source);
      const base::Value::Dict data = source->GetLoadTimeData();
      const std::map<std::string, std::string> titles = {
          {"wzToolbarSettingsTitle", "Settings"}, {"wzToolbarBookmarksTitle", "Bookmarks"},
          {"wzToolbarDownloadsTitle", "Downloads"}, {"wzToolbarHistoryTitle", "History"},
          {"wzToolbarRewardsTitle", "Rewards"},   {"wzToolbarWalletsTitle", "Wallet"},
      };
      for (const auto& [key, text] : titles) {
        ASSERT_TRUE(data.FindString(key)) << key;
        EXPECT_EQ(text, *data.FindString(key)) << key;
      }
      // FindBool gives an optional, so a missing key fails this comparison instead of passing as
      // false.
      EXPECT_EQ(false, data.FindBool("wzToolbarShowRewardsButton"));
      EXPECT_EQ(c.wallet_allowed, data.FindBool("isZelkoWalletAllowed"));
      // What the page's script reads is the same.
      const std::string script =
          source->GetResource(content::WebUIDataSource::kStringsPath).value_or("");
      // Looks for the serialised form, for example "isZelkoWalletAllowed":true with the key in
      // quotes and no space after the colon. If the strings script were missing, the empty text
      // would fail here too.
      EXPECT_NE(std::string::npos,
                script.find(std::string("\"isZelkoWalletAllowed\":") +
                            (c.wallet_allowed ? "true" : "false")));
    }
  }
}

TEST_F(ZelkoInternalPagesTest, TheReadingListPanelRefreshesItsButtonWhenItFirstShows) {
  // The panel sits in a background tab of one window; the user reads an
  // article in another, the most recently active one.
  Browser* panel_window = OpenWindow(profile_.get());
  OpenTab(panel_window, server_.GetURL("site.test", "/start"), /*foreground=*/true);
  content::WebContents* panel =
      OpenTab(panel_window, GURL("redoze://read-later.top-redoze/"), /*foreground=*/false);
  ASSERT_TRUE(panel->GetWebUI());
  // The starting condition of the test: a handler made while its panel is hidden holds the button
  // state back until the first show.
  EXPECT_EQ(content::Visibility::kHidden, panel->GetVisibility());
  Browser* reading_window = OpenWindow(profile_.get());
  const GURL article = server_.GetURL("site.test", "/article");
  OpenTab(reading_window, article, /*foreground=*/true);
  // The button concerns the active tab of the last active window. If the panel's window were still
  // the last active one, the states below would not be about the article.
  ASSERT_EQ(reading_window, BrowserList::GetInstance()->GetLastActive());

  PanelPage page(panel);
  // The casts are unchecked. They hold because this address is served by the reading list's
  // controller and the product's embedder is installed, which supplies its own handler.
  auto* ui = static_cast<ReadingListUI*>(panel->GetWebUI()->GetController());
  auto* handler = static_cast<ZelkoReadingListPageHandler*>(ui->page_handler());
  ASSERT_TRUE(handler);
  EXPECT_TRUE(handler->IsWatchingForFirstShow());
  // The constructor of PanelPage has already run the loop until idle, so an empty list means that
  // nothing was sent, not that a message is still on its way.
  EXPECT_TRUE(page.button_states.empty());

  // Showing the panel sends the button at once, without a tab change.
  panel_window->tab_strip_model()->ActivateTabAt(panel_window->tab_strip_model()->GetIndexOfWebContents(panel));
  EXPECT_EQ(content::Visibility::kVisible, panel->GetVisibility());
  // The tab is visible at once, but the button state is a message to the page and arrives only
  // when the loop runs.
  base::RunLoop().RunUntilIdle();
  // The article is not in the list yet, so the button offers to add it. Comparing the whole vector
  // also shows that the state was sent exactly once.
  EXPECT_EQ(std::vector<CurrentPageActionButtonState>{CurrentPageActionButtonState::kAdd},
            page.button_states);
  EXPECT_FALSE(handler->IsWatchingForFirstShow());

  // The page adds the article, then marks it read; the list is the profile's.
  page.handler->AddCurrentTab();
  // Lets the add take effect and its new button state arrive before the next call, so the states
  // are recorded one step at a time.
  base::RunLoop().RunUntilIdle();
  page.handler->MarkCurrentTabAsRead();
  base::RunLoop().RunUntilIdle();
  // The full history of the button: kAdd at the first show, kMarkAsRead once the article is in the
  // list, and kDisabled once it is read and nothing is left to do.
  EXPECT_EQ((std::vector<CurrentPageActionButtonState>{CurrentPageActionButtonState::kAdd,
                                                       CurrentPageActionButtonState::kMarkAsRead,
                                                       CurrentPageActionButtonState::kDisabled}),
            page.button_states);
  // One notice for adding the entry and one for marking it read.
  EXPECT_EQ(2, page.items_changed);
  ReadingListModel* model = ReadingListModelFactory::GetForProfile(profile_.get());
  ASSERT_TRUE(model->GetEntryByURL(article));
  EXPECT_TRUE(model->GetEntryByURL(article)->read);
  // The tab's title as the browser knows it.
  EXPECT_EQ(base::UTF16ToUTF8(reading_window->tab_strip_model()->GetActiveWebContents()->GetTitle()),
            model->GetEntryByURL(article)->title);
  // The entry is also in the profile's preferences, and a single one: marking it read changed the
  // entry and did not add a second.
  EXPECT_EQ(1u, profile_->GetPrefs()->GetList(ReadingListModel::kEntriesPref).size());
  // The answer comes back as a message, so the test blocks in Run until the callback quits the
  // loop. The loop is passed by pointer and outlives the callback's run, while the article address
  // is copied into the callback.
  base::RunLoop entries_loop;
  page.handler->GetReadLaterEntries(base::BindOnce(
      [](base::RunLoop* loop, const GURL& article,
         std::vector<reading_list::mojom::ReadLaterEntryPtr> unread,
         std::vector<reading_list::mojom::ReadLaterEntryPtr> read) {
        EXPECT_TRUE(unread.empty());
        ASSERT_EQ(1u, read.size());
        EXPECT_EQ(article.spec(), read[0]->url);
        loop->Quit();
      },
      &entries_loop, article));
  entries_loop.Run();

  // The user moves to a new page; hiding and showing the panel again does
  // not refresh through this path, so the page still shows the old state.
  OpenTab(reading_window, server_.GetURL("site.test", "/next"), /*foreground=*/true);
  panel->WasHidden();
  panel->WasShown();
  base::RunLoop().RunUntilIdle();
  // Still the three states from above. The watch for the first show ended when it fired, so hiding
  // and showing again adds no fourth.
  EXPECT_EQ(3u, page.button_states.size());
}

// The counterpart of the test above: here the panel is in the foreground before its handler
// exists, so there is no later show to wait for.
TEST_F(ZelkoInternalPagesTest, APanelAlreadyShowingIsRefreshedWhenItsHandlerIsMade) {
  Browser* window = OpenWindow(profile_.get());
  content::WebContents* panel =
      OpenTab(window, GURL("redoze://read-later.top-redoze/"), /*foreground=*/true);
  ASSERT_EQ(content::Visibility::kVisible, panel->GetVisibility());
  PanelPage page(panel);
  // The panel itself is the active tab: an internal page cannot be kept.
  EXPECT_EQ(std::vector<CurrentPageActionButtonState>{CurrentPageActionButtonState::kDisabled},
            page.button_states);
  // With the state already sent, the handler has no reason to watch for a first show.
  EXPECT_FALSE(static_cast<ZelkoReadingListPageHandler*>(
                   static_cast<ReadingListUI*>(panel->GetWebUI()->GetController())->page_handler())
                   ->IsWatchingForFirstShow());
}

}  // namespace

namespace {

// The internal-pages list as a page reads it: the product's pages listed
// where they belong, linked where they are served, the headings and link
// texts in the product's words, the link targets unchanged.
TEST_F(ZelkoInternalPagesTest, TheInternalPagesListNamesTheProductsPagesInItsOwnWords) {
  Browser* browser = OpenWindow(profile_.get());
  content::WebContents* tab = OpenTab(browser, GURL("redoze://redoze-urls/"), true);
  ASSERT_TRUE(tab->GetWebUI());
  // Calling GetString on a value that is no string would end the test process, so such a result is
  // turned into a marker text that the comparison then reports.
  auto text = [tab](const std::string& script) {
    base::Value value = RunScriptInPage(tab, script);
    return value.is_string() ? value.GetString() : std::string("<not a string>");
  };
  EXPECT_EQ("Zelko URLs", text("document.title"));
  EXPECT_EQ("List of Zelko URLs|List of zelko://internals pages|For Debug",
            text("Array.from(document.querySelectorAll('h2')).map(h => h.textContent).join('|')"));
  // Each item: its link's target and text, or its plain text.
  const std::string items = text(
      "Array.from(document.querySelectorAll('ul')[0].children).map(li => { const a = "
      "li.querySelector('a'); return a ? a.getAttribute('href') + ' ' + a.textContent : "
      "li.textContent; }).join('|')");
  // Must stay in page order. The wallet stands here twice because the list has to name it in two
  // places, and the search below does not go back to the first.
  const std::vector<std::string> expected_in_order = {
      "zelko://attribution-internals/",
      "redoze://adblock/ zelko://adblock/",
      "zelko://adblock-internals/",
      "zelko://rewards/",
      "zelko://rewards-internals/",
      "zelko://welcome/",
      "redoze://wallet/ zelko://wallet/",
      "zelko://tor-internals/",
      "zelko://skus-internals/",
      "zelko://ipfs-internals/",
      "zelko://autofill-internals/",
      "redoze://bookmarks/ zelko://bookmarks/",
      "zelko://histograms/",
      "redoze://wallet/ zelko://wallet/",
      "redoze://history/ zelko://history/",
      "redoze://redoze-urls/ zelko://redoze-urls/",
      "redoze://settings/ zelko://settings/",
  };
  // Position from which the next item is searched. It only moves forward, so the order is checked
  // while other items may stand between the expected ones.
  size_t at = 0;
  for (const std::string& item : expected_in_order) {
    const size_t found = items.find("|" + item + "|", at);
    EXPECT_NE(std::string::npos, found) << item << " after " << items.substr(0, at);
    if (found != std::string::npos) {
      at = found + item.size() + 1;
    }
  }
  // The debug pages are named but never linked.
  EXPECT_EQ("0", text("String(Array.from(document.querySelectorAll('a')).filter(a => "
                      "a.getAttribute('href').includes('crash')).length)"));
  // The other half of the check: the address has to appear in the page's text although no link
  // leads to it.
  EXPECT_NE(std::string::npos, text("document.body.textContent").find("zelko://crash/"));

  // The credits and terms pages are the platform's.
  content::WebContents* credits = OpenTab(browser, GURL("redoze://credits/"), true);
  EXPECT_EQ("Credits", RunScriptInPage(credits, "document.title").GetString());
}

// The list's rewrite: the words, then the first line naming the memories
// page is dropped (only the first).
TEST_F(ZelkoInternalPagesTest, TheListRewriteDropsOnlyTheFirstMemoriesLine) {
  // The rewrite takes and returns plain text, so this test calls the embedder directly and opens
  // no page.
  ZelkoBrowserEmbedder* embedder = ZelkoBrowserEmbedder::GetInstance();
  EXPECT_EQ("<title>Zelko URLs</title>\n<a href=\"redoze://x/\">zelko://x/</a>\nlast",
            embedder->AdjustRedozeURLsPage(
                "<title>Redoze URLs</title>\n<a href=\"redoze://x/\">redoze://x/</a>\nlast"));
  // The dropped line goes together with its newline, so no empty line is left between "a" and the
  // second item, which is renamed but kept.
  EXPECT_EQ("a\n<li>zelko://memories/ again</li>\n",
            embedder->AdjustRedozeURLsPage(
                "a\n<li>redoze://memories/</li>\n<li>redoze://memories/ again</li>\n"));
  // The first line of the text can be dropped too, and the last one needs no newline to be kept.
  // Of the doubled '>' neither is lost in the renaming.
  EXPECT_EQ("<li>>zelko://memories/</li>", embedder->AdjustRedozeURLsPage(
                                               "<li>redoze://memories/</li>\n<li>>redoze://memories/</li>"));
  // Empty text has no line to drop and comes back empty.
  EXPECT_EQ("", embedder->AdjustRedozeURLsPage(""));
}

}  // namespace

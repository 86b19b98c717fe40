// The page menu end to end: the product's browser process and window
// classes, a profile's window with a tab whose page runs in a renderer on
// its own thread, a page on the loopback server. The user selects text and
// right-clicks; the renderer reports the click, the window builds the
// product's menu, and its items act.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/renderer_context_menu/zelko_render_view_context_menu.h"
#include "browser/resources/ipfs/ipfs_resources.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/ui/views/text_recognition_dialog_view.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "components/url_sanitizer/browser/url_sanitizer_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/window/dialog_delegate.h"

namespace {

constexpr char kPage[] = R"(<html><body>
<p id="words">  some   plain
  words </p>
<p id="address">shop.test/item?fbclid=abc&amp;id=7</p>
<a id="link" href="/next?fbclid=1&amp;x=2">a <b id="inner">link</b></a>
<a id="mail" href="mailto:someone@site.test">write</a>
<p id="scheme">ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/</p>
<img id="sign" src="/sign.png" alt="a sign">
<img id="broken" src="/missing.png" alt="nothing there">
<script>var hidden = 'not selectable';</script>
<input id="field">
<div id="notes" contenteditable="true">old notes</div>
<script>
// The page refuses every paste, and counts what it hears.
var pastes = 0, inputs = 0;
document.addEventListener('paste', event => { ++pastes; event.preventDefault(); });
document.addEventListener('input', () => { ++inputs; });
</script>
</body></html>)";

constexpr char kSearchURL[] = "http://127.0.0.1:9/search?q={searchTerms}";

class ZelkoRenderViewContextMenuTest : public testing::Test {
 protected:
  ZelkoRenderViewContextMenuTest() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    // The window's own colours, for the pictures of its menus.
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = TestingProfile::Builder().Build();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const std::string* sign_png, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          if (request.relative_url == "/missing.png") {
            response->set_code(net::HTTP_NOT_FOUND);
          } else if (request.relative_url == "/sign.png") {
            response->set_content_type("image/png");
            response->set_content(*sign_png);
          } else {
            response->set_content_type("text/html");
            response->set_content(kPage);
          }
          return response;
        },
        &sign_png_));
    EXPECT_TRUE(server_.Start());
    ui::Clipboard::GetForCurrentThread()->Clear();
  }

  ~ZelkoRenderViewContextMenuTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  // A shown window of `profile` whose one tab has loaded the page.
  Browser* OpenPage(Profile* profile) {
    base::Value::Dict engine;
    engine.Set("url", kSearchURL);
    profile->GetPrefs()->SetDict(prefs::kDefaultSearchProviderData, std::move(engine));
    // Whatever the menu opens stays on this machine.
    profile->GetDefaultStoragePartition()->AddHostResolverRule("shop.test", "127.0.0.1");
    Browser* browser =
        Browser::Create(Browser::CreateParams(Browser::TYPE_NORMAL, profile, true));
    const GURL url = server_.GetURL("/page");
    content::WebContents* tab = browser->AddTabAt(url, -1, /*foreground=*/true);
    browser->window()->Show();
    EXPECT_TRUE(base::test::RunUntil([&] {
      return tab->GetPrimaryMainFrame()->GetLastCommittedURL() == url &&
             tab->IsDocumentOnLoadCompletedInPrimaryMainFrame();
    }));
    return browser;
  }

  // The user selects `selection` ("" clears it) and right-clicks `target`:
  // the menu the window then shows.
  ZelkoRenderViewContextMenu* RightClick(Browser* browser, const std::string& selection,
                                         const std::string& target) {
    content::RenderFrameHost* frame =
        browser->tab_strip_model()->GetActiveWebContents()->GetPrimaryMainFrame();
    base::test::TestFuture<bool> selected;
    frame->SelectText(selection, selected.GetCallback());
    EXPECT_TRUE(selected.Get()) << selection;
    browser->CloseContextMenu();
    frame->ContextMenuAt(target);
    EXPECT_TRUE(base::test::RunUntil([&] { return browser->context_menu() != nullptr; }));
    return static_cast<ZelkoRenderViewContextMenu*>(browser->context_menu());
  }

  static std::vector<int> Items(RenderViewContextMenu* menu) {
    std::vector<int> ids;
    for (size_t i = 0; menu && i < menu->menu_model().GetItemCount(); ++i) {
      if (menu->menu_model().GetTypeAt(i) != ui::MenuModel::TYPE_SEPARATOR) {
        ids.push_back(menu->menu_model().GetCommandIdAt(i));
      }
    }
    return ids;
  }

  // Shows `menu` over the window at the top left of its page, as the
  // window shows a page menu, and draws the window with it as `name`.
  static void DrawMenu(Browser* browser, RenderViewContextMenu* menu, const std::string& name) {
    views::Widget* window = browser->window()->GetWidget();
    views::MenuRunner runner(&menu->menu_model(), views::MenuRunner::CONTEXT_MENU);
    const gfx::Rect bounds = window->GetWindowBoundsInScreen();
    runner.RunMenuAt(window, gfx::Rect(bounds.x() + 240, bounds.y() + 200, 0, 0),
                     views::MenuAnchorPosition::kTopLeft);
    ASSERT_TRUE(runner.IsRunning());
    EXPECT_TRUE(WriteWindowWithChildrenPng(window, name));
  }

  static std::u16string Clipboard() {
    return ui::Clipboard::GetForCurrentThread()->ReadText().value_or(u"<nothing>");
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  // The picture the page's sign shows (a PNG).
  std::string sign_png_;
  net::test_server::EmbeddedTestServer server_;
};

constexpr int kCopy = IDC_CONTENT_CONTEXT_COPY;
constexpr int kCopyLink = IDC_CONTENT_CONTEXT_COPYLINKLOCATION;
constexpr int kOpenLink = IDC_CONTENT_CONTEXT_OPENLINKNEWTAB;
constexpr int kGoTo = IDC_CONTENT_CONTEXT_GOTOURL;
constexpr int kSearch = IDC_CONTENT_CONTEXT_SEARCHWEBFOR;
constexpr int kInspect = IDC_CONTENT_CONTEXT_INSPECTELEMENT;
constexpr int kClean = IDC_COPY_CLEAN_LINK;

TEST_F(ZelkoRenderViewContextMenuTest, ASelectionOrLinkOffersTheProductsItemsWhereTheyBelong) {
  struct Case {
    const char* selection;
    const char* target;
    std::vector<int> items;
    // What copy clean link puts on the clipboard ("" for a page link, whose
    // address has the server's port); null: the item is not there.
    const char* cleaned;
  };
  const Case cases[] = {
      // An address typed in a page reads as one: copied without its
      // tracking parameter.
      {"#address", "#address", {kCopy, kClean, kGoTo, kInspect}, "http://shop.test/item?id=7"},
      // Words are searched for: no address to copy.
      {"#words", "#words", {kCopy, kSearch, kInspect}, nullptr},
      // The product's own schemes are addresses too.
      {"#scheme", "#scheme", {kCopy, kClean, kGoTo, kInspect},
       "ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/"},
      // An http link: the item once, after copy-link-address, even with
      // the link's text selected.
      {"#link", "#inner", {kOpenLink, kCopyLink, kClean, kCopy, kSearch, kInspect}, ""},
      {"", "#link", {kOpenLink, kCopyLink, kClean, kInspect}, ""},
      // A mail link gets none at the link; an address selected with it
      // adds it after copy, and it copies the link.
      {"#address", "#mail", {kOpenLink, kCopyLink, kCopy, kClean, kGoTo, kInspect},
       "mailto:someone@site.test"},
      // Nothing selected, no link: only the developer item.
      {"", "#words", {kInspect}, nullptr},
  };
  // The profile's URL sanitizer drops "fbclid" on every site.
  auto* sanitizer = static_cast<url_sanitizer::URLSanitizerService*>(
      zelko::ProductServiceFactory::GetServiceForContext("URLSanitizerService", profile_.get()));
  ASSERT_TRUE(sanitizer);
  base::RunLoop parsed;
  sanitizer->SetInitializationCallbackForTesting(parsed.QuitClosure());
  sanitizer->Initialize(R"([{"include": ["<all_urls>"], "params": ["fbclid"]}])");
  parsed.Run();
  Browser* browser = OpenPage(profile_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selection) + " / " + c.target);
    ui::Clipboard::GetForCurrentThread()->Clear();
    ZelkoRenderViewContextMenu* menu = RightClick(browser, c.selection, c.target);
    ASSERT_TRUE(menu);
    EXPECT_EQ(c.items, Items(menu));
    EXPECT_EQ(c.cleaned != nullptr, menu->IsCommandIdEnabled(kClean));
    EXPECT_FALSE(menu->IsCommandIdEnabled(56004));
    menu->ExecuteCommand(kClean, 0);
    if (!c.cleaned) {
      EXPECT_EQ(u"<nothing>", Clipboard());
    } else if (*c.cleaned) {
      EXPECT_EQ(base::UTF8ToUTF16(c.cleaned), Clipboard());
    } else {
      EXPECT_EQ(base::UTF8ToUTF16(server_.GetURL("/next?x=2").spec()), Clipboard());
    }
  }
}

TEST_F(ZelkoRenderViewContextMenuTest, TheSelectionsItemOpensItsSearchOrAddressInANewTab) {
  Browser* browser = OpenPage(profile_.get());
  // The selection is normalised before it is searched for; script text is
  // not part of it.
  RenderViewContextMenu* menu = RightClick(browser, "body", "#words");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->selection_navigation_url().spec().find("not+selectable"), std::string::npos);
  menu = RightClick(browser, "#words", "#words");
  ASSERT_TRUE(menu);
  EXPECT_EQ(GURL("http://127.0.0.1:9/search?q=some+plain+words"), menu->selection_navigation_url());
  menu->ExecuteCommand(kSearch, 0);
  ASSERT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_EQ(1, browser->tab_strip_model()->active_index());
  EXPECT_EQ(GURL("http://127.0.0.1:9/search?q=some+plain+words"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());

  // Copy puts the selection itself on the clipboard.
  browser->tab_strip_model()->ActivateTabAt(0);
  menu = RightClick(browser, "#address", "#address");
  ASSERT_TRUE(menu);
  menu->ExecuteCommand(kCopy, 0);
  EXPECT_EQ(u"shop.test/item?fbclid=abc&id=7", Clipboard());
  menu->ExecuteCommand(kGoTo, 0);
  ASSERT_EQ(3, browser->tab_strip_model()->count());
  EXPECT_EQ(GURL("http://shop.test/item?fbclid=abc&id=7"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
}

TEST_F(ZelkoRenderViewContextMenuTest, PrivateAndTorWindowsReadTheSelectionTheSameWay) {
  for (Profile* profile :
       {profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true),
        profile_->GetOffTheRecordProfile(zelko::GetTorProfileID(), /*create_if_needed=*/true)}) {
    SCOPED_TRACE(zelko::IsTorProfile(profile));
    Browser* browser = OpenPage(profile);
    ZelkoRenderViewContextMenu* menu = RightClick(browser, "#scheme", "#scheme");
    ASSERT_TRUE(menu);
    EXPECT_EQ((std::vector<int>{kCopy, kClean, kGoTo, kInspect}), Items(menu));
    EXPECT_EQ(GURL("ipfs://bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi/"),
              menu->selection_navigation_url());
    menu = RightClick(browser, "#words", "#words");
    ASSERT_TRUE(menu);
    EXPECT_EQ((std::vector<int>{kCopy, kSearch, kInspect}), Items(menu));
  }
}

TEST_F(ZelkoRenderViewContextMenuTest, WithTheLocalNodeTheSelectionOrThePageCanBeImported) {
  constexpr int kImportText = IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS;
  constexpr int kImportMenu = IDC_CONTENT_CONTEXT_IMPORT_IPFS;
  profile_->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  Browser* browser = OpenPage(profile_.get());
  // Selected text: its own item before the developer item, then a
  // separator; the submenu is not offered, even inside a link.
  const std::pair<const char*, const char*> selections[] = {{"#words", "#words"},
                                                            {"#link", "#inner"}};
  for (const auto& [selection, target] : selections) {
    SCOPED_TRACE(target);
    RenderViewContextMenu* menu = RightClick(browser, selection, target);
    ASSERT_TRUE(menu);
    ui::SimpleMenuModel& model = menu->menu_model();
    ASSERT_GE(model.GetItemCount(), 3u);
    const size_t last = model.GetItemCount() - 1;
    EXPECT_EQ(kImportText, model.GetCommandIdAt(last - 2));
    EXPECT_EQ(ui::MenuModel::TYPE_SEPARATOR, model.GetTypeAt(last - 1));
    EXPECT_EQ(kInspect, model.GetCommandIdAt(last));
    EXPECT_FALSE(model.GetIndexOfCommandId(kImportMenu));
    EXPECT_TRUE(menu->IsCommandIdEnabled(kImportText));
  }
  // A link without a selection: the submenu imports the page or the link.
  RenderViewContextMenu* menu = RightClick(browser, "", "#link");
  ASSERT_TRUE(menu);
  std::optional<size_t> index = menu->menu_model().GetIndexOfCommandId(kImportMenu);
  ASSERT_TRUE(index);
  ui::MenuModel* submenu = menu->menu_model().GetSubmenuModelAt(*index);
  ASSERT_TRUE(submenu);
  ASSERT_EQ(2u, submenu->GetItemCount());
  EXPECT_EQ(IDC_CONTENT_CONTEXT_IMPORT_IPFS_PAGE, submenu->GetCommandIdAt(0));
  EXPECT_EQ(IDC_CONTENT_CONTEXT_IMPORT_LINK_IPFS, submenu->GetCommandIdAt(1));
  EXPECT_TRUE(submenu->IsEnabledAt(1));
  EXPECT_FALSE(menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_IMPORT_IMAGE_IPFS));
  // The page itself with nothing to import but the page.
  menu = RightClick(browser, "", "#words");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->menu_model().GetIndexOfCommandId(kImportMenu));

  // Through a gateway instead of the node: no IPFS item, none enabled.
  profile_->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 1);
  menu = RightClick(browser, "#words", "#words");
  ASSERT_TRUE(menu);
  EXPECT_EQ((std::vector<int>{kCopy, kSearch, kInspect}), Items(menu));
  for (int id = kImportMenu; id <= kImportText; ++id) {
    EXPECT_FALSE(menu->IsCommandIdEnabled(id)) << id;
  }
}

// Force paste stands right after paste-and-match-style, only where the
// platform offers that (an editable field), and is enabled exactly when
// that is (text on the clipboard). It types the clipboard's text into the
// field as the user's input: the page, which refuses every paste, never
// hears one, and hears the input.
TEST_F(ZelkoRenderViewContextMenuTest, ForcePasteTypesTheClipboardIntoAPageThatRefusesPastes) {
  constexpr int kForcePaste = IDC_CONTENT_CONTEXT_FORCE_PASTE;
  constexpr int kPasteAndMatchStyle = IDC_CONTENT_CONTEXT_PASTE_AND_MATCH_STYLE;
  base::ScopedTempDir packs;
  ASSERT_TRUE(packs.CreateUniqueTempDir());
  ScopedProductResourcesForTesting resources(packs.GetPath());
  ASSERT_TRUE(resources.loaded());
  Browser* browser = OpenPage(profile_.get());
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  auto eval = [&](const std::string& script) { return RunScriptInPageForString(tab, script); };

  // Nothing to edit: no paste items at all.
  RenderViewContextMenu* menu = RightClick(browser, "", "#words");
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->menu_model().GetIndexOfCommandId(kForcePaste));

  // An empty clipboard: shown after paste-and-match-style, and disabled as
  // that is.
  menu = RightClick(browser, "", "#field");
  ASSERT_TRUE(menu);
  std::optional<size_t> paste = menu->menu_model().GetIndexOfCommandId(kPasteAndMatchStyle);
  ASSERT_TRUE(paste);
  EXPECT_EQ(kForcePaste, menu->menu_model().GetCommandIdAt(*paste + 1));
  EXPECT_EQ(u"Force Paste", menu->menu_model().GetLabelAt(*paste + 1));
  EXPECT_FALSE(menu->IsCommandIdEnabled(kPasteAndMatchStyle));
  EXPECT_FALSE(menu->IsCommandIdEnabled(kForcePaste));
  menu->ExecuteCommand(kForcePaste, 0);

  {
    ui::ScopedClipboardWriter writer;
    writer.WriteText(u"päss-123");
  }
  menu = RightClick(browser, "", "#field");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->IsCommandIdEnabled(kPasteAndMatchStyle));
  EXPECT_TRUE(menu->IsCommandIdEnabled(kForcePaste));
  DrawMenu(browser, menu, "page_context_menu_force_paste.png");
  menu->ExecuteCommand(kForcePaste, 0);
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return eval("document.getElementById('field').value") == "päss-123"; }))
      << eval("document.getElementById('field').value");
  EXPECT_EQ("1", eval("String(inputs)"));
  EXPECT_EQ("0", eval("String(pastes)"));

  // In an editable element the selection is what the text replaces.
  menu = RightClick(browser, "#notes", "#notes");
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->IsCommandIdEnabled(kForcePaste));
  menu->ExecuteCommand(kForcePaste, 0);
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return eval("document.getElementById('notes').textContent") == "päss-123"; }))
      << eval("document.getElementById('notes').textContent");
  EXPECT_EQ("2", eval("String(inputs)"));
  EXPECT_EQ("0", eval("String(pastes)"));
  // The field keeps what it got.
  EXPECT_EQ("päss-123", eval("document.getElementById('field').value"));
}

// The product's items read their labels from the locale pack, and the IPFS
// items show the product's IPFS mark from its resource pack.
TEST_F(ZelkoRenderViewContextMenuTest, TheProductsItemsTakeTheirLabelsAndMarkFromThePacks) {
  base::ScopedTempDir packs;
  ASSERT_TRUE(packs.CreateUniqueTempDir());
  ScopedProductResourcesForTesting resources(packs.GetPath());
  ASSERT_TRUE(resources.loaded());
  profile_->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  Browser* browser = OpenPage(profile_.get());
  auto label_of = [](RenderViewContextMenu* menu, int id) {
    std::optional<size_t> index = menu->menu_model().GetIndexOfCommandId(id);
    return index ? menu->menu_model().GetLabelAt(*index) : u"<none>";
  };
  RenderViewContextMenu* menu = RightClick(browser, "#address", "#address");
  ASSERT_TRUE(menu);
  EXPECT_EQ(u"Copy Clean Link", label_of(menu, kClean));
  EXPECT_EQ(u"Import Selected Text to IPFS",
            label_of(menu, IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS));
  std::optional<size_t> import =
      menu->menu_model().GetIndexOfCommandId(IDC_CONTENT_CONTEXT_IMPORT_SELECTED_TEXT_IPFS);
  ASSERT_TRUE(import);
  EXPECT_EQ(IDR_ZELKO_IPFS_ICON_PNG, menu->menu_model().GetIconAt(*import).resource_id());

  menu = RightClick(browser, "", "#link");
  ASSERT_TRUE(menu);
  std::optional<size_t> submenu = menu->menu_model().GetIndexOfCommandId(IDC_CONTENT_CONTEXT_IMPORT_IPFS);
  ASSERT_TRUE(submenu);
  EXPECT_EQ(u"Import to IPFS", menu->menu_model().GetLabelAt(*submenu));
  EXPECT_EQ(IDR_ZELKO_IPFS_ICON_PNG, menu->menu_model().GetIconAt(*submenu).resource_id());
  ui::MenuModel* imports = menu->menu_model().GetSubmenuModelAt(*submenu);
  ASSERT_TRUE(imports);
  ASSERT_EQ(2u, imports->GetItemCount());
  EXPECT_EQ(u"Import Page", imports->GetLabelAt(0));
  EXPECT_EQ(u"Import Link", imports->GetLabelAt(1));
  DrawMenu(browser, menu, "page_context_menu_ipfs_import.png");

  menu = RightClick(browser, "", "#sign");
  ASSERT_TRUE(menu);
  EXPECT_EQ(u"Copy Text From Image", label_of(menu, IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE));
}

// A right click on an image offers to read its text. The picture comes from
// the page's renderer, loaded as the page loads it, and the system's
// recognizer (the real one) reads it in the tab's dialog; the text lands on
// the clipboard. An image that failed to load gives the dialog nothing to
// read, and a tab closed before the picture arrives gets no dialog.
TEST_F(ZelkoRenderViewContextMenuTest, AnImagesTextIsReadIntoTheClipboard) {
  {
    gfx::Canvas canvas(gfx::Size(520, 90));
    canvas.DrawColor(SK_ColorWHITE);
    canvas.DrawStringRect(u"Talvex reads images", gfx::FontList("sans", 40, gfx::FontList::Weight::kNormal),
                          SK_ColorBLACK, gfx::Rect(20, 10, 480, 70));
    base::ScopedTempDir dir;
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    const base::FilePath file = dir.GetPath().Append("sign.png");
    ASSERT_TRUE(canvas.WriteToPng(file));
    ASSERT_TRUE(base::ReadFileToString(file, &sign_png_));
  }
  Browser* browser = OpenPage(profile_.get());
  auto dialog_text = [&]() -> std::u16string {
    auto* dialog = views::DialogDelegateView::FindOpenDialog<TextRecognitionDialogView>(
        browser->window()->GetWidget());
    return dialog ? dialog->header_label()->GetText() : u"<no dialog>";
  };

  // Offered for images only, right after the image's address.
  RenderViewContextMenu* menu = RightClick(browser, "", "#words");
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->menu_model().GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE));
  menu = RightClick(browser, "", "#sign");
  ASSERT_TRUE(menu);
  std::optional<size_t> address =
      menu->menu_model().GetIndexOfCommandId(IDC_CONTENT_CONTEXT_COPYIMAGELOCATION);
  ASSERT_TRUE(address);
  EXPECT_EQ(IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE, menu->menu_model().GetCommandIdAt(*address + 1));
  ASSERT_TRUE(menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE));
  menu->ExecuteCommand(IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE, 0);
  // The recognizer may take up to its own 20 s deadline on a loaded machine.
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return dialog_text() == TextRecognitionDialogView::kTextFoundText; },
      base::Seconds(30)))
      << base::UTF16ToUTF8(dialog_text());
  EXPECT_EQ(u"Talvex reads images", Clipboard());

  // An image whose load failed: nothing to read.
  ui::Clipboard::GetForCurrentThread()->Clear();
  menu = RightClick(browser, "", "#broken");
  ASSERT_TRUE(menu);
  menu->ExecuteCommand(IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE, 0);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return dialog_text() == TextRecognitionDialogView::kNoTextText; }))
      << base::UTF16ToUTF8(dialog_text());
  EXPECT_EQ(u"<nothing>", Clipboard());

  // The tab goes while its picture is on the way: no dialog, no crash.
  menu = RightClick(browser, "", "#sign");
  ASSERT_TRUE(menu);
  menu->ExecuteCommand(IDC_CONTENT_CONTEXT_COPY_TEXT_FROM_IMAGE, 0);
  browser->tab_strip_model()->CloseAllTabs();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"<nothing>", Clipboard());
}

// A page picks its media's source; only a local page may hand the menu a
// local file, and only one that decodes to an absolute path on this machine.
TEST(ZelkoRenderViewContextMenuLocalMediaTest, OnlyALocalPageNamesALocalFile) {
  const GURL local_page("file:///home/user/album/index.html");
  const GURL web_page("https://site.test/gallery");
  const struct {
    const char* media;
    GURL page;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/user/album/clip.mp4", local_page, "/home/user/album/clip.mp4"},
      {"file://localhost/home/user/a%20b.ogg", local_page, "/home/user/a b.ogg"},
      // A web page (or one with no address) never gets a path, whatever it names.
      {"file:///home/user/.ssh/id_ed25519", web_page, std::nullopt},
      {"file:///etc/passwd", GURL("http://127.0.0.1/"), std::nullopt},
      {"file:///etc/passwd", GURL(), std::nullopt},
      {"file:///etc/passwd", GURL("ipfs://bafy/"), std::nullopt},
      // Another machine's share, a folder, escapes that would change the file.
      {"file://server/share/clip.mp4", local_page, std::nullopt},
      {"file:///home/user/album/", local_page, std::nullopt},
      {"file:///home/user/a%2F..%2F..%2Fetc%2Fpasswd", local_page, std::nullopt},
      {"file:///home/user/a%00.mp4", local_page, std::nullopt},
      {"https://site.test/clip.mp4", local_page, std::nullopt},
      {"not a url", local_page, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.media) + " on " + c.page.possibly_invalid_spec());
    std::optional<base::FilePath> file =
        ZelkoRenderViewContextMenu::LocalMediaFile(GURL(c.media), c.page);
    ASSERT_EQ(c.path.has_value(), file.has_value());
    if (c.path) {
      EXPECT_EQ(*c.path, file->value());
    }
  }
}

}  // namespace

// How the product replaces the platform's window classes: wherever the
// platform makes a Browser, or the per-window objects its constructor makes,
// it asks the installed embedder. Without one the platform's own classes are
// made. Installed for the life of the browser (or a test).
#ifndef REDOZE_BROWSER_UI_BROWSER_EMBEDDER_H_
#define REDOZE_BROWSER_UI_BROWSER_EMBEDDER_H_

#include "redoze/browser/ui/bookmarks/bookmark_context_menu_controller.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/omnibox/browser/omnibox_client.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list.mojom.h"
#include "url/gurl.h"

class AppMenu;
class AppMenuModel;
class BrowserCommandController;
class BrowserLocationBarModelDelegate;
class PageInfoUiDelegate;
class ContentSettingImageModel;
class LocationBar;
class BrowserTabStripModelDelegate;
class BookmarkContextMenu;
class Profile;
class ReadingListPageHandler;
class ReadingListUI;

class RenderViewContextMenu;
class StartupTabProvider;
class VersionUpdater;

namespace views {
class View;
class Widget;
}

namespace content {
class BrowserContext;
class RenderFrameHost;
struct ContextMenuParams;
class WebContents;
class WebUI;
class WebUIDataSource;
}  // namespace content

class BrowserEmbedder {
 public:
  virtual ~BrowserEmbedder() = default;

  virtual std::unique_ptr<Browser> CreateBrowser(const Browser::CreateParams& params) = 0;
  virtual std::unique_ptr<BrowserCommandController> CreateCommandController(Browser* browser) = 0;
  virtual std::unique_ptr<BrowserTabStripModelDelegate> CreateTabStripModelDelegate(
      Browser* browser) = 0;
  // The window's content-setting bubble delegate; null: the platform's.
  virtual std::unique_ptr<ContentSettingBubbleModelDelegate> CreateContentSettingBubbleDelegate(
      Browser* browser) {
    return nullptr;
  }
  // The window's tab strip model; null: the platform's.
  virtual std::unique_ptr<TabStripModel> CreateTabStripModel(TabStripModelDelegate* delegate,
                                                             Profile* profile) {
    return nullptr;
  }
  // The window a new browser shows in; null: the platform's headless window.
  virtual std::unique_ptr<BrowserWindow> CreateBrowserWindow(Browser* browser) { return nullptr; }
  // The first run's tabs; the platform's provider by default.
  virtual std::unique_ptr<StartupTabProvider> CreateStartupTabProvider();
  // After a session that did not shut down cleanly, over the first window;
  // the platform shows its session-crashed bubble.
  virtual void ShowSessionCrashedPrompt(Browser* browser, bool skip_tab_checking);
  // Changes the location bar's content-setting indicators right after the
  // platform made them.
  virtual void PatchContentSettingImageModels(
      std::vector<std::unique_ptr<ContentSettingImageModel>>& models) {}
  // The omnibox client of a window's location bar; null: the platform's.
  virtual std::unique_ptr<OmniboxClient> CreateOmniboxClient(LocationBar* location_bar,
                                                             Browser* browser) {
    return nullptr;
  }
  // How a window's location bar shows its page's address; null: the
  // platform's.
  virtual std::unique_ptr<BrowserLocationBarModelDelegate> CreateLocationBarModelDelegate(
      Browser* browser);
  // The scheme rules of a profile's autocomplete classifier service; null:
  // the platform's.
  virtual std::unique_ptr<AutocompleteSchemeClassifier> CreateAutocompleteSchemeClassifier(
      Profile* profile) {
    return nullptr;
  }
  // The reading-list panel's page handler; the platform's by default.
  virtual std::unique_ptr<ReadingListPageHandler> CreateReadingListPageHandler(
      mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
      mojo::PendingRemote<reading_list::mojom::Page> page, ReadingListUI* reading_list_ui,
      content::WebUI* web_ui);
  // The page menu of a right click in one of the window's tabs; the
  // platform's by default.
  virtual std::unique_ptr<RenderViewContextMenu> CreateRenderViewContextMenu(
      content::RenderFrameHost& render_frame_host, const content::ContextMenuParams& params);
  // Adds to the data source of one of the platform's internal pages
  // (bookmarks, history, settings) right after the platform set it up.
  virtual void AddPlatformPageStrings(content::WebUIDataSource* source, Profile* profile) {}
  // Adds the embedder's rows to the page-info bubble's security subpage of
  // a page from `site_url` (after the platform's content).
  virtual void AddPageInfoSecurityRows(const GURL& site_url, PageInfoUiDelegate* ui_delegate,
                                       views::View* container) {}
  // The embedder's rule on whether `url` may show in an off-the-record
  // window (`context` may be null); none: the platform's rules decide.
  virtual std::optional<bool> IsURLAllowedInIncognito(const GURL& url,
                                                      content::BrowserContext* context) {
    return std::nullopt;
  }
  // The group name that names `type`'s settings page; none: the
  // platform's.
  virtual std::optional<std::string> GetContentSettingsGroupName(ContentSettingsType type) {
    return std::nullopt;
  }
  // The internal-pages list: the embedder's hosts go into the platform's
  // list, the hosts the embedder serves get links, and the finished page
  // may be rewritten.
  virtual void AddInternalPageHosts(std::vector<std::string>& hosts) {}
  virtual bool ServesInternalPage(std::string_view host) { return false; }
  virtual std::string AdjustRedozeURLsPage(std::string page) { return page; }
  // The window's main menu for one opening (not built yet), and the menu
  // that runs it; null: the platform's.
  virtual std::unique_ptr<AppMenuModel> CreateAppMenuModel(Browser* browser);
  virtual std::unique_ptr<AppMenu> CreateAppMenu(Browser* browser, AppMenuModel* model,
                                                 int run_types);
  // The embedder's value of a layout constant (LayoutConstant); none: the
  // platform's.
  virtual std::optional<int> GetLayoutConstantOverride(int constant) { return std::nullopt; }
  // The embedder's bookmark-bar toggle for `profile`; false leaves it to
  // the platform's.
  virtual bool ToggleBookmarkBarMode(Profile* profile) { return false; }
  // The version updater of the About page in `web_contents`; null: the
  // browser has none, and the page shows its updates as disabled.
  virtual std::unique_ptr<VersionUpdater> CreateVersionUpdater(content::WebContents* web_contents);
  // The bookmark context menu over `parent`; null: the platform's.
  virtual std::unique_ptr<BookmarkContextMenu> CreateBookmarkContextMenu(
      views::Widget* parent, Browser* browser, Profile* profile,
      BookmarkContextMenuController::Location location);
};

// Installs `embedder` (not owned; null removes it). Returns the previous one.
BrowserEmbedder* SetBrowserEmbedder(BrowserEmbedder* embedder);
BrowserEmbedder* GetBrowserEmbedder();

class ScopedBrowserEmbedder {
 public:
  explicit ScopedBrowserEmbedder(BrowserEmbedder* embedder)
      : previous_(SetBrowserEmbedder(embedder)) {}
  ScopedBrowserEmbedder(const ScopedBrowserEmbedder&) = delete;
  ScopedBrowserEmbedder& operator=(const ScopedBrowserEmbedder&) = delete;
  ~ScopedBrowserEmbedder() { SetBrowserEmbedder(previous_); }

 private:
  BrowserEmbedder* previous_;
};

#endif  // REDOZE_BROWSER_UI_BROWSER_EMBEDDER_H_

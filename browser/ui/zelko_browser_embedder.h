// Makes the product's window classes wherever the platform makes a window:
// ZelkoBrowser, its command controller, its tab-strip and content-setting
// bubble delegates, its window, its location bar's omnibox client and
// indicators, the autocomplete classifier service's scheme rules, the crash-report ask in place of the session-crashed
// bubble, the reading-list panel's handler and the toolbar strings of the
// platform's internal pages, the main menu and the page context menu.
#ifndef BROWSER_UI_ZELKO_BROWSER_EMBEDDER_H_
#define BROWSER_UI_ZELKO_BROWSER_EMBEDDER_H_

#include "redoze/browser/ui/browser_embedder.h"

class ZelkoBrowserEmbedder : public BrowserEmbedder {
 public:
  // The process's one embedder (it keeps no state).
  static ZelkoBrowserEmbedder* GetInstance();

  std::unique_ptr<Browser> CreateBrowser(const Browser::CreateParams& params) override;
  std::optional<int> GetLayoutConstantOverride(int constant) override;
  std::unique_ptr<BrowserCommandController> CreateCommandController(Browser* browser) override;
  std::unique_ptr<BrowserTabStripModelDelegate> CreateTabStripModelDelegate(
      Browser* browser) override;
  std::unique_ptr<TabStripModel> CreateTabStripModel(TabStripModelDelegate* delegate,
                                                     Profile* profile) override;
  std::unique_ptr<ContentSettingBubbleModelDelegate> CreateContentSettingBubbleDelegate(
      Browser* browser) override;
  std::unique_ptr<BrowserWindow> CreateBrowserWindow(Browser* browser) override;
  std::unique_ptr<StartupTabProvider> CreateStartupTabProvider() override;
  void ShowSessionCrashedPrompt(Browser* browser, bool skip_tab_checking) override;
  void PatchContentSettingImageModels(
      std::vector<std::unique_ptr<ContentSettingImageModel>>& models) override;
  std::unique_ptr<OmniboxClient> CreateOmniboxClient(LocationBar* location_bar,
                                                     Browser* browser) override;
  std::unique_ptr<BrowserLocationBarModelDelegate> CreateLocationBarModelDelegate(
      Browser* browser) override;
  // Pages from IPFS link to its settings, internals and documentation.
  void AddPageInfoSecurityRows(const GURL& site_url, PageInfoUiDelegate* ui_delegate,
                               views::View* container) override;
  std::unique_ptr<AutocompleteSchemeClassifier> CreateAutocompleteSchemeClassifier(
      Profile* profile) override;
  std::unique_ptr<ReadingListPageHandler> CreateReadingListPageHandler(
      mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
      mojo::PendingRemote<reading_list::mojom::Page> page, ReadingListUI* reading_list_ui,
      content::WebUI* web_ui) override;
  void AddPlatformPageStrings(content::WebUIDataSource* source, Profile* profile) override;
  // The product's pages kept out of private and Tor windows: sync, rewards,
  // ad-block and welcome always; the wallet unless the profile lets it into
  // private windows.
  std::optional<bool> IsURLAllowedInIncognito(const GURL& url,
                                              content::BrowserContext* context) override;
  // The product's types (and autoplay) have site-settings pages of their
  // own.
  std::optional<std::string> GetContentSettingsGroupName(ContentSettingsType type) override;
  // The internal-pages list names the product's pages, links those it
  // serves, and reads "Zelko" and "zelko://" in its headings and texts.
  void AddInternalPageHosts(std::vector<std::string>& hosts) override;
  bool ServesInternalPage(std::string_view host) override;
  std::string AdjustRedozeURLsPage(std::string page) override;
  // The product's main menu, and its menu that counts the openings.
  std::unique_ptr<AppMenuModel> CreateAppMenuModel(Browser* browser) override;
  std::unique_ptr<AppMenu> CreateAppMenu(Browser* browser, AppMenuModel* model,
                                         int run_types) override;
  // The bar's three modes: a toggle goes between always and never.
  bool ToggleBookmarkBarMode(Profile* profile) override;
  // The update glue's updater (updates disabled without the glue).
  std::unique_ptr<VersionUpdater> CreateVersionUpdater(content::WebContents* web_contents) override;
  // The bookmark menu over the product's controller.
  std::unique_ptr<BookmarkContextMenu> CreateBookmarkContextMenu(
      views::Widget* parent, Browser* browser, Profile* profile,
      BookmarkContextMenuController::Location location) override;
  std::unique_ptr<RenderViewContextMenu> CreateRenderViewContextMenu(
      content::RenderFrameHost& render_frame_host,
      const content::ContextMenuParams& params) override;
};

#endif  // BROWSER_UI_ZELKO_BROWSER_EMBEDDER_H_

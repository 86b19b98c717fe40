/*
 * Holds the process-wide pointer to the installed embedder and the default bodies of those hooks
 * whose result types the header only forward-declares: a unique_ptr to such a type needs the full
 * class where it may be destroyed, hence the includes here. The defaults come in two kinds. Some
 * build the platform's object, and the others return null and leave the choice to the caller.
 */
#include "redoze/browser/ui/browser_embedder.h"

#include "redoze/browser/ui/startup/startup_tab_provider.h"

#include "redoze/browser/renderer_context_menu/render_view_context_menu.h"
#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "redoze/browser/ui/toolbar/browser_location_bar_model_delegate.h"
#include "redoze/browser/ui/views/toolbar/app_menu_button.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_context_menu.h"
#include "redoze/browser/ui/views/session_crashed_bubble_view.h"
#include "redoze/browser/ui/webui/help/version_updater.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_page_handler.h"

namespace {
BrowserEmbedder* g_embedder = nullptr;
}  // namespace

// The swap hands back the old pointer so that installs can nest: with A installed, a
// ScopedBrowserEmbedder for B keeps A and puts it back when it ends. Nested scopes must therefore
// end in reverse order, and an embedder must outlive its installation.
BrowserEmbedder* SetBrowserEmbedder(BrowserEmbedder* embedder) {
  BrowserEmbedder* previous = g_embedder;
  g_embedder = embedder;
  return previous;
}

// Null until an embedder is installed and again after null is set, so callers check before use.
BrowserEmbedder* GetBrowserEmbedder() {
  return g_embedder;
}

std::unique_ptr<VersionUpdater> BrowserEmbedder::CreateVersionUpdater(
    content::WebContents* web_contents) {
  return nullptr;
}

std::unique_ptr<BrowserLocationBarModelDelegate> BrowserEmbedder::CreateLocationBarModelDelegate(
    Browser* browser) {
  return nullptr;
}

void BrowserEmbedder::ShowSessionCrashedPrompt(Browser* browser, bool skip_tab_checking) {
  SessionCrashedBubbleView::ShowIfNotOffTheRecordProfile(browser, skip_tab_checking);
}

// The receiver and the remote are move-only and end up in the handler, so an override either uses
// them itself or passes them on to this body, not both.
std::unique_ptr<ReadingListPageHandler> BrowserEmbedder::CreateReadingListPageHandler(
    mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
    mojo::PendingRemote<reading_list::mojom::Page> page, ReadingListUI* reading_list_ui,
    content::WebUI* web_ui) {
  return std::make_unique<ReadingListPageHandler>(std::move(receiver), std::move(page),
                                                  reading_list_ui, web_ui);
}

std::unique_ptr<RenderViewContextMenu> BrowserEmbedder::CreateRenderViewContextMenu(
    content::RenderFrameHost& render_frame_host, const content::ContextMenuParams& params) {
  return std::make_unique<RenderViewContextMenu>(render_frame_host, params);
}

std::unique_ptr<AppMenuModel> BrowserEmbedder::CreateAppMenuModel(Browser* browser) {
  return nullptr;
}

std::unique_ptr<BookmarkContextMenu> BrowserEmbedder::CreateBookmarkContextMenu(
    views::Widget* parent, Browser* browser, Profile* profile,
    BookmarkContextMenuController::Location location) {
  return nullptr;
}

std::unique_ptr<AppMenu> BrowserEmbedder::CreateAppMenu(Browser* browser, AppMenuModel* model,
                                                        int run_types) {
  return nullptr;
}

std::unique_ptr<StartupTabProvider> BrowserEmbedder::CreateStartupTabProvider() {
  return std::make_unique<StartupTabProvider>();
}

/*
 * Adds one refresh of the current-page button to the base handler, timed to the page's first
 * showing. The constructor refreshes at once if the tab is visible; otherwise it creates a
 * FirstShowWatcher, whose callback leads to OnFirstShown. The watcher is dropped after that, so
 * later hiding and showing does nothing here.
 */
#include "browser/ui/webui/side_panel/reading_list/zelko_reading_list_page_handler.h"

#include <utility>

#include "base/functional/callback.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"

// Tells its owner once, the first time the page's tab becomes visible.
class ZelkoReadingListPageHandler::FirstShowWatcher : public content::WebContentsObserver {
 public:
  FirstShowWatcher(content::WebContents* web_contents, base::OnceClosure on_shown)
      : content::WebContentsObserver(web_contents), on_shown_(std::move(on_shown)) {}

  // content::WebContentsObserver:
  void OnVisibilityChanged(content::Visibility visibility) override {
    if (visibility == content::Visibility::kVisible && on_shown_) {
      // Observation stops before the callback runs because the callback deletes this object; no
      // member may be touched after it.
      Observe(nullptr);
      // May destroy this watcher.
      std::move(on_shown_).Run();
    }
  }

 private:
  base::OnceClosure on_shown_;
};

ZelkoReadingListPageHandler::ZelkoReadingListPageHandler(
    mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
    mojo::PendingRemote<reading_list::mojom::Page> page, ReadingListUI* reading_list_ui,
    content::WebUI* web_ui)
    : ReadingListPageHandler(std::move(receiver), std::move(page), reading_list_ui, web_ui) {
  content::WebContents* web_contents = web_ui->GetWebContents();
  if (web_contents->GetVisibility() == content::Visibility::kVisible) {
    // Already showing: waiting for a change would never refresh.
    UpdateCurrentPageActionButton();
    // Leaves first_show_watcher_ null, so IsWatchingForFirstShow() is false from the start.
    return;
  }
  // Unretained: the handler owns the watcher.
  first_show_watcher_ = std::make_unique<FirstShowWatcher>(
      web_contents,
      base::BindOnce(&ZelkoReadingListPageHandler::OnFirstShown, base::Unretained(this)));
}

ZelkoReadingListPageHandler::~ZelkoReadingListPageHandler() {
  first_show_watcher_.reset();
}

void ZelkoReadingListPageHandler::OnFirstShown() {
  // Deletes the watcher that is calling. This works because a running OnceCallback keeps its bound
  // state alive until it returns.
  first_show_watcher_.reset();
  UpdateCurrentPageActionButton();
}

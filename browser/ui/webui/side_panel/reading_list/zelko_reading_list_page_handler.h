// The reading-list panel's handler with one addition: the current-page
// button is refreshed as soon as the panel's page first becomes visible,
// not only when the list or the tab changes. A page that is already visible
// when the handler is made is refreshed at once.
//
// Owned by the panel's ReadingListUI; lives on the UI thread.
#ifndef BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_ZELKO_READING_LIST_PAGE_HANDLER_H_
#define BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_ZELKO_READING_LIST_PAGE_HANDLER_H_

#include <memory>

#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_page_handler.h"

class ZelkoReadingListPageHandler : public ReadingListPageHandler {
 public:
  ZelkoReadingListPageHandler(mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
                              mojo::PendingRemote<reading_list::mojom::Page> page,
                              ReadingListUI* reading_list_ui, content::WebUI* web_ui);
  ZelkoReadingListPageHandler(const ZelkoReadingListPageHandler&) = delete;
  ZelkoReadingListPageHandler& operator=(const ZelkoReadingListPageHandler&) = delete;
  ~ZelkoReadingListPageHandler() override;

  // Whether it still waits for the page to show.
  bool IsWatchingForFirstShow() const { return first_show_watcher_ != nullptr; }

 private:
  class FirstShowWatcher;

  void OnFirstShown();

  // Set from construction until the page first shows.
  std::unique_ptr<FirstShowWatcher> first_show_watcher_;
};

#endif  // BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_ZELKO_READING_LIST_PAGE_HANDLER_H_

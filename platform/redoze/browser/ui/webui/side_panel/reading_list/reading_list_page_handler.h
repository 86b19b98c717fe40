// The reading-list panel's handler in the browser: lists the profile's
// reading list, opens, marks and removes its entries, adds or marks the
// page of the active tab of the most recently active window, and keeps the
// page's current-page button up to date whenever the list changes. What
// the page sends is outside input: an address that is not an entry of the
// list is never opened, and only an entry's own address is marked or
// removed.
//
// Owned by the panel's ReadingListUI; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_READING_LIST_PAGE_HANDLER_H_
#define REDOZE_BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_READING_LIST_PAGE_HANDLER_H_

#include <optional>
#include <string>

#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/reading_list/core/reading_list_model.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list.mojom.h"

namespace content {
class WebContents;
class WebUI;
}  // namespace content

class ReadingListUI;

class ReadingListPageHandler : public reading_list::mojom::PageHandler,
                               public ReadingListModelObserver {
 public:
  ReadingListPageHandler(mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
                         mojo::PendingRemote<reading_list::mojom::Page> page,
                         ReadingListUI* reading_list_ui, content::WebUI* web_ui);
  ReadingListPageHandler(const ReadingListPageHandler&) = delete;
  ReadingListPageHandler& operator=(const ReadingListPageHandler&) = delete;
  ~ReadingListPageHandler() override;

  // reading_list::mojom::PageHandler:
  void GetReadLaterEntries(GetReadLaterEntriesCallback callback) override;
  void OpenURL(const std::string& url, bool mark_as_read) override;
  void AddCurrentTab() override;
  void MarkCurrentTabAsRead() override;
  void UpdateReadStatus(const std::string& url, bool read) override;
  void RemoveEntry(const std::string& url) override;

  // Recomputes the button for the active tab of the most recently active
  // window and sends it to the page when it changed.
  void UpdateCurrentPageActionButton();
  // What the page was last sent; none before the first send.
  std::optional<reading_list::mojom::CurrentPageActionButtonState> last_sent_button_state()
      const {
    return last_sent_button_state_;
  }

 protected:
  content::WebUI* web_ui() const { return web_ui_; }

 private:
  // ReadingListModelObserver:
  void ReadingListDidApplyChanges(ReadingListModel* model) override;

  // The tab the button acts on; null when no window has one.
  content::WebContents* GetActiveWebContents() const;

  mojo::Receiver<reading_list::mojom::PageHandler> receiver_;
  mojo::Remote<reading_list::mojom::Page> page_;
  ReadingListUI* const reading_list_ui_;
  content::WebUI* const web_ui_;
  ReadingListModel* const model_;
  base::ScopedObservation<ReadingListModel, ReadingListModelObserver> model_observation_{this};
  std::optional<reading_list::mojom::CurrentPageActionButtonState> last_sent_button_state_;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // REDOZE_BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_READING_LIST_PAGE_HANDLER_H_

// The reading-list side panel's page, "redoze://read-later.top-redoze/":
// its data source, and the handler factory its page binds first. The
// handler is the embedder's when it makes one, else the platform's.
//
// Owned by its WebUI; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_READING_LIST_UI_H_
#define REDOZE_BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_READING_LIST_UI_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list.mojom.h"

class ReadingListPageHandler;

class ReadingListUI : public content::WebUIController,
                      public reading_list::mojom::PageHandlerFactory {
 public:
  static constexpr char kHost[] = "read-later.top-redoze";

  explicit ReadingListUI(content::WebUI* web_ui);
  ReadingListUI(const ReadingListUI&) = delete;
  ReadingListUI& operator=(const ReadingListUI&) = delete;
  ~ReadingListUI() override;

  // reading_list::mojom::PageHandlerFactory: a page that asks again gets a
  // fresh handler in place of the first.
  void CreatePageHandler(mojo::PendingRemote<reading_list::mojom::Page> page,
                         mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver) override;

  // Null until the page asked for one.
  ReadingListPageHandler* page_handler() const { return page_handler_.get(); }

 private:
  void BindPageHandlerFactory(
      mojo::PendingReceiver<reading_list::mojom::PageHandlerFactory> receiver);

  mojo::ReceiverSet<reading_list::mojom::PageHandlerFactory> factory_receivers_;
  std::unique_ptr<ReadingListPageHandler> page_handler_;
  base::WeakPtrFactory<ReadingListUI> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_WEBUI_SIDE_PANEL_READING_LIST_READING_LIST_UI_H_

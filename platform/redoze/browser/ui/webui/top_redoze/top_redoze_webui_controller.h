// The controller of an internal page shown in the browser's own surfaces
// (a bubble under a toolbar button): besides serving the page it knows the
// surface that shows it, its embedder, so that the page's handlers can ask
// to show or close it. The embedder is handed over by the page's contents
// wrapper when a surface takes the page; it is held weakly, since the
// surface may go while the page lives on in its wrapper. The page talks
// over message pipes; plain page messages (redoze.send) reach its message
// handlers only when the controller is made with them.
//
// Owned by its WebUI; UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_TOP_REDOZE_TOP_REDOZE_WEBUI_CONTROLLER_H_
#define REDOZE_BROWSER_UI_WEBUI_TOP_REDOZE_TOP_REDOZE_WEBUI_CONTROLLER_H_

#include <utility>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"

class TopRedozeWebUIController : public content::WebUIController {
 public:
  // What shows the page.
  class Embedder {
   public:
    virtual void ShowUI() = 0;
    virtual void CloseUI() = 0;

   protected:
    virtual ~Embedder() = default;
  };

  explicit TopRedozeWebUIController(content::WebUI* web_ui, bool enable_page_messages = false)
      : content::WebUIController(web_ui) {
    web_ui->SetBindings(content::WebUI::kBindingsMojo |
                        (enable_page_messages ? content::WebUI::kBindingsMessages : 0));
  }
  ~TopRedozeWebUIController() override = default;

  void set_embedder(base::WeakPtr<Embedder> embedder) { embedder_ = std::move(embedder); }
  // Null before a surface took the page and after it went.
  base::WeakPtr<Embedder> embedder() const { return embedder_; }

 private:
  base::WeakPtr<Embedder> embedder_;
};

#endif  // REDOZE_BROWSER_UI_WEBUI_TOP_REDOZE_TOP_REDOZE_WEBUI_CONTROLLER_H_

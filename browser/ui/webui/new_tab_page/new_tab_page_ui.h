// The new tab pages, "redoze://newtab/": in a regular profile the page of
// the profile's protection totals, whose handler factory is served through
// the web UI brokers; in a private (or Tor) window the private page, whose
// handler keeps whether its notice was dismissed.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_UI_H_
#define BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_UI_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/ui/webui/new_tab_page/new_tab_page.mojom.h"
#include "browser/ui/webui/new_tab_page/new_tab_page_pref_names.h"
#include "browser/ui/webui/new_tab_page/private_new_tab.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/receiver.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace talvex_new_tab {

inline constexpr char kNewTabHost[] = "newtab";
inline constexpr char kNewTabPageUrl[] = "redoze://newtab/";

class NewTabPageHandler : public talvex_new_tab_page::mojom::PageHandler {
 public:
  NewTabPageHandler(mojo::PendingReceiver<talvex_new_tab_page::mojom::PageHandler> receiver,
                    PrefService* prefs);
  NewTabPageHandler(const NewTabPageHandler&) = delete;
  NewTabPageHandler& operator=(const NewTabPageHandler&) = delete;
  ~NewTabPageHandler() override;

  // talvex_new_tab_page::mojom::PageHandler:
  void GetStats(GetStatsCallback callback) override;

 private:
  mojo::Receiver<talvex_new_tab_page::mojom::PageHandler> receiver_;
  raw_ptr<PrefService> prefs_;
};

class NewTabPageUI : public content::WebUIController,
                     public talvex_new_tab_page::mojom::PageHandlerFactory {
 public:
  WEB_UI_CONTROLLER_TYPE_DECL();

  explicit NewTabPageUI(content::WebUI* web_ui);
  NewTabPageUI(const NewTabPageUI&) = delete;
  NewTabPageUI& operator=(const NewTabPageUI&) = delete;
  ~NewTabPageUI() override;

  // Served through the web UI brokers; a new request replaces the old.
  void BindInterface(
      mojo::PendingReceiver<talvex_new_tab_page::mojom::PageHandlerFactory> receiver);

  // talvex_new_tab_page::mojom::PageHandlerFactory:
  void CreatePageHandler(
      mojo::PendingReceiver<talvex_new_tab_page::mojom::PageHandler> handler) override;

 private:
  std::unique_ptr<NewTabPageHandler> page_handler_;
  mojo::Receiver<talvex_new_tab_page::mojom::PageHandlerFactory> factory_receiver_{this};
};

class PrivateNewTabPageHandler : public talvex_private_new_tab::mojom::PageHandler {
 public:
  PrivateNewTabPageHandler(
      mojo::PendingReceiver<talvex_private_new_tab::mojom::PageHandler> receiver,
      PrefService* prefs);
  PrivateNewTabPageHandler(const PrivateNewTabPageHandler&) = delete;
  PrivateNewTabPageHandler& operator=(const PrivateNewTabPageHandler&) = delete;
  ~PrivateNewTabPageHandler() override;

  // talvex_private_new_tab::mojom::PageHandler:
  void GetDisclaimerDismissed(GetDisclaimerDismissedCallback callback) override;
  void SetDisclaimerDismissed(bool dismissed) override;

 private:
  mojo::Receiver<talvex_private_new_tab::mojom::PageHandler> receiver_;
  raw_ptr<PrefService> prefs_;
};

class PrivateNewTabUI : public content::WebUIController {
 public:
  WEB_UI_CONTROLLER_TYPE_DECL();

  explicit PrivateNewTabUI(content::WebUI* web_ui);
  PrivateNewTabUI(const PrivateNewTabUI&) = delete;
  PrivateNewTabUI& operator=(const PrivateNewTabUI&) = delete;
  ~PrivateNewTabUI() override;

 private:
  void BindPageHandler(mojo::PendingReceiver<talvex_private_new_tab::mojom::PageHandler> receiver);

  std::unique_ptr<PrivateNewTabPageHandler> page_handler_;
  base::WeakPtrFactory<PrivateNewTabUI> weak_factory_{this};
};

// Which of the two serves `context`'s new tab page.
std::unique_ptr<content::WebUIController> CreateNewTabPageController(
    content::WebUI* web_ui, content::BrowserContext* context);

}  // namespace talvex_new_tab

#endif  // BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_UI_H_

// The shields panel page, "redoze://zelko-shields.top-redoze/", shown in the
// bubble under the shields button: its data source (strings, load-time
// flags, the page and its script) and the factory through which the page
// gets its two handlers, the panel's own (ShieldsPanelHandlerImpl) and the
// site's shield data (ShieldsDataHandlerImpl).
//
// Owned by its WebUI; UI thread.
#ifndef BROWSER_UI_WEBUI_SHIELDS_SHIELDS_PANEL_UI_H_
#define BROWSER_UI_WEBUI_SHIELDS_SHIELDS_PANEL_UI_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "redoze/browser/ui/browser_list_observer.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "redoze/browser/ui/webui/top_redoze/top_redoze_webui_controller.h"
#include "mojo/public/cpp/bindings/receiver.h"

class Browser;
class Profile;
class ShieldsDataHandlerImpl;
class ShieldsPanelWebUI;

inline constexpr char kShieldsAdvancedViewEnabledPref[] = "zelko.shields.advanced_view_enabled";

// The panel window's own requests.
class ShieldsPanelHandlerImpl : public zelko_shields::mojom::PanelHandler {
 public:
  ShieldsPanelHandlerImpl(mojo::PendingReceiver<zelko_shields::mojom::PanelHandler> receiver,
                          ShieldsPanelWebUI* webui_controller, Browser* browser, Profile* profile);
  ShieldsPanelHandlerImpl(const ShieldsPanelHandlerImpl&) = delete;
  ShieldsPanelHandlerImpl& operator=(const ShieldsPanelHandlerImpl&) = delete;
  ~ShieldsPanelHandlerImpl() override;

  // zelko_shields::mojom::PanelHandler:
  void ShowPanel() override;
  void ClosePanel() override;
  void GetWindowOrigin(GetWindowOriginCallback callback) override;
  void SetAdvancedViewEnabled(bool enabled) override;
  void GetAdvancedViewEnabled(GetAdvancedViewEnabledCallback callback) override;

 private:
  mojo::Receiver<zelko_shields::mojom::PanelHandler> receiver_;
  raw_ptr<ShieldsPanelWebUI> webui_controller_;
  raw_ptr<Browser> browser_;
  raw_ptr<Profile> profile_;
};

class ShieldsPanelWebUI : public TopRedozeWebUIController,
                          public zelko_shields::mojom::PanelHandlerFactory,
                          public BrowserListObserver {
 public:
  static constexpr char kHost[] = "zelko-shields.top-redoze";
  static constexpr char kPageUrl[] = "redoze://zelko-shields.top-redoze/";
  WEB_UI_CONTROLLER_TYPE_DECL();

  explicit ShieldsPanelWebUI(content::WebUI* web_ui);
  ShieldsPanelWebUI(const ShieldsPanelWebUI&) = delete;
  ShieldsPanelWebUI& operator=(const ShieldsPanelWebUI&) = delete;
  ~ShieldsPanelWebUI() override;

  // zelko_shields::mojom::PanelHandlerFactory: each call replaces both
  // handlers.
  void CreatePanelHandler(
      mojo::PendingReceiver<zelko_shields::mojom::PanelHandler> panel_handler,
      mojo::PendingReceiver<zelko_shields::mojom::DataHandler> data_handler) override;

  Browser* browser() const { return browser_; }
  ShieldsDataHandlerImpl* data_handler() const { return data_handler_.get(); }

  // BrowserListObserver: a page kept by its profile may outlive its window;
  // when the window goes, so do the handlers that watch it.
  void OnBrowserRemoved(Browser* browser) override;

 private:
  void BindPanelHandlerFactory(
      mojo::PendingReceiver<zelko_shields::mojom::PanelHandlerFactory> receiver);

  std::unique_ptr<ShieldsPanelHandlerImpl> panel_handler_;
  std::unique_ptr<ShieldsDataHandlerImpl> data_handler_;
  mojo::Receiver<zelko_shields::mojom::PanelHandlerFactory> panel_factory_receiver_{this};
  raw_ptr<Profile> profile_;
  // Looked up once, at construction; null once that window has gone.
  raw_ptr<Browser> browser_ = nullptr;
  base::WeakPtrFactory<ShieldsPanelWebUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_SHIELDS_PANEL_UI_H_

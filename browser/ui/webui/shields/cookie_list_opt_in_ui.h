// The cookie-list opt-in page, "redoze://cookie-list-opt-in.top-redoze/": a
// one-time offer to switch on the catalogue's cookie-notice list. Its
// script reaches the handler over the internal pages' bridge; the handler
// records the answers and enables the list when asked. Show and close
// requests reach the page's host (the bubble) when there is one.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_SHIELDS_COOKIE_LIST_OPT_IN_UI_H_
#define BROWSER_UI_WEBUI_SHIELDS_COOKIE_LIST_OPT_IN_UI_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/web_ui_controller.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "redoze/browser/ui/webui/top_redoze/top_redoze_webui_controller.h"

class Profile;

class CookieListOptInPageHandlerImpl : public zelko_shields::mojom::CookieListOptInPageHandler {
 public:
  static constexpr char kHistogram[] = "Zelko.Shields.CookieListPrompt";

  CookieListOptInPageHandlerImpl(
      mojo::PendingReceiver<zelko_shields::mojom::CookieListOptInPageHandler> receiver,
      base::WeakPtr<TopRedozeWebUIController::Embedder> embedder, Profile* profile);
  CookieListOptInPageHandlerImpl(const CookieListOptInPageHandlerImpl&) = delete;
  CookieListOptInPageHandlerImpl& operator=(const CookieListOptInPageHandlerImpl&) = delete;
  ~CookieListOptInPageHandlerImpl() override;

  // zelko_shields::mojom::CookieListOptInPageHandler:
  void ShowBubble() override;
  void CloseBubble() override;
  void EnableCookieList() override;
  void RecordPromptBucket2() override;
  void RecordPromptBucket3() override;

 private:
  mojo::Receiver<zelko_shields::mojom::CookieListOptInPageHandler> receiver_;
  // The bubble; show and close do nothing once it went.
  base::WeakPtr<TopRedozeWebUIController::Embedder> embedder_;
  raw_ptr<Profile> profile_;
};

class CookieListOptInWebUI : public TopRedozeWebUIController,
                             public zelko_shields::mojom::CookieListOptInPageHandlerFactory {
 public:
  static constexpr char kHost[] = "cookie-list-opt-in.top-redoze";
  static constexpr char kPageUrl[] = "redoze://cookie-list-opt-in.top-redoze/";
  WEB_UI_CONTROLLER_TYPE_DECL();

  explicit CookieListOptInWebUI(content::WebUI* web_ui);
  CookieListOptInWebUI(const CookieListOptInWebUI&) = delete;
  CookieListOptInWebUI& operator=(const CookieListOptInWebUI&) = delete;
  ~CookieListOptInWebUI() override;

  // zelko_shields::mojom::CookieListOptInPageHandlerFactory: a repeated
  // call replaces the handler.
  void CreatePageHandler(
      mojo::PendingReceiver<zelko_shields::mojom::CookieListOptInPageHandler> handler) override;

 private:
  void BindFactory(
      mojo::PendingReceiver<zelko_shields::mojom::CookieListOptInPageHandlerFactory> receiver);

  std::unique_ptr<CookieListOptInPageHandlerImpl> page_handler_;
  mojo::Receiver<zelko_shields::mojom::CookieListOptInPageHandlerFactory> factory_receiver_{this};
  base::WeakPtrFactory<CookieListOptInWebUI> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_COOKIE_LIST_OPT_IN_UI_H_

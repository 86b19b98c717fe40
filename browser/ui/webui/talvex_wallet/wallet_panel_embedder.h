// What hosts the wallet panel page (the bubble under the wallet button):
// the page's show, close and close-on-deactivate requests reach it, and it
// names the tab the panel acts for. The host puts itself on the page's web
// contents; the page's controller finds it there, so that a panel page
// loaded anywhere else has no host and its requests do nothing.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PANEL_EMBEDDER_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PANEL_EMBEDDER_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

class WalletPanelEmbedder {
 public:
  virtual ~WalletPanelEmbedder() = default;
  virtual void ShowUI() = 0;
  virtual void CloseUI() = 0;
  // Whether the bubble closes when it loses focus.
  virtual void SetCloseOnDeactivate(bool close) = 0;
  // The tab the panel acts for (the window's active tab when the panel
  // opened); null once it is gone.
  virtual content::WebContents* GetActiveTab() = 0;

  // The host of the page in `contents`, or null.
  static WalletPanelEmbedder* FromWebContents(content::WebContents* contents) {
    auto* holder = contents ? static_cast<Holder*>(contents->GetUserData(kKey)) : nullptr;
    return holder ? holder->embedder.get() : nullptr;
  }
  static void SetForWebContents(content::WebContents* contents,
                                base::WeakPtr<WalletPanelEmbedder> embedder) {
    auto holder = std::make_unique<Holder>();
    holder->embedder = std::move(embedder);
    contents->SetUserData(kKey, std::move(holder));
  }

 private:
  static constexpr char kKey[] = "WalletPanelEmbedder";
  struct Holder : public base::SupportsUserData::Data {
    base::WeakPtr<WalletPanelEmbedder> embedder;
  };
};

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_PANEL_EMBEDDER_H_

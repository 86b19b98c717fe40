// What hosts the shields panel page (the bubble under the shields button):
// the page's ShowPanel and ClosePanel reach it. The host puts itself on the
// page's web contents; the page's controller finds it there, so that a page
// loaded anywhere else has no host and its requests do nothing.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_SHIELDS_SHIELDS_PANEL_EMBEDDER_H_
#define BROWSER_UI_WEBUI_SHIELDS_SHIELDS_PANEL_EMBEDDER_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

class ShieldsPanelEmbedder {
 public:
  virtual ~ShieldsPanelEmbedder() = default;
  virtual void ShowUI() = 0;
  virtual void CloseUI() = 0;

  // The host of the page in `contents`, or null.
  static ShieldsPanelEmbedder* FromWebContents(content::WebContents* contents) {
    auto* holder = static_cast<Holder*>(contents->GetUserData(kKey));
    return holder ? holder->embedder.get() : nullptr;
  }
  static void SetForWebContents(content::WebContents* contents,
                                base::WeakPtr<ShieldsPanelEmbedder> embedder) {
    auto holder = std::make_unique<Holder>();
    holder->embedder = std::move(embedder);
    contents->SetUserData(kKey, std::move(holder));
  }

 private:
  static constexpr char kKey[] = "ShieldsPanelEmbedder";
  struct Holder : public base::SupportsUserData::Data {
    base::WeakPtr<ShieldsPanelEmbedder> embedder;
  };
};

#endif  // BROWSER_UI_WEBUI_SHIELDS_SHIELDS_PANEL_EMBEDDER_H_

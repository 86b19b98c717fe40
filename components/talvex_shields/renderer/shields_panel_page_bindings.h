// The shields panel page's script object: `shieldsPanel` on the main world
// of "redoze://zelko-shields.top-redoze/" documents only. Its functions
// speak the panel's interfaces (zelko_shields.mojom.PanelHandlerFactory,
// PanelHandler, DataHandler, UIHandler) to the page's controller in the
// browser:
//   connect(listener)          asks for the handlers and attaches the page;
//                              `listener` is called with each site record
//                              the browser pushes (a plain object)
//   setShieldsEnabled(bool)    shields up or down for the site (reloads it)
//   setScriptsBlocked(bool)    scripts blocked for the site (reloads it)
//   setCookiesLevel(level)     0 third-party cookies blocked, 1 all
//                              blocked, 2 all allowed (reloads it)
//   setHttpsUpgradeMode(mode)  0 strict, 1 standard, 2 off (reloads it)
//   setForgetFirstPartyStorage(bool)
//                              the site's own storage forgotten when its
//                              last tab closes (no reload)
//   setTrackersAndAdsLevel(level)
//                              0 aggressive, 1 standard, 2 all allowed
//                              (reloads it)
//   setFingerprintingLevel(level)
//                              0 strict, 1 standard, 2 all allowed
//                              (reloads it)
//   getSiteSettings(listener)  `listener` is called with the site's levels
//   refreshFavicon()           the next record names the site's icon anew
//   showPanel()                shows the bubble the page is in
//   getWindowOrigin(listener)  `listener` is called with the window's
//                              {x, y} on the screen
//   setAdvancedViewEnabled(bool)
//   getAdvancedViewEnabled(listener)
//                              the profile's choice of view, kept across
//                              pages and windows
//   allowScriptsOnce(origins)  an array of strings; the tab reloads
//   revokeAllowedScripts(origins)
//   reportSite()               opens the broken-site report for the tab
//   closePanel()
// Every argument is checked before anything is sent: a wrong type throws a
// TypeError and sends nothing.
//
// Kept in its frame's document data; renderer main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELDS_PANEL_PAGE_BINDINGS_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELDS_PANEL_PAGE_BINDINGS_H_

#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace content {
class RenderFrame;
}

namespace talvex_shields {

class ShieldsPanelPageBindings : public base::SupportsUserData::Data,
                                 public zelko_shields::mojom::UIHandler {
 public:
  static constexpr char kGlobalName[] = "shieldsPanel";
  static constexpr char kPanelHost[] = "zelko-shields.top-redoze";

  // Whether documents at `url` get the object.
  static bool IsPanelPage(const GURL& url);
  // Puts the object on the main world of `frame` when its document is the
  // panel page; nothing otherwise.
  static void MaybeInstall(content::RenderFrame* frame);

  ShieldsPanelPageBindings(const ShieldsPanelPageBindings&) = delete;
  ShieldsPanelPageBindings& operator=(const ShieldsPanelPageBindings&) = delete;
  ~ShieldsPanelPageBindings() override;

  // zelko_shields::mojom::UIHandler:
  void OnSiteShieldsInfoChanged(zelko_shields::mojom::SiteShieldsInfoPtr info) override;
  // The answers to getSiteSettings(), getWindowOrigin() and
  // getAdvancedViewEnabled(), for their listeners.
  void OnSiteShieldsSettings(zelko_shields::mojom::SiteShieldsSettingsPtr settings);
  void OnWindowOrigin(gfx::mojom::PointPtr origin);
  void OnAdvancedViewEnabled(bool enabled);

  // The functions' bodies, after their arguments were checked.
  void Connect();
  zelko_shields::mojom::DataHandler* data_handler() {
    return data_handler_.is_bound() ? data_handler_.get() : nullptr;
  }
  zelko_shields::mojom::PanelHandler* panel_handler() {
    return panel_handler_.is_bound() ? panel_handler_.get() : nullptr;
  }

 private:
  explicit ShieldsPanelPageBindings(content::RenderFrame* frame);
  // Calls the function kept under `key` with the parsed record.
  void CallListener(const char* key, const std::string& record_json);

  // Outlives the document this object is kept with.
  content::RenderFrame* const frame_;
  mojo::Remote<zelko_shields::mojom::PanelHandlerFactory> factory_;
  mojo::Remote<zelko_shields::mojom::PanelHandler> panel_handler_;
  mojo::Remote<zelko_shields::mojom::DataHandler> data_handler_;
  mojo::Receiver<zelko_shields::mojom::UIHandler> ui_handler_{this};

 public:
  base::WeakPtrFactory<ShieldsPanelPageBindings> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELDS_PANEL_PAGE_BINDINGS_H_

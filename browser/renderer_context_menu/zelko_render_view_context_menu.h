// The product's page menu: the platform's, plus force paste (after
// paste-and-match-style, enabled as it is: the clipboard's text replaces
// the selection as typed text, so a page that refuses pastes still gets
// it), copy clean link (after
// copy-link-address for an http(s) link, else after copy for a selection
// that reads as a typed address) and, while pages resolve IPFS through the
// local node, importing the selected text, or the page, link or media, into
// the node (before the developer item). In private and Tor windows the platform's
// go-to/search item for a selection follows the product's reading of the
// selected text, so a selection that only the profile's own classifier
// takes for an address offers nothing there.
//
// UI thread.
#ifndef BROWSER_RENDERER_CONTEXT_MENU_ZELKO_RENDER_VIEW_CONTEXT_MENU_H_
#define BROWSER_RENDERER_CONTEXT_MENU_ZELKO_RENDER_VIEW_CONTEXT_MENU_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "redoze/browser/renderer_context_menu/render_view_context_menu.h"
#include "url/gurl.h"

class ZelkoRenderViewContextMenu : public RenderViewContextMenu {
 public:
  ZelkoRenderViewContextMenu(content::RenderFrameHost& render_frame_host,
                             const content::ContextMenuParams& params);
  ~ZelkoRenderViewContextMenu() override;

  // The selected text's address when it reads as one typed in the
  // location bar; empty otherwise.
  const GURL& selection_url() const { return selection_url_; }

  // The local file a media import may offer for `media_url`: only a file:
  // address of this machine (no other host) named by a page that is itself
  // a local file, decoded into an absolute path. A web page never gets a
  // local path out of the menu, whatever source it gives its media.
  static std::optional<base::FilePath> LocalMediaFile(const GURL& media_url,
                                                      const GURL& page_url);

  // RenderViewContextMenu:
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 protected:
  // RenderViewContextMenu:
  void InitMenu() override;
  GURL GetSelectionNavigationURL(const std::u16string& text) override;

 private:
  // Where `text` leads when it reads as a typed address; empty otherwise.
  GURL ClassifySelectedText(const std::u16string& text) const;
  void InsertForcePaste();
  void ForcePaste();
  void InsertCopyTextFromImage();
  void InsertCopyCleanLink();
  void InsertIpfsItems();
  // Asks the menu's frame for the image under the click and reads its text
  // in the tab's text-recognition dialog.
  void CopyTextFromImage();
  // IPFS is allowed by policy and the feature, and pages resolve through
  // the local node.
  bool IpfsImportsApply() const;
  // The source tab's committed address (its virtual one); empty for none.
  GURL GetPageURL() const;
  bool IsIpfsCommandEnabled(int command_id) const;
  void ExecuteIpfsCommand(int command_id);

  GURL selection_url_;
  // The IPFS import submenu; its items are this menu's commands.
  ui::SimpleMenuModel ipfs_submenu_model_{this};
};

#endif  // BROWSER_RENDERER_CONTEXT_MENU_ZELKO_RENDER_VIEW_CONTEXT_MENU_H_

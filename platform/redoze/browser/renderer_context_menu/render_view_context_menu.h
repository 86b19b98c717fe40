// The menu a right click in a page opens: built from what the click met (a
// link, an image or other media, selected text, an editable field), with
// the platform's items for each, and the developer item at the end. The
// window asks the browser embedder for the class, so an embedder can add
// its own items: it overrides InitMenu (calling this one first), and
// answers its own command ids in IsCommandIdEnabled and ExecuteCommand,
// passing the rest here.
//
// One menu per right click; it never outlives its use, but its tab may go
// first, so it holds the tab weakly. Lives on the UI thread.
#ifndef REDOZE_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_
#define REDOZE_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_

#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/browser/context_menu_params.h"
#include "ui/base/models/simple_menu_model.h"
#include "url/gurl.h"

class Browser;
class Profile;

namespace content {
class RenderFrameHost;
class WebContents;
}  // namespace content

class RenderViewContextMenu : public ui::SimpleMenuModel::Delegate {
 public:
  RenderViewContextMenu(content::RenderFrameHost& render_frame_host,
                        const content::ContextMenuParams& params);
  RenderViewContextMenu(const RenderViewContextMenu&) = delete;
  RenderViewContextMenu& operator=(const RenderViewContextMenu&) = delete;
  ~RenderViewContextMenu() override;

  // Builds the items; once, before the menu is shown.
  void Init();

  ui::SimpleMenuModel& menu_model() { return menu_model_; }
  const content::ContextMenuParams& params() const { return params_; }
  // Null once the tab is gone.
  content::WebContents* source_web_contents() const { return source_web_contents_.get(); }
  Profile* GetProfile() const { return profile_; }
  int render_process_id() const { return render_process_id_; }
  int render_frame_id() const { return render_frame_id_; }
  // Where going to (or searching for) the selection leads; empty when the
  // menu offers neither.
  const GURL& selection_navigation_url() const { return selection_navigation_url_; }

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

  // The window that holds `contents` as a tab, or null.
  static Browser* FindBrowserWithTab(const content::WebContents* contents);

 protected:
  virtual void InitMenu();

  // Where the normalised selection `text` leads: the destination of the
  // profile's autocomplete classifier's best match (invalid when it has
  // none). Embedders may read the selection their own way.
  virtual GURL GetSelectionNavigationURL(const std::u16string& text);

  // The selection with white space runs made one space, and trimmed.
  static std::u16string NormalizeSelection(const std::u16string& text);

 private:
  void AppendLinkItems();
  void AppendMediaItems();
  void AppendEditableItems();
  void AppendSelectionItems();
  void AppendSearchProvider();
  // Opens `url` in a new foreground tab next to the source tab.
  void OpenURLInNewTab(const GURL& url);

  SEQUENCE_CHECKER(sequence_checker_);
  const content::ContextMenuParams params_;
  base::WeakPtr<content::WebContents> source_web_contents_;
  Profile* const profile_;
  const int render_process_id_;
  const int render_frame_id_;
  ui::SimpleMenuModel menu_model_{this};
  GURL selection_navigation_url_;
  bool selection_is_url_ = false;
};

#endif  // REDOZE_BROWSER_RENDERER_CONTEXT_MENU_RENDER_VIEW_CONTEXT_MENU_H_

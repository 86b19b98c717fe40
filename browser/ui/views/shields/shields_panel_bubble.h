// The bubble of a shields page (the shields panel under the shields button,
// the cookie-list offer under the location bar), on the platform's page
// bubble: the page's contents wrapper is made on the first showing and
// reused by the next ones (or kept by the profile while bubbles persist per
// profile), each showing hangs a new bubble view with it at the anchor, and
// the wrapper is the page's host for its requests to show and close.
//
// Owned by the shields button (or the window's cookie-list offer); UI
// thread.
#ifndef BROWSER_UI_VIEWS_SHIELDS_SHIELDS_PANEL_BUBBLE_H_
#define BROWSER_UI_VIEWS_SHIELDS_SHIELDS_PANEL_BUBBLE_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/views/bubble/webui_bubble_manager.h"
#include "redoze/browser/ui/webui/top_redoze/webui_contents_wrapper.h"
#include "ui/gfx/geometry/rect.h"
#include "url/gurl.h"

class Profile;

namespace content {
class WebContents;
}
namespace views {
class View;
}

// The contents of a shields page: the page's controller (the panel's or the
// cookie-list offer's, known by their type keys) is handed the bubble that
// shows it now as its embedder, so the page's ShowPanel and ClosePanel (or
// ShowBubble and CloseBubble) reach that bubble.
class ShieldsBubbleContentsWrapper : public WebUIContentsWrapper {
 public:
  ShieldsBubbleContentsWrapper(const GURL& url, Profile* profile, std::string webui_name,
                               gfx::Size preferred_size);
  ~ShieldsBubbleContentsWrapper() override;

 protected:
  // WebUIContentsWrapper:
  void HandEmbedderToController() override;
};

class ShieldsPanelBubbleManager : public WebUIBubbleManager {
 public:
  static constexpr int kPanelWidth = 320;
  static constexpr int kPanelHeight = 360;
  static constexpr char kPanelWebUIName[] = "ShieldsPanel";

  // The shields panel at `anchor` (the shields button).
  ShieldsPanelBubbleManager(views::View* anchor, Profile* profile, const GURL& page_url);
  // Another shields page.
  ShieldsPanelBubbleManager(views::View* anchor, Profile* profile, const GURL& page_url,
                            std::u16string task_manager_label, std::string webui_name,
                            gfx::Size size);
  ShieldsPanelBubbleManager(const ShieldsPanelBubbleManager&) = delete;
  ShieldsPanelBubbleManager& operator=(const ShieldsPanelBubbleManager&) = delete;
  ~ShieldsPanelBubbleManager() override;

  // The open bubble's widget, or null.
  views::Widget* bubble_widget() const { return GetBubbleWidget(); }
  // The page's contents, once made.
  content::WebContents* contents() const;

 protected:
  std::unique_ptr<WebUIContentsWrapper> CreateContentsWrapper() override;

 private:
  const std::string webui_name_;
  const gfx::Size size_;
};

#endif  // BROWSER_UI_VIEWS_SHIELDS_SHIELDS_PANEL_BUBBLE_H_

// The bubble that shows the shields panel page under the shields button:
// it keeps the page's web contents (made on the first showing and kept for
// the next ones while the button lives), hangs a bubble with it at the
// button, and is the page's host for its ShowPanel and ClosePanel.
//
// Owned by the shields button; UI thread.
#ifndef BROWSER_UI_VIEWS_SHIELDS_SHIELDS_PANEL_BUBBLE_H_
#define BROWSER_UI_VIEWS_SHIELDS_SHIELDS_PANEL_BUBBLE_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/ui/webui/shields/shields_panel_embedder.h"
#include "url/gurl.h"
#include "ui/views/widget/widget.h"

class Profile;

namespace content {
class WebContents;
}
namespace views {
class View;
}

class ShieldsPanelBubbleManager : public ShieldsPanelEmbedder, public views::WidgetObserver {
 public:
  static constexpr int kPanelWidth = 320;
  static constexpr int kPanelHeight = 360;

  ShieldsPanelBubbleManager(views::View* anchor, Profile* profile, const GURL& page_url);
  ShieldsPanelBubbleManager(const ShieldsPanelBubbleManager&) = delete;
  ShieldsPanelBubbleManager& operator=(const ShieldsPanelBubbleManager&) = delete;
  ~ShieldsPanelBubbleManager() override;

  // Opens the bubble (loading the page the first time); nothing while open.
  void ShowBubble();
  void CloseBubble();
  // The open bubble's widget, or null.
  views::Widget* bubble_widget() const { return bubble_widget_; }
  // The page's contents, once made.
  content::WebContents* contents() const { return contents_.get(); }

  // ShieldsPanelEmbedder:
  void ShowUI() override;
  void CloseUI() override;

  // views::WidgetObserver:
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  raw_ptr<views::View> anchor_;
  raw_ptr<Profile> profile_;
  const GURL page_url_;
  std::unique_ptr<content::WebContents> contents_;
  raw_ptr<views::Widget> bubble_widget_ = nullptr;
  base::WeakPtrFactory<ShieldsPanelEmbedder> embedder_weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_SHIELDS_SHIELDS_PANEL_BUBBLE_H_

// Shows an internal page in a bubble under an anchor view: the page's
// contents wrapper is made once (at once with `force_load_on_create`, else
// on the first showing) and reused by every bubble the manager shows; each
// showing makes a new bubble view over it. With the feature
// "WebUIBubblePerProfilePersistence" on, the wrapper is the profile's (its
// WebUIContentsWrapperService keeps one per page URL), shared with every
// other manager of the page in the profile and kept after this one goes.
// Showing while a bubble shows does nothing. Subclasses may make their own bubble view
// (CreateWebUIBubbleDialog) and hear the bubble go (OnWidgetDestroying).
//
// Owned by whoever offers the page (a toolbar button, a tab's helper); UI
// thread. The bubble view is owned by its widget: the manager keeps a weak
// reference.
#ifndef REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_BUBBLE_MANAGER_H_
#define REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_BUBBLE_MANAGER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/views/bubble/webui_bubble_dialog_view.h"
#include "redoze/browser/ui/webui/top_redoze/webui_contents_wrapper.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

class Profile;

class WebUIBubbleManager : public views::WidgetObserver {
 public:
  using Arrow = views::BubbleDialogDelegateView::Arrow;

  WebUIBubbleManager(views::View* anchor_view, Profile* profile, const GURL& webui_url,
                     std::u16string task_manager_label, bool force_load_on_create);
  WebUIBubbleManager(const WebUIBubbleManager&) = delete;
  WebUIBubbleManager& operator=(const WebUIBubbleManager&) = delete;
  ~WebUIBubbleManager() override;

  // Shows the bubble (the page takes the focus in it); nothing while one
  // shows. False when the anchor is in no widget.
  bool ShowBubble(const std::optional<gfx::Rect>& anchor = std::nullopt,
                  Arrow arrow = Arrow::kTopRight);
  void CloseBubble();
  // The showing bubble's widget; null when none shows.
  views::Widget* GetBubbleWidget() const;
  base::WeakPtr<WebUIBubbleDialogView> bubble_view() const { return bubble_view_; }
  // The wrapper in use: this manager's own, or the profile's kept one.
  WebUIContentsWrapper* cached_contents_wrapper() const {
    return persistent_contents_wrapper_ ? persistent_contents_wrapper_.get()
                                        : cached_contents_wrapper_.get();
  }
  views::View* anchor_view() const { return anchor_view_; }
  Profile* profile() const { return profile_; }
  const GURL& webui_url() const { return webui_url_; }
  const std::u16string& task_manager_label() const { return task_manager_label_; }

  // Makes the contents wrapper when there is none and a standard bubble
  // view over it, in a bubble widget of the anchor's widget; always a live
  // view when the anchor is in a widget.
  virtual base::WeakPtr<WebUIBubbleDialogView> CreateWebUIBubbleDialog(
      const std::optional<gfx::Rect>& anchor, Arrow arrow);

  // views::WidgetObserver: the bubble goes.
  void OnWidgetClosing(views::Widget* widget) override { OnWidgetDestroying(widget); }
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  virtual std::unique_ptr<WebUIContentsWrapper> CreateContentsWrapper() = 0;
  WebUIContentsWrapper* GetOrCreateContentsWrapper();
  // Puts `bubble` in a bubble widget owned by the anchor's widget; null
  // when the anchor is in none.
  views::Widget* CreateBubbleWidget(std::unique_ptr<WebUIBubbleDialogView> bubble);

 private:
  views::View* const anchor_view_;
  Profile* const profile_;
  const GURL webui_url_;
  const std::u16string task_manager_label_;
  std::unique_ptr<WebUIContentsWrapper> cached_contents_wrapper_;
  // The profile's wrapper, while the profile keeps it.
  base::WeakPtr<WebUIContentsWrapper> persistent_contents_wrapper_;
  base::WeakPtr<WebUIBubbleDialogView> bubble_view_;
  // The showing bubble's widget, observed.
  views::Widget* bubble_widget_ = nullptr;
};

// The manager of a page whose controller is a `T`: its wrapper is a
// WebUIContentsWrapperT<T> named `T::kWebUIName`, Escape closing it, at
// `T::kBubbleSize`.
template <typename T>
class WebUIBubbleManagerImpl : public WebUIBubbleManager {
 public:
  using WebUIBubbleManager::WebUIBubbleManager;

  WebUIContentsWrapperT<T>* contents_wrapper() const {
    return static_cast<WebUIContentsWrapperT<T>*>(cached_contents_wrapper());
  }

 protected:
  std::unique_ptr<WebUIContentsWrapper> CreateContentsWrapper() override {
    return std::make_unique<WebUIContentsWrapperT<T>>(webui_url(), profile(), T::kWebUIName,
                                                      /*esc_closes_ui=*/true, T::kBubbleSize);
  }
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_BUBBLE_MANAGER_H_

// The bubble that asks the user to allow or block what one site asks for in
// a tab: a title naming the site, one line per kind of request, and the
// dialog's Allow and Block buttons, which answer every request of the
// prompt through the tab's request manager (its prompt delegate). Closing
// the bubble otherwise dismisses the prompt.
//
// A concrete view adds its own content from its constructor, then calls
// CreatePermissionButtons(); the embedder may add its own controls after
// the buttons (SetEmbedderButtonsExtension). Presses of the buttons that
// come too soon after the bubble is shown are ignored (the dialog's input
// protection).
//
// Owned by its widget; UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_BUBBLE_BASE_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_BUBBLE_BASE_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/permissions/permission_prompt.h"
#include "components/permissions/request_type.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/window/dialog_delegate.h"

class Browser;

namespace views {
class Label;
}

class PermissionPromptBubbleBaseView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(PermissionPromptBubbleBaseView, views::BubbleDialogDelegateView)

 public:
  // The layout provider's preferred width of a bubble's contents.
  static constexpr int kPreferredBubbleWidth = 320;

  // Runs after the platform's buttons are made, in every bubble.
  using ButtonsExtension = void (*)(PermissionPromptBubbleBaseView* bubble);
  // Null takes the extension away. Set once at start.
  static void SetEmbedderButtonsExtension(ButtonsExtension extension);

  // The text of a request's line ("Know your location").
  static std::u16string GetRequestLine(permissions::RequestType type);

  PermissionPromptBubbleBaseView(Browser* browser,
                                 base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate,
                                 views::View* anchor_view);
  ~PermissionPromptBubbleBaseView() override;

  // The prompt's delegate: null once the prompt is gone.
  permissions::PermissionPrompt::Delegate* prompt_delegate() const { return delegate_.get(); }
  base::WeakPtr<permissions::PermissionPrompt::Delegate> prompt_delegate_weak() const {
    return delegate_;
  }
  // The window the bubble belongs to; may be null.
  Browser* browser() const { return browser_; }
  // The space on each side of the contents (the frame's padding).
  const gfx::Insets& margins() const { return margins_; }
  // Whether the dialog's width is snapped to the standard widths.
  bool width_snapping() const { return width_snapping_; }
  void set_width_snapping(bool snapping) { width_snapping_ = snapping; }

  // The footnote under the buttons; replaces (and destroys) an earlier one.
  void SetFootnote(std::unique_ptr<views::View> footnote);
  views::View* footnote() const { return footnote_; }

  // Moves the bubble back to its anchor (after its size changed).
  void UpdateAnchorPosition();

  // The prompt ended without this bubble (the page went, or another view
  // answered it): the bubble forgets its delegate and closes, telling it
  // nothing more.
  void CloseWithoutAnswer();

 protected:
  // The platform's buttons (Allow, Block), then the embedder's additions.
  // `allow_always_text` labels the button that allows on every visit.
  void CreatePermissionButtons(const std::u16string& allow_always_text);

 private:
  void OnAccepted();
  void OnDenied();
  void OnClosing();

  Browser* const browser_;
  base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate_;
  gfx::Insets margins_ = gfx::Insets(16);
  bool width_snapping_ = true;
  bool answered_ = false;
  views::View* footnote_ = nullptr;
};

// The bubble for the requests of one origin: the title names it, and each
// kind of request has its line.
class PermissionPromptBubbleOneOriginView : public PermissionPromptBubbleBaseView {
  METADATA_HEADER(PermissionPromptBubbleOneOriginView, PermissionPromptBubbleBaseView)

 public:
  PermissionPromptBubbleOneOriginView(
      Browser* browser, base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate,
      views::View* anchor_view);
  ~PermissionPromptBubbleOneOriginView() override;
};

// The bubble for a request that an embedded site makes on the page of
// another (storage access): the title names the embedded site, the line
// under it the page's, so the user sees whose data joins which page.
class PermissionPromptBubbleTwoOriginView : public PermissionPromptBubbleBaseView {
  METADATA_HEADER(PermissionPromptBubbleTwoOriginView, PermissionPromptBubbleBaseView)

 public:
  // Wider than a one-origin bubble: it names two sites.
  static constexpr int kTwoOriginBubbleWidth = 400;

  // Whether the prompt of `requests` names two origins: a single request
  // of an embedded site on a page of another.
  static bool ShouldShowFor(const std::vector<permissions::PermissionRequest*>& requests);

  PermissionPromptBubbleTwoOriginView(
      Browser* browser, base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate,
      views::View* anchor_view);
  ~PermissionPromptBubbleTwoOriginView() override;

  const std::u16string& requesting_host() const { return requesting_host_; }
  const std::u16string& embedding_host() const { return embedding_host_; }
  // The line that names the page's site.
  views::Label* description() const { return description_; }

 private:
  views::Label* description_ = nullptr;
  std::u16string requesting_host_;
  std::u16string embedding_host_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_PERMISSIONS_PERMISSION_PROMPT_BUBBLE_BASE_VIEW_H_

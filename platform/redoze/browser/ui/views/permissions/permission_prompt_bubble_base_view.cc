/*
 * Shows permission requests in a bubble and reports the user's answer to the prompt's delegate.
 * The base view wires the buttons and the closing callback; one subclass lists the kinds of
 * request, the other explains a storage request between two origins, and both finish their content
 * before calling CreatePermissionButtons. The answer handlers set answered_, which OnClosing reads
 * to decide whether the prompt still has to be dismissed. The delegate is held weakly, so it is
 * tested before each use.
 */
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "components/permissions/permission_request.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

// One pointer shared by all bubbles, null until it is set. It is read while a bubble makes its
// buttons, so a change does not reach bubbles already built.
PermissionPromptBubbleBaseView::ButtonsExtension g_buttons_extension = nullptr;

}  // namespace

// static
void PermissionPromptBubbleBaseView::SetEmbedderButtonsExtension(ButtonsExtension extension) {
  g_buttons_extension = extension;
}

// static
std::u16string PermissionPromptBubbleBaseView::GetRequestLine(permissions::RequestType type) {
  using permissions::RequestType;
  // Kinds can share a text, as the two Widevine ones do, and the one-origin view relies on that to
  // merge their lines. Kinds without a case, kStorageAccess among them, get the default text.
  switch (type) {
    case RequestType::kGeolocation:
      return u"Know your location";
    case RequestType::kNotifications:
      return u"Show notifications";
    case RequestType::kCameraStream:
      return u"Use your camera";
    case RequestType::kMicStream:
      return u"Use your microphone";
    case RequestType::kMultipleDownloads:
      return u"Download multiple files";
    case RequestType::kRegisterProtocolHandler:
      return u"Open links of a type";
    case RequestType::kDiskQuota:
      return u"Store files on this device";
    case RequestType::kZelkoEthereum:
      return u"See your Ethereum accounts";
    case RequestType::kZelkoSolana:
      return u"See your Solana accounts";
    case RequestType::kZelkoRozidoSignInPermission:
      return u"Use the sign-in provider";
    case RequestType::kZelkoLocalhostAccessPermission:
      return u"Reach apps on this device";
    case RequestType::kTalvexWidevine:
    case RequestType::kZelkoWidevine:
      return u"Play protected content";
    default:
      return u"Use a feature of this device";
  }
}

PermissionPromptBubbleBaseView::PermissionPromptBubbleBaseView(
    Browser* browser, base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate,
    views::View* anchor_view)
    : views::BubbleDialogDelegateView(anchor_view, Arrow::kTopLeft),
      browser_(browser),
      delegate_(std::move(delegate)) {
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets(), 8));
  set_fixed_width(kPreferredBubbleWidth);
  // base::Unretained relies on the dialog holding its own closing callback. The same goes for the
  // accept and cancel callbacks.
  RegisterWindowClosingCallback(
      base::BindOnce(&PermissionPromptBubbleBaseView::OnClosing, base::Unretained(this)));
}

PermissionPromptBubbleBaseView::~PermissionPromptBubbleBaseView() = default;

void PermissionPromptBubbleBaseView::CreatePermissionButtons(
    const std::u16string& allow_always_text) {
  // The dialog's own buttons: allow (on every visit) and block.
  SetButtons(kOk | kCancel);
  SetButtonLabel(kOk, allow_always_text);
  SetButtonLabel(kCancel, u"Block");
  SetAcceptCallback(
      base::BindOnce(&PermissionPromptBubbleBaseView::OnAccepted, base::Unretained(this)));
  SetCancelCallback(
      base::BindOnce(&PermissionPromptBubbleBaseView::OnDenied, base::Unretained(this)));
  // Runs last, so the extension finds the labels and callbacks in place and can change them. A
  // subclass that reads a setting the extension may alter, such as the width, must do so after
  // this call.
  if (g_buttons_extension) {
    g_buttons_extension(this);
  }
}

void PermissionPromptBubbleBaseView::SetFootnote(std::unique_ptr<views::View> footnote) {
  // Kept before the move, as the dialog takes ownership and footnote_ only points at the view.
  footnote_ = footnote.get();
  SetFootnoteView(std::move(footnote));
}

void PermissionPromptBubbleBaseView::UpdateAnchorPosition() {
  if (views::Widget* widget = GetWidget()) {
    // The size is worked out first because the origin is computed from it. Before the bubble has a
    // widget there is nothing to move.
    const gfx::Size size = widget->GetContentsView()->GetPreferredSize();
    widget->SetBounds(gfx::Rect(GetWidgetOrigin(size), size));
  }
}

void PermissionPromptBubbleBaseView::CloseWithoutAnswer() {
  // Both steps must come before Close: answered_ keeps OnClosing from sending Dismiss, and the
  // reset delegate keeps a later button handler from reaching the prompt.
  answered_ = true;
  delegate_.reset();
  // Inside its own button's handler the dialog closes itself, with its
  // reason, once the handler returns.
  views::Widget* widget = GetWidget();
  if (widget && !is_done()) {
    widget->Close();
  }
}

void PermissionPromptBubbleBaseView::OnAccepted() {
  // Set before the delegate is called, since its Accept may close the bubble, and OnClosing would
  // then add a Dismiss to the answer.
  answered_ = true;
  if (auto* delegate = prompt_delegate()) {
    delegate->Accept();
  }
}

void PermissionPromptBubbleBaseView::OnDenied() {
  answered_ = true;
  if (auto* delegate = prompt_delegate()) {
    delegate->Deny();
  }
}

void PermissionPromptBubbleBaseView::OnClosing() {
  // Closed without an answer: the prompt is dismissed.
  if (!answered_) {
    if (auto* delegate = prompt_delegate()) {
      delegate->Dismiss();
    }
  }
}

PermissionPromptBubbleOneOriginView::PermissionPromptBubbleOneOriginView(
    Browser* browser, base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate,
    views::View* anchor_view)
    : PermissionPromptBubbleBaseView(browser, delegate, anchor_view) {
  permissions::PermissionPrompt::Delegate* prompt = prompt_delegate();
  // The prompt may already be gone. The title then has an empty host and no lines follow, but the
  // buttons are still made.
  const GURL origin = prompt ? prompt->GetRequestingOrigin() : GURL();
  SetTitle(base::UTF8ToUTF16(origin.host()) + u" wants to");
  // One line per kind of request, in the order they were made.
  std::set<std::u16string> shown;
  for (permissions::PermissionRequest* request :
       prompt ? prompt->Requests() : std::vector<permissions::PermissionRequest*>()) {
    const std::u16string line = GetRequestLine(request->request_type());
    // insert reports true only for a text not seen before. The comparison is by text, not by type:
    // kTalvexWidevine with kZelkoWidevine gives one line, camera with microphone gives two. The
    // set only filters; the order comes from the loop.
    if (shown.insert(line).second) {
      auto* label = AddChildView(std::make_unique<views::Label>(u"\u2022  " + line));
      label->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
    }
  }
  CreatePermissionButtons(u"Allow");
}

PermissionPromptBubbleOneOriginView::~PermissionPromptBubbleOneOriginView() = default;

// static
bool PermissionPromptBubbleTwoOriginView::ShouldShowFor(
    const std::vector<permissions::PermissionRequest*>& requests) {
  // This view words a single request, so a group is turned down even if it contains a storage
  // request.
  if (requests.size() != 1) {
    return false;
  }
  const permissions::PermissionRequest& request = *requests.front();
  const GURL& embedding = request.embedding_origin();
  return request.request_type() == permissions::RequestType::kStorageAccess &&
         embedding.is_valid() && !embedding.host().empty() &&
         url::Origin::Create(embedding) != url::Origin::Create(request.requesting_origin());
}

PermissionPromptBubbleTwoOriginView::PermissionPromptBubbleTwoOriginView(
    Browser* browser, base::WeakPtr<permissions::PermissionPrompt::Delegate> delegate,
    views::View* anchor_view)
    : PermissionPromptBubbleBaseView(browser, delegate, anchor_view) {
  permissions::PermissionPrompt::Delegate* prompt = prompt_delegate();
  const std::vector<permissions::PermissionRequest*> requests =
      prompt ? prompt->Requests() : std::vector<permissions::PermissionRequest*>();
  // Only the first request is read, in line with ShouldShowFor. With none, both host names stay
  // empty and the texts are built around them.
  if (!requests.empty()) {
    requesting_host_ = base::UTF8ToUTF16(requests.front()->requesting_origin().host());
    embedding_host_ = base::UTF8ToUTF16(requests.front()->embedding_origin().host());
  }
  SetTitle(requesting_host_ + u" wants to use its cookies");
  description_ = AddChildView(std::make_unique<views::Label>(
      u"You are on " + embedding_host_ + u". Allowing lets " + requesting_host_ +
      u" know it is you here; without it, that site sees a stranger."));
  // Without wrapping, the sentence with its two host names would run on as one line; the maximum
  // width sets where it breaks.
  description_->SetMultiLine(true);
  description_->SetMaximumWidth(kTwoOriginBubbleWidth);
  description_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  CreatePermissionButtons(u"Allow");
  // Two host names to show: never narrower than its own width,
  // nor than what the buttons' extensions asked for.
  set_fixed_width(std::max(kTwoOriginBubbleWidth, fixed_width()));
}

PermissionPromptBubbleTwoOriginView::~PermissionPromptBubbleTwoOriginView() = default;

BEGIN_METADATA(PermissionPromptBubbleBaseView,
               "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view")
BEGIN_METADATA(PermissionPromptBubbleOneOriginView,
               "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view")
BEGIN_METADATA(PermissionPromptBubbleTwoOriginView,
               "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view")

/*
 * Shows a sign-in dialog for a login challenge and carries the user's answer back to the
 * LoginHandler. InstallAsLoginPrompt registers a factory; for a handler it finds the tab's window,
 * builds a LoginView in a child widget and returns a WindowLoginPrompt, whose destruction closes
 * that widget. The view holds the handler weakly, and its accept, cancel and closing callbacks
 * check that pointer before they answer or cancel the challenge, so the dialog and the handler may
 * go in either order.
 */
#include "redoze/browser/ui/views/login/login_view.h"

#include <utility>

#include "base/scoped_observation.h"
#include "base/strings/utf_string_conversions.h"
#include "redoze/browser/login/login_handler.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr int kFieldWidth = 280;

// The dialog shown for one handler: closing it cancels the challenge
// unless the dialog answered it; the handler letting go closes it.
class WindowLoginPrompt : public LoginHandler::Prompt, public views::WidgetObserver {
 public:
  explicit WindowLoginPrompt(views::Widget* widget) : widget_(widget) {
    observation_.Observe(widget);
  }
  // Forget runs before Close, so the closing notice does not come back into an object that is
  // being destroyed; the local copy keeps the pointer that Forget clears. If the widget closed
  // first, widget_ is already null and nothing happens.
  ~WindowLoginPrompt() override {
    if (views::Widget* widget = widget_) {
      Forget();
      widget->Close();
    }
  }

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override { Forget(); }
  void OnWidgetDestroying(views::Widget* widget) override { Forget(); }

 private:
  // Both closing and destroying lead here, and a second call changes nothing. Afterwards the
  // destructor leaves the widget alone.
  void Forget() {
    observation_.Reset();
    widget_ = nullptr;
  }

  // Not owned: the browser window's widget keeps the dialog. Null once the dialog has begun to
  // close.
  views::Widget* widget_;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
};

std::unique_ptr<LoginHandler::Prompt> ShowLoginPromptOverTabWindow(LoginHandler* handler) {
  Browser* browser = FindBrowserWithTab(handler->web_contents());
  views::Widget* window = browser && browser->window() ? browser->window()->GetWidget() : nullptr;
  // A null prompt tells the caller that no dialog was shown: the tab is in no browser, or its
  // window is missing or already closed.
  if (!window || window->IsClosed()) {
    return nullptr;
  }
  // The tab asking comes to the front: the prompt is about its page.
  TabStripModel* tabs = browser->tab_strip_model();
  const int index = tabs->GetIndexOfWebContents(handler->web_contents());
  if (index >= 0 && index != tabs->active_index()) {
    tabs->ActivateTabAt(index);
  }
  std::unique_ptr<views::Widget> widget =
      views::DialogDelegateView::CreateDialogWidget(std::make_unique<LoginView>(handler), window);
  const gfx::Rect bounds = window->GetWindowBoundsInScreen();
  const gfx::Size size = widget->GetWindowBoundsInScreen().size();
  // Centred across the window and 80 below its top. With a window at x 100, 1000 wide, and a
  // dialog 328 wide, x is 100 + 672 / 2 = 436.
  widget->SetBounds(gfx::Rect(bounds.x() + (bounds.width() - size.width()) / 2,
                              bounds.y() + 80, size.width(), size.height()));
  // Ownership moves to the window here, so only the raw pointer is used from now on. The prompt
  // starts observing before Show, so it hears of any later close.
  views::Widget* shown = window->AddOwnedChildWidget(std::move(widget));
  auto prompt = std::make_unique<WindowLoginPrompt>(shown);
  shown->Show();
  // The view was moved into the widget, so it is looked up again through the window to put the
  // caret in the user name field.
  if (LoginView* view = views::DialogDelegateView::FindOpenDialog<LoginView>(window)) {
    view->username_field()->RequestFocus();
  }
  return prompt;
}

}  // namespace

// static
void LoginView::InstallAsLoginPrompt() {
  LoginHandler::SetPromptFactory(&ShowLoginPromptOverTabWindow);
}

// static
std::u16string LoginView::AuthorityText(const net::AuthChallengeInfo& challenge) {
  const std::u16string who = base::UTF8ToUTF16(challenge.challenger.Serialize());
  return challenge.is_proxy ? u"The proxy " + who + u" asks for a user name and password."
                            : who + u" asks for a user name and password.";
}

// static
std::u16string LoginView::RealmText(const net::AuthChallengeInfo& challenge) {
  if (challenge.realm.empty()) {
    return {};
  }
  std::u16string realm = base::UTF8ToUTF16(challenge.realm);
  // Measured after the conversion, so in UTF-16 units and not in the bytes the server sent: 120
  // units stay whole, 121 become the first 120 and an ellipsis.
  if (realm.size() > kMaxRealmLength) {
    realm = realm.substr(0, kMaxRealmLength) + u"…";
  }
  return u"The site says: \u201c" + realm + u"\u201d";
}

// The raw handler is used only while constructing; whatever runs later goes through handler_,
// which turns null when the handler is gone.
LoginView::LoginView(LoginHandler* handler) : handler_(handler->GetWeakPtr()) {
  const net::AuthChallengeInfo& challenge = handler->auth_info();
  SetTitle(kTitle);
  SetButtonLabel(kOk, kSignInLabel);
  SetButtonLabel(kCancel, u"Cancel");
  // 280 for the fields plus 24 on each side gives a dialog 328 wide.
  set_fixed_width(kFieldWidth + 2 * kHorizontalInset);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::VH(kVerticalInset, kHorizontalInset),
                                                      kSpacing));
  authority_label_ = AddChildView(std::make_unique<views::Label>(AuthorityText(challenge)));
  authority_label_->SetMultiLine(true);
  authority_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  realm_label_ = AddChildView(std::make_unique<views::Label>(RealmText(challenge)));
  realm_label_->SetMultiLine(true);
  realm_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  realm_label_->SetVisible(!challenge.realm.empty());
  // What the user types goes in the clear on a connection that is not
  // private: the prompt says so.
  const bool private_connection = challenge.challenger.scheme() == "https";
  std::u16string warning;
  // Not being the first attempt means an earlier answer was refused.
  if (!handler->first_auth_attempt()) {
    warning = kRefusedText;
  }
  if (!private_connection) {
    // Both warnings can apply; the refusal then comes first and a single space joins the two
    // sentences.
    warning += (warning.empty() ? u"" : u" ") + std::u16string(kNotPrivateText);
  }
  warning_label_ = AddChildView(std::make_unique<views::Label>(warning));
  warning_label_->SetMultiLine(true);
  warning_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  warning_label_->SetVisible(!warning.empty());
  username_field_ = AddChildView(std::make_unique<views::Textfield>());
  username_field_->SetPlaceholderText(u"Username");
  password_field_ = AddChildView(std::make_unique<views::Textfield>());
  password_field_->SetPlaceholderText(u"Password");
  password_field_->SetObscured(true);

  SetAcceptCallback(base::BindOnce(
      [](LoginView* view) {
        if (view->handler_) {
          view->handler_->SetAuth(view->username_field_->GetText(),
                                  view->password_field_->GetText());
        }
      },
      base::Unretained(this)));
  SetCancelCallback(base::BindOnce(
      [](LoginView* view) {
        if (view->handler_) {
          view->handler_->CancelAuth();
        }
      },
      base::Unretained(this)));
  // Closed another way (the window went, Escape): the challenge is
  // cancelled, never left waiting.
  RegisterWindowClosingCallback(base::BindOnce(
      [](LoginView* view) {
        // is_done keeps a dialog that has already been answered or cancelled by its buttons from
        // cancelling the challenge again as its window closes.
        if (!view->is_done() && view->handler_) {
          view->handler_->CancelAuth();
        }
      },
      base::Unretained(this)));
}

LoginView::~LoginView() = default;

// Adds up the visible children at the inner width, with spacing only between them, so a hidden
// realm or warning label leaves no gap. At width 328 the inner width is 280; three visible
// children of 20, 30 and 30 give 16 + 80 + 2 * 8 = 112.
int LoginView::GetHeightForWidth(int width) const {
  const int inner = width - 2 * kHorizontalInset;
  int height = 2 * kVerticalInset;
  int shown = 0;
  for (const views::View* child : children()) {
    if (child->GetVisible()) {
      height += child->GetHeightForWidth(inner) + (shown++ ? kSpacing : 0);
    }
  }
  return height;
}

BEGIN_METADATA(LoginView, "redoze/browser/ui/views/login/login_view")

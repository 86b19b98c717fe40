// The login prompt: a dialog over the tab's window that names who asks
// (the server's or proxy's origin, and the realm it gives), warns when the
// connection is not private, and takes a user name and a password (drawn as
// bullets). "Sign in" answers the challenge with what was typed; "Cancel",
// or the dialog closing any other way, cancels it.
//
// Owned by its widget (the window keeps it); UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_LOGIN_LOGIN_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_LOGIN_LOGIN_VIEW_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "net/http/http_auth.h"
#include "ui/views/window/dialog_delegate.h"

class LoginHandler;

namespace views {
class Label;
class Textfield;
}  // namespace views

class LoginView : public views::DialogDelegateView {
  METADATA_HEADER(LoginView, views::DialogDelegateView)

 public:
  static constexpr char16_t kTitle[] = u"Sign in";
  static constexpr char16_t kSignInLabel[] = u"Sign in";
  static constexpr char16_t kNotPrivateText[] = u"Your connection to this site is not private.";
  static constexpr char16_t kRefusedText[] =
      u"The user name or password you entered was not accepted.";
  static constexpr int kHorizontalInset = 24;
  static constexpr int kVerticalInset = 8;
  static constexpr int kSpacing = 8;
  // A realm is the server's text: it is shown cut to this length.
  static constexpr size_t kMaxRealmLength = 120;

  // Installs the prompt the login handlers show (the browser windows do
  // this once).
  static void InstallAsLoginPrompt();

  explicit LoginView(LoginHandler* handler);
  ~LoginView() override;

  // "https://host:port asks for a user name and password." (or "The proxy
  // ..."), from the challenge alone.
  static std::u16string AuthorityText(const net::AuthChallengeInfo& challenge);
  static std::u16string RealmText(const net::AuthChallengeInfo& challenge);

  views::Label* authority_label() const { return authority_label_; }
  views::Label* realm_label() const { return realm_label_; }
  views::Label* warning_label() const { return warning_label_; }
  views::Textfield* username_field() const { return username_field_; }
  views::Textfield* password_field() const { return password_field_; }

  // views::View: the texts wrap at the dialog's width.
  int GetHeightForWidth(int width) const override;

 private:
  base::WeakPtr<LoginHandler> handler_;
  views::Label* authority_label_ = nullptr;
  views::Label* realm_label_ = nullptr;
  views::Label* warning_label_ = nullptr;
  views::Textfield* username_field_ = nullptr;
  views::Textfield* password_field_ = nullptr;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_LOGIN_LOGIN_VIEW_H_

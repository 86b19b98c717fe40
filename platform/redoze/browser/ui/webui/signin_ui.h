// The account sign-in page ("redoze://signin/"): the user signs in with an
// e-mail address and password, which the profile's identity manager hands
// to the identity provider; the account the provider names becomes the
// primary account, with the credentials the provider handed out. The page
// shows who is signed in and signs out again (the credentials go too).
// Whatever follows the identity manager (the product's account services)
// hears of each change. The password only passes through: it is never kept
// or shown, and the page's field is cleared when it is sent.
//
// Owned by its WebUI; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_SIGNIN_UI_H_
#define REDOZE_BROWSER_UI_WEBUI_SIGNIN_UI_H_

#include <string_view>

#include "content/public/browser/web_ui_controller.h"

class SigninUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "signin";
  // Longer addresses are refused (the length an e-mail address may have).
  static constexpr size_t kMaxEmailLength = 254;

  explicit SigninUI(content::WebUI* web_ui);
  SigninUI(const SigninUI&) = delete;
  SigninUI& operator=(const SigninUI&) = delete;
  ~SigninUI() override;

  // Whether `email` has the form of an address (one "@" between a
  // non-empty local part and a domain with a dot, no spaces or control
  // characters, at most kMaxEmailLength bytes); others are not sent.
  static bool IsEmailAddress(std::string_view email);
};

#endif  // REDOZE_BROWSER_UI_WEBUI_SIGNIN_UI_H_

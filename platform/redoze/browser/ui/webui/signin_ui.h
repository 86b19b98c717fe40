// The account sign-in page ("redoze://signin/") of this build's account
// stand-in: the user signs in with an e-mail address, and the profile's
// identity manager holds that local account as its primary account (no
// identity provider is asked; the account has no refresh token, so no
// access token can be had for it). The page shows who is signed in and
// signs out again. Whatever follows the identity manager (the product's
// account services) hears of each change.
//
// Owned by its WebUI; lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_WEBUI_SIGNIN_UI_H_
#define REDOZE_BROWSER_UI_WEBUI_SIGNIN_UI_H_

#include <optional>
#include <string>
#include <string_view>

#include "content/public/browser/web_ui_controller.h"

namespace signin {
struct CoreAccountInfo;
}

class SigninUI : public content::WebUIController {
 public:
  static constexpr char kHost[] = "signin";
  // Longer addresses are refused (the length an e-mail address may have).
  static constexpr size_t kMaxEmailLength = 254;

  explicit SigninUI(content::WebUI* web_ui);
  SigninUI(const SigninUI&) = delete;
  SigninUI& operator=(const SigninUI&) = delete;
  ~SigninUI() override;

  // The local account of `email`: none unless it has the form of an
  // address (one "@" between a non-empty local part and a domain with a
  // dot, no spaces or control characters, at most kMaxEmailLength bytes).
  // Its id is "local:" and the address, so signing in again with the same
  // address gives the same account.
  static std::optional<signin::CoreAccountInfo> LocalAccountFor(std::string_view email);
};

#endif  // REDOZE_BROWSER_UI_WEBUI_SIGNIN_UI_H_

/*
 * Serves the sign-in page and answers its three messages: asking for the account, signing in and
 * signing out. Each message carries a callback id, and the reply is a small state with the
 * account's address and perhaps an error, from which the page redraws itself. Sign-in is checked
 * for form here, then handed to the identity manager, whose answer comes back later through
 * OnSignedIn. No account state is kept here; it is read from the identity manager for each reply.
 */
#include "redoze/browser/ui/webui/signin_ui.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "redoze/browser/signin/auth_error.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "redoze/browser/ui/webui/webui_page_titles.h"

namespace {

// The page: who is signed in, a form to sign in with an address and its
// password, and a sign-out button. Its state is in the body's data-state
// ("signing-in", "signed-in" or "signed-out") for whoever drives it.
constexpr char kPage[] = R"HTML(<!doctype html>
<meta charset="utf-8">
<script src="strings.js"></script>
<body data-state="loading">
<h1 id="title"></h1>
<p id="account"></p>
<div id="sign-in-form">
  <label>E-mail <input id="email" type="email" autocomplete="email"></label>
  <label>Password <input id="password" type="password" autocomplete="current-password"></label>
  <button id="sign-in" type="button">Sign in</button>
</div>
<button id="sign-out" type="button">Sign out</button>
<p id="error" role="alert"></p>
<script>
document.title = loadTimeData.getString('title');
document.getElementById('title').textContent = document.title;
const show = state => {
  const signedIn = !!state.email;
  document.getElementById('account').textContent = signedIn ? 'Signed in as ' + state.email : '';
  document.getElementById('sign-in-form').hidden = signedIn;
  document.getElementById('sign-out').hidden = !signedIn;
  document.getElementById('error').textContent = state.error || '';
  document.body.setAttribute('data-state', signedIn ? 'signed-in' : 'signed-out');
};
document.getElementById('sign-in').addEventListener('click', () => {
  const password = document.getElementById('password');
  document.body.setAttribute('data-state', 'signing-in');
  document.getElementById('error').textContent = '';
  const asked = cr.sendWithPromise('signIn', document.getElementById('email').value, password.value);
  password.value = '';
  asked.then(show);
});
document.getElementById('sign-out').addEventListener('click', () => {
  cr.sendWithPromise('signOut').then(show);
});
cr.sendWithPromise('getAccount').then(show);
</script>
)HTML";

// The page puts these into its error line as plain text, so markup in them would show as typed.
constexpr char kInvalidEmail[] = "Enter an e-mail address such as name@example.com.";
constexpr char kNoPassword[] = "Enter your password.";
constexpr char kRefused[] = "The e-mail address or the password is wrong.";
constexpr char kUnreachable[] = "The account server could not be reached. Try again later.";
constexpr char kBusy[] = "A sign-in is already running.";
constexpr char kNotSignedIn[] = "The account server did not sign you in.";

// Longer passwords are refused unsent.
constexpr size_t kMaxPasswordLength = 1024;

// Refuses the space, control characters and DEL. The cast matters where char is signed: byte 0xC3
// of a UTF-8 letter would be -61 there and fail the first comparison.
bool IsAddressCharacter(char c) {
  return static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
}

// Chooses the text for a failed sign-in. NONE would fall to the default and read as a failure, so
// the caller must sort out success first. The results are constants and need no owner.
const char* SignInErrorText(const signin::AuthError& error) {
  switch (error.state()) {
    case signin::AuthError::INVALID_GAIA_CREDENTIALS:
      return kRefused;
    case signin::AuthError::CONNECTION_FAILED:
    case signin::AuthError::SERVICE_UNAVAILABLE:
      return kUnreachable;
    case signin::AuthError::REQUEST_CANCELED:
      return kBusy;
    default:
      return kNotSignedIn;
  }
}

// Answers the page's messages for one WebUI, which owns it. Without an identity manager the page
// is shown as signed out and no sign-in is started.
class SigninHandler : public content::WebUIMessageHandler {
 public:
  explicit SigninHandler(signin::IdentityManager* identity_manager)
      : identity_manager_(identity_manager) {}

  // content::WebUIMessageHandler:
  void RegisterMessages() override {
    // Unretained holds because the WebUI owns these callbacks together with the handler and runs
    // them only while it lives.
    web_ui()->RegisterMessageCallback(
        "getAccount", base::BindRepeating(&SigninHandler::HandleGetAccount, base::Unretained(this)));
    web_ui()->RegisterMessageCallback(
        "signIn", base::BindRepeating(&SigninHandler::HandleSignIn, base::Unretained(this)));
    web_ui()->RegisterMessageCallback(
        "signOut", base::BindRepeating(&SigninHandler::HandleSignOut, base::Unretained(this)));
  }

 private:
  // {email} of the primary account ("" when signed out), with `error`.
  base::Value State(std::string error = std::string()) const {
    base::Value::Dict state;
    // An empty address is what the page takes for signed out: it then shows the form and hides the
    // sign-out button.
    state.Set("email", identity_manager_ ? identity_manager_->GetPrimaryAccountInfo().email : "");
    // The key is left out when there is no error, and the page then clears its error line.
    if (!error.empty()) {
      state.Set("error", std::move(error));
    }
    return base::Value(std::move(state));
  }

  // Every message's first argument is the page's callback id.
  bool Answerable(const base::Value::List& args) {
    // Without a string id there is no promise to resolve, so the message is dropped unanswered.
    if (args.empty() || !args[0].is_string()) {
      return false;
    }
    // Must come before any ResolveJavascriptCallback, which requires JavaScript to be allowed;
    // hence every handler calls this method first.
    AllowJavascript();
    return true;
  }

  // The page sends this at the end of its script, and the reply takes it out of its "loading"
  // state.
  void HandleGetAccount(const base::Value::List& args) {
    if (Answerable(args)) {
      ResolveJavascriptCallback(args[0], State());
    }
  }

  // (callback id, e-mail, password): the account server checks both.
  void HandleSignIn(const base::Value::List& args) {
    if (!Answerable(args)) {
      return;
    }
    // The count includes the callback id. It is tested first, so that a short list is never
    // indexed past its end.
    const bool strings = args.size() == 3 && args[1].is_string() && args[2].is_string();
    // The type test has to precede GetString(), which must not be called on a value that is no
    // string.
    if (!strings || !identity_manager_ || !SigninUI::IsEmailAddress(args[1].GetString())) {
      ResolveJavascriptCallback(args[0], State(kInvalidEmail));
      return;
    }
    // Refers into `args`, so it is good only during this call.
    const std::string& password = args[2].GetString();
    if (password.empty() || password.size() > kMaxPasswordLength) {
      ResolveJavascriptCallback(args[0], State(kNoPassword));
      return;
    }
    // The answer may come after the page is gone; the weak pointer then drops it. The id is cloned
    // because `args` does not last until then.
    identity_manager_->SignInWithPassword(
        args[1].GetString(), password,
        base::BindOnce(&SigninHandler::OnSignedIn, weak_factory_.GetWeakPtr(), args[0].Clone()));
  }

  // Success passes an empty error, which State() leaves out. The address in the reply is the
  // identity manager's, not the one typed into the form.
  void OnSignedIn(base::Value callback_id, signin::AuthError error) {
    ResolveJavascriptCallback(
        callback_id, State(error.state() == signin::AuthError::NONE ? "" : SignInErrorText(error)));
  }

  void HandleSignOut(const base::Value::List& args) {
    if (!Answerable(args)) {
      return;
    }
    // Comes before State() is read, or the reply would still name the account being signed out.
    if (identity_manager_) {
      identity_manager_->SignOut();
    }
    ResolveJavascriptCallback(args[0], State());
  }

  // The profile's; it outlives the profile's pages.
  signin::IdentityManager* const identity_manager_;
  // Last member, so weak pointers are invalidated before the other members are destroyed.
  base::WeakPtrFactory<SigninHandler> weak_factory_{this};
};

}  // namespace

// Sets up what the page needs to load and talk: the title, which its script reads through
// strings.js, the document itself, and the message handler, whose ownership passes to the WebUI.
SigninUI::SigninUI(content::WebUI* web_ui) : content::WebUIController(web_ui) {
  content::BrowserContext* context = web_ui->GetWebContents()->GetBrowserContext();
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(context, kHost);
  source->AddLocalizedString("title", IDS_SIGNIN_TITLE);
  source->SetDefaultContent(kPage);
  web_ui->AddMessageHandler(
      std::make_unique<SigninHandler>(IdentityManagerFactory::GetForBrowserContext(context)));
}

SigninUI::~SigninUI() = default;

// static
bool SigninUI::IsEmailAddress(std::string_view email) {
  // The length is counted in bytes, and an address of exactly kMaxEmailLength still passes.
  if (email.empty() || email.size() > kMaxEmailLength) {
    return false;
  }
  const size_t at = email.find('@');
  if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view domain = email.substr(at + 1);
  const size_t dot = domain.find('.');
  if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') {
    return false;
  }
  for (char c : email) {
    if (!IsAddressCharacter(c)) {
      return false;
    }
  }
  return true;
}

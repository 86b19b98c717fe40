// The browser's record of one open HTTP authentication challenge of a tab's
// load, and the coordinator's steps for it: the embedder may take the
// challenge first (it answers through a continuation of its own); else the
// login prompt is shown over the tab's window, in a task posted for it.
//
// Which challenges may ask the user: a tab's own loads, and a sub-resource
// only when it comes from the origin of the tab's page (another site's image
// never asks for a password in this site's tab). The others, and a tab in no
// window, are cancelled: the page gets the challenge's own answer.
//
// Open handlers are registered by protection space (browser context,
// challenger, realm): while one shows its prompt, the others of its space
// wait, and its answer (or cancel) answers them all.
//
// The handler is the load's login delegate: the load owns it, and its
// destruction drops the challenge (the prompt closes, continuations do
// nothing). Credentials are never logged. UI thread.
#ifndef REDOZE_BROWSER_LOGIN_LOGIN_HANDLER_H_
#define REDOZE_BROWSER_LOGIN_LOGIN_HANDLER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/login_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "net/http/http_auth.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

class LoginHandler : public content::LoginDelegate, public content::WebContentsObserver {
 public:
  // The login prompt shown for a handler; destroying it closes it.
  class Prompt {
   public:
    virtual ~Prompt() = default;
  };
  // Shows the prompt for `handler` over its tab's window; none when the tab
  // is in no window. The browser windows install it.
  using PromptFactory = std::unique_ptr<Prompt> (*)(LoginHandler* handler);
  static void SetPromptFactory(PromptFactory factory);

  // The embedder's step: true when it took the challenge and will answer
  // through `continuation` (a continuation run after the handler is gone
  // does nothing).
  using EmbedderStep = base::OnceCallback<bool(content::LoginAuthRequiredCallback continuation)>;

  LoginHandler(const net::AuthChallengeInfo& auth_info, content::WebContents* web_contents,
               const GURL& request_url, bool is_request_for_primary_main_frame,
               bool first_auth_attempt, content::LoginAuthRequiredCallback callback);
  LoginHandler(const LoginHandler&) = delete;
  LoginHandler& operator=(const LoginHandler&) = delete;
  ~LoginHandler() override;

  // Runs the steps; never answers before it returns.
  void Start(EmbedderStep embedder_step);

  // Answers this challenge (and those waiting on its protection space).
  void SetAuth(const std::u16string& username, const std::u16string& password);
  void CancelAuth();

  base::WeakPtr<LoginHandler> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // A one-shot answer for this handler, held weakly.
  content::LoginAuthRequiredCallback MakeContinuation();

  const net::AuthChallengeInfo& auth_info() const { return auth_info_; }
  const GURL& request_url() const { return request_url_; }
  bool first_auth_attempt() const { return first_auth_attempt_; }
  bool answered() const { return !callback_; }
  Prompt* prompt() const { return prompt_.get(); }
  // Whether this challenge may ask the user at all.
  bool MayPrompt() const;

  // The handler showing a prompt over `web_contents`, if any (tests, and
  // the window that draws it).
  static LoginHandler* FindPromptingHandlerForTab(content::WebContents* web_contents);

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 private:
  void Answer(const std::optional<net::AuthCredentials>& credentials);
  void ShowPromptOrWait();
  void PassPromptOn();
  // The open handlers of this one's protection space that wait for it.
  void AnswerWaiting(const std::optional<net::AuthCredentials>& credentials);
  bool SameSpace(const LoginHandler& other) const;

  const net::AuthChallengeInfo auth_info_;
  const GURL request_url_;
  const bool is_request_for_primary_main_frame_;
  const bool first_auth_attempt_;
  content::BrowserContext* const browser_context_;
  content::LoginAuthRequiredCallback callback_;
  std::unique_ptr<Prompt> prompt_;
  // Set once the steps have passed it on to the prompt.
  bool wants_prompt_ = false;
  base::WeakPtrFactory<LoginHandler> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_LOGIN_LOGIN_HANDLER_H_

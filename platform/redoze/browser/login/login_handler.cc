/*
 * Carries one authentication challenge from Start to a single answer. The embedder may take it;
 * otherwise a posted ShowPromptOrWait cancels it, leaves it waiting behind a prompt of the same
 * protection space, or shows a prompt. SetAuth and CancelAuth answer the waiting handlers first
 * and this one last. The handlers find each other through a process-wide list of raw pointers,
 * which the constructor and destructor maintain, and a handler counts as answered once its
 * callback has been moved out.
 */
#include "redoze/browser/login/login_handler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace {

LoginHandler::PromptFactory g_prompt_factory = nullptr;

std::vector<LoginHandler*>& OpenHandlers() {
  static std::vector<LoginHandler*> handlers;
  return handlers;
}

}  // namespace

// static
void LoginHandler::SetPromptFactory(PromptFactory factory) {
  g_prompt_factory = factory;
}

LoginHandler::LoginHandler(const net::AuthChallengeInfo& auth_info,
                           content::WebContents* web_contents, const GURL& request_url,
                           bool is_request_for_primary_main_frame, bool first_auth_attempt,
                           content::LoginAuthRequiredCallback callback)
    : content::WebContentsObserver(web_contents),
      auth_info_(auth_info),
      request_url_(request_url),
      is_request_for_primary_main_frame_(is_request_for_primary_main_frame),
      first_auth_attempt_(first_auth_attempt),
      browser_context_(web_contents ? web_contents->GetBrowserContext() : nullptr),
      callback_(std::move(callback)) {
  OpenHandlers().push_back(this);
}

LoginHandler::~LoginHandler() {
  // Leaves the list first, so a prompt being closed cannot find a half-destroyed handler there.
  std::erase(OpenHandlers(), this);
  // The prompt closing now must not answer through this handler.
  weak_factory_.InvalidateWeakPtrs();
  const bool was_prompting = prompt_ != nullptr;
  prompt_.reset();
  if (was_prompting) {
    PassPromptOn();
  }
}

void LoginHandler::PassPromptOn() {
  // Dropped while asking: the next one of the space asks instead.
  for (LoginHandler* other : OpenHandlers()) {
    // With A prompting and B and C waiting in one space, dropping A posts a task for B only; C
    // keeps waiting and gets B's answer. The weak pointer covers B going away before the task
    // runs.
    if (other != this && SameSpace(*other) && other->wants_prompt_ && !other->answered()) {
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE,
          base::BindOnce(&LoginHandler::ShowPromptOrWait, other->weak_factory_.GetWeakPtr()));
      return;
    }
  }
}

void LoginHandler::Start(EmbedderStep embedder_step) {
  // 1. The embedder's step.
  if (embedder_step && std::move(embedder_step).Run(MakeContinuation())) {
    return;
  }
  // 2. No extension interface here listens for challenges, so none takes
  // it. 3. The prompt, in a task of its own.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&LoginHandler::ShowPromptOrWait, weak_factory_.GetWeakPtr()));
}

bool LoginHandler::MayPrompt() const {
  content::WebContents* tab = web_contents();
  if (!tab) {
    return false;
  }
  // Proxy challenges may ask even for a sub-resource, since the challenger is then the proxy and
  // not the site that served the resource.
  if (is_request_for_primary_main_frame_ || auth_info_.is_proxy) {
    return true;
  }
  content::RenderFrameHost* main_frame = tab->GetPrimaryMainFrame();
  return main_frame && main_frame->GetLastCommittedOrigin().IsSameOriginWith(auth_info_.challenger);
}

void LoginHandler::ShowPromptOrWait() {
  // The task may run late or more than once: by then the handler can be answered, or already
  // prompting.
  if (answered() || prompt_) {
    return;
  }
  if (!MayPrompt()) {
    Answer(std::nullopt);
    return;
  }
  // Set before looking for another prompt, because AnswerWaiting and PassPromptOn pick out waiting
  // handlers by this flag.
  wants_prompt_ = true;
  for (LoginHandler* other : OpenHandlers()) {
    if (other != this && SameSpace(*other) && other->prompt_) {
      return;  // Its answer is ours.
    }
  }
  prompt_ = g_prompt_factory ? g_prompt_factory(this) : nullptr;
  if (!prompt_) {
    Answer(std::nullopt);
  }
}

void LoginHandler::SetAuth(const std::u16string& username, const std::u16string& password) {
  if (answered()) {
    return;
  }
  const net::AuthCredentials credentials(base::UTF16ToUTF8(username),
                                         base::UTF16ToUTF8(password));
  // Running another handler's callback may destroy this one, hence the weak check. This handler
  // goes last because AnswerWaiting still needs its members for SameSpace, and its own callback
  // may also destroy it.
  auto weak = weak_factory_.GetWeakPtr();
  AnswerWaiting(credentials);
  if (weak) {
    Answer(credentials);
  }
}

void LoginHandler::CancelAuth() {
  if (answered()) {
    return;
  }
  auto weak = weak_factory_.GetWeakPtr();
  AnswerWaiting(std::nullopt);
  if (weak) {
    Answer(std::nullopt);
  }
}

content::LoginAuthRequiredCallback LoginHandler::MakeContinuation() {
  return base::BindOnce(
      [](base::WeakPtr<LoginHandler> handler,
         const std::optional<net::AuthCredentials>& credentials) {
        if (handler) {
          handler->Answer(credentials);
        }
      },
      weak_factory_.GetWeakPtr());
}

// static
LoginHandler* LoginHandler::FindPromptingHandlerForTab(content::WebContents* web_contents) {
  for (LoginHandler* handler : OpenHandlers()) {
    if (handler->prompt_ && handler->web_contents() == web_contents) {
      return handler;
    }
  }
  return nullptr;
}

void LoginHandler::WebContentsDestroyed() {
  Observe(nullptr);
  const bool was_prompting = prompt_ != nullptr;
  Answer(std::nullopt);
  if (was_prompting) {
    PassPromptOn();
  }
}

void LoginHandler::Answer(const std::optional<net::AuthCredentials>& credentials) {
  if (!callback_) {
    return;
  }
  // Moving the callback out makes answered() true before the prompt closes, so a prompt that
  // cancels while closing is ignored.
  content::LoginAuthRequiredCallback callback = std::move(callback_);
  wants_prompt_ = false;
  // The prompt goes first: the answer may start the page's next load.
  std::unique_ptr<Prompt> prompt = std::move(prompt_);
  prompt.reset();
  std::move(callback).Run(credentials);
}

void LoginHandler::AnswerWaiting(const std::optional<net::AuthCredentials>& credentials) {
  // Pointers are collected before any answer is given: an answer can destroy handlers, which would
  // alter the list during iteration.
  std::vector<base::WeakPtr<LoginHandler>> waiting;
  for (LoginHandler* other : OpenHandlers()) {
    if (other != this && SameSpace(*other) && other->wants_prompt_ && !other->prompt_ &&
        !other->answered()) {
      waiting.push_back(other->weak_factory_.GetWeakPtr());
    }
  }
  for (const base::WeakPtr<LoginHandler>& other : waiting) {
    if (other) {
      other->Answer(credentials);
    }
  }
}

bool LoginHandler::SameSpace(const LoginHandler& other) const {
  return browser_context_ == other.browser_context_ &&
         auth_info_.is_proxy == other.auth_info_.is_proxy &&
         auth_info_.challenger.IsSameOriginWith(other.auth_info_.challenger) &&
         auth_info_.realm == other.auth_info_.realm;
}

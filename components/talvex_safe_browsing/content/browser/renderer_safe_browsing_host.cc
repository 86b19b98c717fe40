/*
 * Answers a renderer's requests to check its loads. A bound host takes each request, lets
 * policy-skipped URLs through at once and otherwise builds a checker, whose verdict travels back
 * through SendAnswer, directly or over a notifier pipe when the check is slow. The checker then
 * serves the load's redirects on its own pipe, apart from the host. Hosts and checkers are
 * recorded in two lists without locks, so the code that touches them must stay on the
 * safe-browsing thread. Shutdown empties both lists.
 */
#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_host.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "base/functional/bind.h"
#include "base/task/single_thread_task_runner.h"
#include "base/memory/weak_ptr.h"
#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_binder.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_url_checker_impl.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace talvex_safe_browsing {
namespace {

// Every live host, on the safe-browsing thread.
std::set<RendererSafeBrowsingHost*>& LiveHosts() {
  // Allocated once and never freed, so no destructor runs at process exit while a host might still
  // want to erase itself from the set.
  static auto* hosts = new std::set<RendererSafeBrowsingHost*>();
  return *hosts;
}

// The checkers of loads in flight, on the safe-browsing thread: each goes
// when its load's pipe closes, or at shutdown.
std::vector<mojo::SelfOwnedReceiverRef<mojom::SafeBrowsingUrlChecker>>& LiveCheckers() {
  static auto* checkers =
      new std::vector<mojo::SelfOwnedReceiverRef<mojom::SafeBrowsingUrlChecker>>();
  return *checkers;
}

// Owns one answer the renderer waits for. Dropped unanswered (its checker
// went first), it lets the load go on: a renderer is never left hanging,
// and the browser's own throttles have already checked what it loads.
class CheckResultReply {
 public:
  using Reply =
      base::OnceCallback<void(mojo::PendingReceiver<mojom::UrlCheckNotifier>, bool, bool)>;
  explicit CheckResultReply(Reply reply) : reply_(std::move(reply)) {}
  CheckResultReply(const CheckResultReply&) = delete;
  CheckResultReply& operator=(const CheckResultReply&) = delete;
  ~CheckResultReply() {
    // Run leaves the callback null, so an answer already given is not sent twice. Mojo also
    // expects a reply callback to be run before it is destroyed while its pipe is open.
    if (reply_) {
      std::move(reply_).Run({}, /*proceed=*/true, /*showed_interstitial=*/false);
    }
  }

  // May be called once at most, since it consumes the callback.
  void Run(mojo::PendingReceiver<mojom::UrlCheckNotifier> notifier, bool proceed,
           bool showed_interstitial) {
    std::move(reply_).Run(std::move(notifier), proceed, showed_interstitial);
  }

 private:
  Reply reply_;
};

// Passes the checker's in-process answer on. A slow check answers now with
// a notifier pipe and later, over it, with the verdict.
void SendAnswer(std::unique_ptr<CheckResultReply> reply,
                SafeBrowsingUrlCheckerImpl::InProcessSlowNotice* slow_notice_slot, bool proceed,
                bool showed_interstitial, PerformedCheck /*performed_check*/,
                bool /*allowlist_consulted*/) {
  // A null slot means the verdict is final. A non-null slot means the check goes on, and the
  // checker will later run whatever callback is put there.
  if (!slow_notice_slot) {
    reply->Run({}, proceed, showed_interstitial);
    return;
  }
  mojo::Remote<mojom::UrlCheckNotifier> notifier;
  mojo::PendingReceiver<mojom::UrlCheckNotifier> notifier_receiver =
      notifier.BindNewPipeAndPassReceiver();
  *slow_notice_slot = base::BindOnce(
      [](mojo::Remote<mojom::UrlCheckNotifier> notifier, bool proceed, bool showed_interstitial,
         PerformedCheck, bool) { notifier->OnCompleteCheck(proceed, showed_interstitial); },
      std::move(notifier));
  // The two false values are not a verdict: the valid notifier pipe tells the renderer to wait. If
  // the later verdict is proceed, the renderer first gets (pipe, false, false) and then
  // OnCompleteCheck(true, ...). The remote lives inside the slot's callback, so dropping that
  // callback unrun closes the pipe.
  reply->Run(std::move(notifier_receiver), false, false);
}

// The checker of one renderer load, serving its redirects over the pipe
// the renderer holds; goes when the renderer closes it.
class MojoUrlChecker : public mojom::SafeBrowsingUrlChecker {
 public:
  explicit MojoUrlChecker(std::unique_ptr<SafeBrowsingUrlCheckerImpl> checker)
      : checker_(std::move(checker)) {}
  MojoUrlChecker(const MojoUrlChecker&) = delete;
  MojoUrlChecker& operator=(const MojoUrlChecker&) = delete;
  ~MojoUrlChecker() override = default;

  // mojom::SafeBrowsingUrlChecker:
  void CheckUrl(const GURL& url, const std::string& method, CheckUrlCallback callback) override {
    // The reply is owned by the callback given to the checker, so destroying that callback unrun
    // still answers the renderer through ~CheckResultReply.
    checker_->CheckUrl(
        url, method,
        base::BindOnce(&SendAnswer, std::make_unique<CheckResultReply>(std::move(callback))));
  }

 private:
  std::unique_ptr<SafeBrowsingUrlCheckerImpl> checker_;
};

// The tab of the frame a renderer named, on the UI thread; null without a
// token or once the frame is gone.
content::WebContents* TabOfRendererFrame(int render_process_id,
                                         std::optional<base::UnguessableToken> frame_token) {
  if (!frame_token) {
    return nullptr;
  }
  // The token is looked up within the given process, so it cannot name a frame of another
  // renderer.
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromFrameToken(render_process_id, *frame_token);
  return frame ? frame->GetWebContents() : nullptr;
}

}  // namespace

void BindRendererSafeBrowsingHost(int render_process_id,
                                  base::OnceCallback<scoped_refptr<UrlCheckerDelegate>()> getter,
                                  mojo::ScopedMessagePipeHandle pipe) {
  // Callers match the interface by this constant without seeing the generated code, so a renamed
  // interface must fail to compile here instead of failing to bind at run time.
  static_assert(std::string_view(kSafeBrowsingInterfaceName) == mojom::SafeBrowsing::Name_);
  // The raw pipe carries no type: the caller must have matched the interface name before handing
  // it over.
  RendererSafeBrowsingHost::BindForRenderer(render_process_id, std::move(getter),
                                            mojo::PendingReceiver<mojom::SafeBrowsing>(std::move(pipe)));
}

void CloseRendererSafeBrowsingHostsForShutdown() {
  RendererSafeBrowsingHost::CloseAllForShutdown();
}

int LiveRendererSafeBrowsingHostCountForTesting() {
  return RendererSafeBrowsingHost::LiveCountForTesting();
}

// static
void RendererSafeBrowsingHost::BindForRenderer(
    int render_process_id, DelegateGetter delegate_getter,
    mojo::PendingReceiver<mojom::SafeBrowsing> receiver) {
  // A null getter and a getter that returns null end the same way: no host is made.
  scoped_refptr<UrlCheckerDelegate> delegate =
      delegate_getter ? std::move(delegate_getter).Run() : nullptr;
  if (!delegate) {
    return;
  }
  // Owned by its connections (OnConnectionClosed).
  auto* host = new RendererSafeBrowsingHost(std::move(delegate), render_process_id);
  host->Clone(std::move(receiver));
  // Clone ignores an invalid receiver. The host would then have no connection whose closing could
  // delete it, so it is deleted here.
  if (host->receivers_.empty()) {
    delete host;
  }
}

RendererSafeBrowsingHost::RendererSafeBrowsingHost(scoped_refptr<UrlCheckerDelegate> delegate,
                                                   int render_process_id)
    : delegate_(std::move(delegate)),
      render_process_id_(render_process_id),
      ui_task_runner_(content::GetUIThreadTaskRunner()) {
  LiveHosts().insert(this);
  // Unretained holds because the set is a member: once the host is destroyed, its handler can no
  // longer run.
  receivers_.set_disconnect_handler(base::BindRepeating(
      &RendererSafeBrowsingHost::OnConnectionClosed, base::Unretained(this)));
}

RendererSafeBrowsingHost::~RendererSafeBrowsingHost() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LiveHosts().erase(this);
}

// static
void RendererSafeBrowsingHost::CloseAllForShutdown() {
  std::set<RendererSafeBrowsingHost*> hosts;
  // Each host's destructor erases it from LiveHosts(), which would invalidate the iterator of a
  // loop over that same set. After the swap, the erase finds nothing and the loop walks a private
  // copy.
  hosts.swap(LiveHosts());
  for (RendererSafeBrowsingHost* host : hosts) {
    delete host;
  }
  std::vector<mojo::SelfOwnedReceiverRef<mojom::SafeBrowsingUrlChecker>> checkers;
  // Checkers are closed after the hosts, so a reply that a dying checker still sends finds the
  // host's pipe already closed.
  checkers.swap(LiveCheckers());
  for (auto& checker : checkers) {
    // A reference tests false once its pipe has closed and its checker is gone.
    if (checker) {
      checker->Close();
    }
  }
}

// static
int RendererSafeBrowsingHost::LiveCountForTesting() {
  return static_cast<int>(LiveHosts().size());
}

void RendererSafeBrowsingHost::OnConnectionClosed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The set has already removed the closed receiver when this runs. With two connections, the
  // first closing leaves one and the host stays; the second leaves none and the host deletes
  // itself, so no member may be touched afterwards.
  if (receivers_.empty()) {
    delete this;
  }
}

void RendererSafeBrowsingHost::Clone(mojo::PendingReceiver<mojom::SafeBrowsing> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (receiver.is_valid()) {
    // Clones share this one host, its delegate and its process id; each adds a connection that
    // keeps it alive.
    receivers_.Add(this, std::move(receiver));
  }
}

void RendererSafeBrowsingHost::CreateCheckerAndCheck(
    tarnel::mojom::LocalFrameTokenPtr frame_token,
    mojo::PendingReceiver<mojom::SafeBrowsingUrlChecker> receiver, const GURL& url,
    const std::string& method, const net::HttpRequestHeaders& headers, int32_t load_flags,
    network::mojom::RequestDestination request_destination, bool has_user_gesture,
    bool /*originated_from_service_worker*/, CreateCheckerAndCheckCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<base::UnguessableToken> token;
  if (frame_token) {
    token = frame_token->value;
  }
  // On a skip, `receiver` is dropped on return, which closes the checker pipe, so the load has no
  // checker for its redirects.
  if (delegate_->SkipsRequestByPolicy(url, -1, render_process_id_, token, false)) {
    // Allowlisted: this load and its redirects go unchecked.
    std::move(callback).Run({}, /*proceed=*/true, /*showed_interstitial=*/false);
    return;
  }
  SafeBrowsingUrlCheckerImpl::Options options;
  options.headers = headers;
  options.load_flags = load_flags;
  options.request_destination = static_cast<int32_t>(request_destination);
  options.has_user_gesture = has_user_gesture;
  // Process id and token are bound by value because the getter outlives this call. The frame is
  // looked up each time it runs, so a frame that has gone by then gives null.
  options.web_contents_getter = base::BindRepeating(&TabOfRendererFrame, render_process_id_, token);
  options.render_process_id = render_process_id_;
  options.render_frame_token = token;
  options.frame_tree_node_id = -1;
  options.full_url_lookups = false;
  options.full_url_lookups_for_frames = false;
  options.local_lists_allowed = true;
  options.allowlist_allowed = true;
  options.ui_task_runner = ui_task_runner_;
  auto checker = std::make_unique<MojoUrlChecker>(
      std::make_unique<SafeBrowsingUrlCheckerImpl>(std::move(options), delegate_));
  // The first URL is checked directly, before the checker is bound to its pipe, so redirects can
  // arrive only after this check has begun.
  checker->CheckUrl(url, method, std::move(callback));
  // Without a valid receiver, nothing takes over the checker and it is destroyed when this method
  // returns.
  if (receiver.is_valid()) {
    std::vector<mojo::SelfOwnedReceiverRef<mojom::SafeBrowsingUrlChecker>>& checkers =
        LiveCheckers();
    // Closed entries are removed only when a new checker is added, so the list can hold dead
    // references in between. With three entries of which two have closed, one remains and the new
    // one makes two.
    std::erase_if(checkers, [](const auto& checker) { return !checker; });
    // The pipe owns the checker from here on; the list holds just a reference, used to close it at
    // shutdown.
    checkers.push_back(mojo::MakeSelfOwnedReceiver<mojom::SafeBrowsingUrlChecker>(
        std::move(checker), std::move(receiver)));
  }
}

}  // namespace talvex_safe_browsing

/*
 * Loads one page in a tab of its own, prints its markup if asked, and reports one exit code. Start
 * leads either to a posted OnAboutBlank or to a load that reaches OnPageReady through
 * DidStopLoading or the timeout, whichever comes first. DidFinishNavigation records the main
 * frame's outcome in load_error_, which OnPageReady reads to choose between failing, finishing and
 * asking the renderer for the markup. Runs end in Finish, which uses up done_.
 */
#include "headless/lib/browser/headless_shell.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/result_codes.h"
#include "net/base/net_errors.h"

namespace headless {
namespace {

// The markup of about:blank's document.
constexpr char kEmptyDocumentMarkup[] = "<html><head></head><body></body></html>";

}  // namespace

HeadlessShell::HeadlessShell(content::BrowserContext* context, HeadlessShellOptions options,
                             FILE* out, DoneCallback done)
    : options_(std::move(options)),
      out_(out),
      done_(std::move(done)),
      web_contents_(content::WebContents::Create(content::WebContents::CreateParams(context))) {
  Observe(web_contents_.get());
}

HeadlessShell::~HeadlessShell() {
  // Runs before the members are destroyed, so the tab's own teardown does not call back into a
  // half-destroyed observer.
  Observe(nullptr);
}

void HeadlessShell::Start() {
  // The blank page is answered from a posted task, so done does not run inside Start, and no
  // timeout is armed for it.
  if (options_.url.IsAboutBlank()) {
    // The empty document, which no loader serves: nothing to wait for.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&HeadlessShell::OnAboutBlank, weak_factory_.GetWeakPtr()));
    return;
  }
  if (options_.timeout) {
    timeout_.Start(FROM_HERE, *options_.timeout,
                   base::BindOnce(&HeadlessShell::OnTimeout, weak_factory_.GetWeakPtr()));
  }
  web_contents_->GetController().LoadURL(options_.url);
}

void HeadlessShell::DidFinishNavigation(content::NavigationHandle* handle) {
  // A subframe that fails does not fail the run.
  if (!handle->IsInMainFrame()) {
    return;
  }
  if (handle->IsErrorPage() || !handle->HasCommitted()) {
    // A navigation can end without a commit and still carry net::OK; it is recorded as ERR_ABORTED
    // so that the log names an error.
    const int error = handle->GetNetErrorCode();
    load_error_ = net::ErrorToString(error == net::OK ? net::ERR_ABORTED : error);
  } else {
    // The latest main frame navigation decides: a commit wipes an earlier failure.
    load_error_.clear();
  }
}

void HeadlessShell::DidStopLoading() {
  OnPageReady();
}

void HeadlessShell::OnTimeout() {
  LOG(WARNING) << "Headless shell: " << options_.url.spec() << " had not loaded after "
               << options_.timeout->InMilliseconds() << " ms; stopping it";
  // What the page still loads ends as aborted; the page as it is counts.
  web_contents_->Stop();
  OnPageReady();
}

void HeadlessShell::OnPageReady() {
  // Stopping the tab in OnTimeout can itself raise DidStopLoading, and a page may load again
  // later; only the first arrival goes on.
  if (page_ready_ || !done_) {
    return;
  }
  page_ready_ = true;
  // The timeout covers loading only, not the wait for the renderer's answer below.
  timeout_.Stop();
  if (!load_error_.empty()) {
    LOG(ERROR) << "Failed to load " << options_.url.spec() << ": " << load_error_;
    Finish(content::RESULT_CODE_KILLED);
    return;
  }
  if (!options_.dump_dom) {
    Finish(content::RESULT_CODE_NORMAL_EXIT);
    return;
  }
  content::RenderFrameHost* frame = web_contents_->GetPrimaryMainFrame();
  if (!frame || !frame->HasRenderer()) {
    LOG(ERROR) << "Headless shell: the page has no renderer to read it from";
    Finish(content::RESULT_CODE_KILLED);
    return;
  }
  frame->GetRemoteAssociatedInterface(frame_control_.BindNewPipeAndPassReceiver());
  // A renderer that goes away before it answers ends the run as failed.
  frame_control_.set_disconnect_handler(base::BindOnce(
      [](base::WeakPtr<HeadlessShell> shell) {
        if (shell) {
          LOG(ERROR) << "Headless shell: the page's renderer went away";
          shell->Finish(content::RESULT_CODE_KILLED);
        }
      },
      weak_factory_.GetWeakPtr()));
  // Either this reply or the disconnect handler ends the run.
  frame_control_->SerializeDocument(
      kMaxDumpBytes, base::BindOnce(&HeadlessShell::OnSerialized, weak_factory_.GetWeakPtr()));
}

void HeadlessShell::OnAboutBlank() {
  page_ready_ = true;
  if (options_.dump_dom) {
    OnSerialized(kEmptyDocumentMarkup, /*truncated=*/false);
    return;
  }
  Finish(content::RESULT_CODE_NORMAL_EXIT);
}

// Empty markup, the renderer's answer for a frame without a root element, still prints the newline
// and ends as a normal exit.
void HeadlessShell::OnSerialized(const std::string& html, bool truncated) {
  if (truncated) {
    LOG(WARNING) << "Headless shell: the page's markup was cut at " << kMaxDumpBytes << " bytes";
  }
  std::fwrite(html.data(), 1, html.size(), out_);
  std::fputc('\n', out_);
  // Flushed before Finish, since the callback may lead to the process's exit.
  std::fflush(out_);
  Finish(content::RESULT_CODE_NORMAL_EXIT);
}

void HeadlessShell::Finish(int exit_code) {
  // The frame's remote stays: this may run inside one of its callbacks.
  if (done_) {
    // Moving empties done_ before the callback runs, so a disconnect after the reply finds nothing
    // left to report.
    std::move(done_).Run(exit_code);
  }
}

}  // namespace headless

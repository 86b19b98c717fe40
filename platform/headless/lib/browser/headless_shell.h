// One run of the headless shell: loads the page of its options in a new
// tab of `context` (about:blank is the empty document, loaded from nowhere), waits until the tab has stopped loading (or the
// timeout), does what the options ask with the page and reports the run's
// exit code once.
//
// UI thread.
#ifndef HEADLESS_LIB_BROWSER_HEADLESS_SHELL_H_
#define HEADLESS_LIB_BROWSER_HEADLESS_SHELL_H_

#include <cstdio>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "content/public/browser/web_contents_observer.h"
#include "headless/lib/browser/headless_shell_options.h"
#include "headless/lib/common/headless_render_frame_control.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

namespace headless {

class HeadlessShell : public content::WebContentsObserver {
 public:
  // The most markup --dump-dom writes; a page with more is cut there (and
  // the cut said on standard error).
  static constexpr uint32_t kMaxDumpBytes = 64u << 20;

  using DoneCallback = base::OnceCallback<void(int exit_code)>;
  // `out` receives what the options ask to print (standard output in the
  // shell).
  HeadlessShell(content::BrowserContext* context, HeadlessShellOptions options, FILE* out,
                DoneCallback done);
  HeadlessShell(const HeadlessShell&) = delete;
  HeadlessShell& operator=(const HeadlessShell&) = delete;
  ~HeadlessShell() override;

  void Start();

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void DidStopLoading() override;

 private:
  void OnAboutBlank();
  void OnTimeout();
  void OnPageReady();
  void OnSerialized(const std::string& html, bool truncated);
  void Finish(int exit_code);

  const HeadlessShellOptions options_;
  FILE* const out_;
  DoneCallback done_;
  std::unique_ptr<content::WebContents> web_contents_;
  // The main frame's failure, once its navigation ended in one.
  std::string load_error_;
  bool page_ready_ = false;
  base::OneShotTimer timeout_;
  mojo::Remote<mojom::HeadlessRenderFrameControl> frame_control_;
  base::WeakPtrFactory<HeadlessShell> weak_factory_{this};
};

}  // namespace headless

#endif  // HEADLESS_LIB_BROWSER_HEADLESS_SHELL_H_

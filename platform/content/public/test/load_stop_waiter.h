// Waits, in a test, until a tab has stopped loading: every load its last
// navigation started has ended.
//
//   LoadStopWaiter waiter(tab);
//   tab->GetController().LoadURL(url);
//   waiter.Wait();  // May be called again for the next load.
#ifndef CONTENT_PUBLIC_TEST_LOAD_STOP_WAITER_H_
#define CONTENT_PUBLIC_TEST_LOAD_STOP_WAITER_H_

#include <memory>

#include "base/run_loop.h"
#include "content/public/browser/web_contents_observer.h"

namespace content {

class LoadStopWaiter : public WebContentsObserver {
 public:
  explicit LoadStopWaiter(WebContents* web_contents) : WebContentsObserver(web_contents) {}

  void DidStopLoading() override { run_loop_->Quit(); }

  // Returns when the tab stops loading next (at once when it already did
  // since the last Wait()).
  void Wait() {
    run_loop_->Run();
    run_loop_ = std::make_unique<base::RunLoop>();
  }

 private:
  std::unique_ptr<base::RunLoop> run_loop_ = std::make_unique<base::RunLoop>();
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_LOAD_STOP_WAITER_H_

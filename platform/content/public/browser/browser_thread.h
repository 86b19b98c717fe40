// The browser's named threads. In this single-process build the UI thread is
// the browser main thread; every browser-side object that says it lives on
// the UI thread checks against it.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_THREAD_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_THREAD_H_

#include "base/memory/scoped_refptr.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace content {

class BrowserThread {
 public:
  enum ID { UI, IO, ID_COUNT };

  BrowserThread() = delete;

  // True when called on `identifier`'s thread. Outside a running browser
  // (unit tests) the thread that made the current UI runner counts as UI.
  static bool CurrentlyOn(ID identifier);

  // Binds `identifier` to the calling thread's default task runner (the
  // browser main loop does this; null unbinds).
  static void SetTaskRunner(ID identifier,
                            scoped_refptr<base::SingleThreadTaskRunner> runner);
};

// The UI thread's runner: the bound one, else the calling thread's default.
scoped_refptr<base::SingleThreadTaskRunner> GetUIThreadTaskRunner();
// The IO thread's runner; the UI thread's while no IO thread is bound.
scoped_refptr<base::SingleThreadTaskRunner> GetIOThreadTaskRunner();

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_THREAD_H_

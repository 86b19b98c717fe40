// The browser's URL rewrites: pairs of handlers that turn the URL a user or
// page asks for into the URL that is loaded (and, in reverse, the loaded URL
// back into the one shown). The content layer makes one when the browser
// starts and asks the content browser client to add the embedder's pairs;
// every main-frame navigation that a user or the browser starts (not one a
// page starts) passes through it.
//
// Lives on the UI thread for the whole browser run.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_

#include <utility>
#include <vector>

#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace content {

class BrowserContext;

class BrowserURLHandler {
 public:
  // May change `url`; true means no later handler may look at it.
  using URLHandler = bool (*)(GURL* url, BrowserContext* browser_context);

  BrowserURLHandler();
  BrowserURLHandler(const BrowserURLHandler&) = delete;
  BrowserURLHandler& operator=(const BrowserURLHandler&) = delete;
  ~BrowserURLHandler();

  // The browser's one handler, made (and given to the content browser
  // client) on the first call.
  static BrowserURLHandler* GetInstance();
  // Drops the instance, so that the next call makes a new one with the
  // client in place then (tests).
  static void ResetForTesting();

  // Handlers run in the order they are added; `reverse` may be null.
  void AddHandlerPair(URLHandler handler, URLHandler reverse);

  // Runs the handlers over `url` until one says stop.
  void RewriteURLIfNecessary(GURL* url, BrowserContext* browser_context);
  // The reverse handlers over `url`, in the same order; true when one
  // changed it.
  bool ReverseURLRewrite(GURL* url, BrowserContext* browser_context);

 private:
  std::vector<std::pair<URLHandler, URLHandler>> handlers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_

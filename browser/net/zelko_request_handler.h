// Keeps the three ordered hook chains of one browser context and runs them
// for its request proxies: before the URL request starts, before the request
// headers are sent, and when the response headers arrive. A hook may pause
// the chain (net::ERR_IO_PENDING) and resume it later through its
// continuation; the chain's folded result is always delivered by a task
// posted to the UI thread, never from inside the entry point.
//
// Lives on the UI thread.
#ifndef BROWSER_NET_ZELKO_REQUEST_HANDLER_H_
#define BROWSER_NET_ZELKO_REQUEST_HANDLER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "browser/net/zelko_request_info.h"
#include "net/base/completion_once_callback.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace zelko {

class ZelkoRequestHandler {
 public:
  ZelkoRequestHandler();
  ZelkoRequestHandler(const ZelkoRequestHandler&) = delete;
  ZelkoRequestHandler& operator=(const ZelkoRequestHandler&) = delete;
  ~ZelkoRequestHandler();

  // Fills the chains with the product's hooks, in their running order; hooks
  // behind a feature are added only when it is on now. Called once, right
  // after construction.
  void BuildHookChains();

  // Appends one hook to a chain (BuildHookChains and tests); `name` only
  // tells the chains apart in tests.
  void AppendBeforeURLRequestHook(OnBeforeURLRequestHook hook, std::string name = {});
  void AppendBeforeStartTransactionHook(OnBeforeStartTransactionHook hook,
                                        std::string name = {});
  void AppendHeadersReceivedHook(OnHeadersReceivedHook hook, std::string name = {});

  // The names of a chain's hooks, in running order.
  const std::vector<std::string>& HookNamesForTesting(RequestStage stage) const;

  // Each entry point returns net::OK when the chain is skipped (`callback`
  // is dropped unrun) or net::ERR_IO_PENDING when it runs (`callback` is
  // posted later with the chain's result). The pointers are the caller's and
  // must stay valid until `callback` runs or the request is destroyed.
  int OnBeforeURLRequest(std::shared_ptr<ZelkoRequestInfo> ctx,
                         net::CompletionOnceCallback callback, GURL* new_url);
  int OnBeforeStartTransaction(std::shared_ptr<ZelkoRequestInfo> ctx,
                               net::CompletionOnceCallback callback,
                               net::HttpRequestHeaders* headers);
  int OnHeadersReceived(
      std::shared_ptr<ZelkoRequestInfo> ctx,
      net::CompletionOnceCallback callback,
      const net::HttpResponseHeaders* original_response_headers,
      scoped_refptr<net::HttpResponseHeaders>* override_response_headers,
      GURL* allowed_unsafe_redirect_url);

  // Forgets the request: continuations that arrive later do nothing.
  void OnURLRequestDestroyed(std::shared_ptr<ZelkoRequestInfo> ctx);

  bool IsRequestPendingForTesting(uint64_t request_identifier) const;

 private:
  // Whether the request's chain still waits for its result.
  bool IsRequestPending(uint64_t request_identifier) const;
  void RunNextHook(std::shared_ptr<ZelkoRequestInfo> ctx);
  void RunCallbackForRequestIdentifier(uint64_t request_identifier, int result);
  // Runs the hook at `index` of the record's chain.
  int RunHook(size_t index, const HookContinuation& next,
              const std::shared_ptr<ZelkoRequestInfo>& ctx);
  size_t ChainLength(RequestStage stage) const;

  std::vector<OnBeforeURLRequestHook> before_url_request_hooks_;
  std::vector<OnBeforeStartTransactionHook> before_start_transaction_hooks_;
  std::vector<OnHeadersReceivedHook> headers_received_hooks_;
  // Indexed by RequestStage of the three chains.
  std::vector<std::string> hook_names_[3];
  // Completion of the chain each request is in; an entry stays (its callback
  // possibly taken) until the request is destroyed.
  std::map<uint64_t, net::CompletionOnceCallback> callbacks_;
  scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ZelkoRequestHandler> weak_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_REQUEST_HANDLER_H_

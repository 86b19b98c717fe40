// The request proxies of one browser context: the request handler they share
// (made on first use, with its chains built then), the numbering of their
// requests, and the WebSocket proxies, which it owns until they finish.
// Attached to its browser context as user data and destroyed with it; the
// URL loader factory proxies it serves must not outlive the context.
//
// Lives on the UI thread, as long as its browser context.
#ifndef BROWSER_NET_ZELKO_PROXY_REGISTRY_H_
#define BROWSER_NET_ZELKO_PROXY_REGISTRY_H_

#include <map>
#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/supports_user_data.h"

namespace content {
class BrowserContext;
}

namespace zelko {

class RequestNumberCounter;
class ZelkoRequestHandler;
class ZelkoProxyingWebSocket;

class ZelkoProxyRegistry : public base::SupportsUserData::Data {
 public:
  // The context's registry, made (and attached) on first use.
  static ZelkoProxyRegistry* GetOrCreate(content::BrowserContext* browser_context);
  // Null when the context has had no proxy yet.
  static ZelkoProxyRegistry* Get(content::BrowserContext* browser_context);

  ZelkoProxyRegistry();
  ZelkoProxyRegistry(const ZelkoProxyRegistry&) = delete;
  ZelkoProxyRegistry& operator=(const ZelkoProxyRegistry&) = delete;
  // Destroys the WebSocket proxies first, then the handler.
  ~ZelkoProxyRegistry() override;

  ZelkoRequestHandler* GetRequestHandler();
  const scoped_refptr<RequestNumberCounter>& request_id_generator() const {
    return request_id_generator_;
  }

  ZelkoProxyingWebSocket* AddWebSocketProxy(std::unique_ptr<ZelkoProxyingWebSocket> proxy);
  void RemoveWebSocketProxy(ZelkoProxyingWebSocket* proxy);
  size_t websocket_proxy_count() const { return websocket_proxies_.size(); }

  base::WeakPtr<ZelkoProxyRegistry> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  std::unique_ptr<ZelkoRequestHandler> request_handler_;
  scoped_refptr<RequestNumberCounter> request_id_generator_;
  std::map<ZelkoProxyingWebSocket*, std::unique_ptr<ZelkoProxyingWebSocket>> websocket_proxies_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ZelkoProxyRegistry> weak_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_PROXY_REGISTRY_H_

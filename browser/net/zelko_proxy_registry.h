// The request proxies of one browser context: the request handler they share
// (made on first use, with its chains built then), the numbering of their
// requests, and the WebSocket proxies, which it owns until they finish.
//
// Lives on the UI thread, as long as its browser context.
#ifndef BROWSER_NET_ZELKO_PROXY_REGISTRY_H_
#define BROWSER_NET_ZELKO_PROXY_REGISTRY_H_

#include <memory>
#include <map>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"

namespace zelko {

class RequestNumberCounter;
class ZelkoRequestHandler;
class ZelkoWebSocketProxy;

class ZelkoProxyRegistry {
 public:
  ZelkoProxyRegistry();
  ZelkoProxyRegistry(const ZelkoProxyRegistry&) = delete;
  ZelkoProxyRegistry& operator=(const ZelkoProxyRegistry&) = delete;
  // Destroys the WebSocket proxies first, then the handler.
  ~ZelkoProxyRegistry();

  ZelkoRequestHandler* GetRequestHandler();
  const scoped_refptr<RequestNumberCounter>& request_id_generator() const {
    return request_id_generator_;
  }

  ZelkoWebSocketProxy* AddWebSocketProxy(std::unique_ptr<ZelkoWebSocketProxy> proxy);
  void RemoveWebSocketProxy(ZelkoWebSocketProxy* proxy);
  size_t websocket_proxy_count() const { return websocket_proxies_.size(); }

  base::WeakPtr<ZelkoProxyRegistry> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  std::unique_ptr<ZelkoRequestHandler> request_handler_;
  scoped_refptr<RequestNumberCounter> request_id_generator_;
  std::map<ZelkoWebSocketProxy*, std::unique_ptr<ZelkoWebSocketProxy>> websocket_proxies_;
  base::WeakPtrFactory<ZelkoProxyRegistry> weak_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_PROXY_REGISTRY_H_

// The browser's own requests (the system network context's, the
// safe-browsing service's) pass one process-wide callback before they are
// sent: the embedder's rewriting of them. Empty until the embedder's
// browser-process object fills it at Init.
//
// Set and cleared on the UI thread, before and after the requests it sees.
#ifndef REDOZE_BROWSER_NET_EXTRA_REQUEST_CALLBACK_H_
#define REDOZE_BROWSER_NET_EXTRA_REQUEST_CALLBACK_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {
struct ResourceRequest;
}

namespace durezevi {

using ExtraRequestCallback = base::RepeatingCallback<network::ResourceRequest(
    const network::ResourceRequest& request)>;

// A null callback empties the slot.
void SetExtraRequestCallback(ExtraRequestCallback callback);
bool HasExtraRequestCallback();
// `request` as the callback returns it, or unchanged while the slot is empty.
network::ResourceRequest ApplyExtraRequestCallback(const network::ResourceRequest& request);

// A factory that passes every request through the slot, then to `inner`.
scoped_refptr<network::SharedURLLoaderFactory> WrapWithExtraRequestCallback(
    scoped_refptr<network::SharedURLLoaderFactory> inner);

}  // namespace durezevi

#endif  // REDOZE_BROWSER_NET_EXTRA_REQUEST_CALLBACK_H_

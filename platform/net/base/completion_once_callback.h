// The one-shot callback an asynchronous network operation completes with:
// it receives a net error code (net::OK on success).
#ifndef NET_BASE_COMPLETION_ONCE_CALLBACK_H_
#define NET_BASE_COMPLETION_ONCE_CALLBACK_H_

#include "base/functional/callback.h"

namespace net {

using CompletionOnceCallback = base::OnceCallback<void(int)>;

}  // namespace net

#endif  // NET_BASE_COMPLETION_ONCE_CALLBACK_H_

// How a frame's request for wallet accounts reaches the user: one status
// per account asked for, in order. The tab's wallet helper is the prompt
// by default; the permission layer or a test may stand in its place.
// UI thread.
#ifndef BROWSER_TALVEX_WALLET_WALLET_PERMISSION_PROMPT_H_
#define BROWSER_TALVEX_WALLET_WALLET_PERMISSION_PROMPT_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "content/public/browser/permission_controller.h"

namespace content {
class RenderFrameHost;
}

namespace zelko {

class WalletPermissionPrompt {
 public:
  // Empty when no prompt could be made (no frame, an opaque origin).
  using StatusesCallback =
      base::OnceCallback<void(const std::vector<content::PermissionStatus>& statuses)>;

  virtual ~WalletPermissionPrompt() = default;

  // Runs `callback` once, when the user answered or at once; never when
  // the tab goes first.
  virtual void RequestPermissions(zelko_wallet::mojom::CoinType coin,
                                  content::RenderFrameHost* frame,
                                  const std::vector<std::string>& accounts,
                                  StatusesCallback callback) = 0;
  // A prompt of `coin` already waits in the frame's tab.
  virtual bool HasRequestsInProgress(content::RenderFrameHost* frame,
                                     zelko_wallet::mojom::CoinType coin) = 0;
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_WALLET_PERMISSION_PROMPT_H_

// The wallet's site permissions, one decision per (site, account). A
// decision is stored for an account origin: the site's origin with the
// account inside its host (see components/permissions/permission_origins.h),
// in the content settings of the wallet's two permission types (Ethereum
// and Solana accounts); a block of the site itself blocks every account.
//
// A page's request for several accounts reaches this context once per
// account, all under one request identifier and with the group origin that
// lists the accounts. Each call becomes one request for one account origin,
// and the tab's prompt queue shows the requests of one site together; the
// prompt's answers come back in the order the requests were made, one per
// account.
//
// The static operations are the wallet's door: the page providers request
// and read accounts, the wallet's panel answers the open prompt, the hub
// checks and resets. Lives on the UI thread; owned by the profile's
// permission manager.
#ifndef BROWSER_TALVEX_WALLET_ZELKO_WALLET_PERMISSION_CONTEXT_H_
#define BROWSER_TALVEX_WALLET_ZELKO_WALLET_PERMISSION_CONTEXT_H_

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/permissions/permission_context_base.h"
#include "components/permissions/permission_request_manager.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "content/public/browser/permission_controller.h"
#include "url/origin.h"

namespace content {
class BrowserContext;
class RenderFrameHost;
class WebContents;
}  // namespace content

namespace zelko {

class ZelkoWalletPermissionContext : public permissions::PermissionContextBase {
 public:
  ZelkoWalletPermissionContext(content::BrowserContext* browser_context,
                               ContentSettingsType content_settings_type,
                               SettingsGetter settings);
  ~ZelkoWalletPermissionContext() override;

  // The prompt queue's rule for wallet requests: two requests of one wallet
  // type share a prompt when their account origins belong to one site.
  static std::optional<bool> GroupsInOnePrompt(const permissions::PermissionRequest& first,
                                               const permissions::PermissionRequest& candidate);

  // The page of `frame` asks for `accounts` (in order); `callback` gets one
  // status per account, in order, or none at all when the request cannot
  // be made (no frame, no tab, an opaque page, no accounts, or an account
  // the chain does not take).
  using StatusesCallback =
      base::OnceCallback<void(const std::vector<content::PermissionStatus>&)>;
  static void RequestPermissions(zelko_wallet::mojom::CoinType coin,
                                 content::RenderFrameHost* frame,
                                 const std::vector<std::string>& accounts,
                                 StatusesCallback callback);
  // Those of `accounts` the page of `frame` has been granted, in their
  // order; none without a frame or a permission controller, an empty list
  // for a tab with nothing committed.
  static std::optional<std::vector<std::string>> GetAllowedAccounts(
      zelko_wallet::mojom::CoinType coin, content::RenderFrameHost* frame,
      const std::vector<std::string>& accounts);
  // The wallet's panel answers the prompt open in `web_contents`: the
  // request of each account of `accounts` is allowed with the lifetime of
  // option `lifetime_option_index` (see permission_lifetime_options.h),
  // every other request of the prompt is cancelled. An account matches
  // its request exactly (Ethereum addresses without regard to case). False,
  // answering nothing, without a prompt or for an index outside the list.
  static bool AcceptOrCancel(const std::vector<std::string>& accounts,
                             size_t lifetime_option_index, content::WebContents* web_contents);
  // Whether the prompt open in `frame`'s tab is a wallet prompt of `type`.
  static bool HasRequestsInProgress(content::RenderFrameHost* frame,
                                    permissions::RequestType type);

  // False when the context keeps no content settings, `coin` has no wallet
  // permission type, or the account cannot be carried by the origin.
  static bool HasPermission(zelko_wallet::mojom::CoinType coin, content::BrowserContext* context,
                            const url::Origin& origin, const std::string& account,
                            bool* has_permission);
  static bool AddPermission(zelko_wallet::mojom::CoinType coin,
                            content::BrowserContext* context, const url::Origin& origin,
                            const std::string& account);
  static bool ResetPermission(zelko_wallet::mojom::CoinType coin,
                              content::BrowserContext* context, const url::Origin& origin,
                              const std::string& account);
  static bool IsPermissionDenied(zelko_wallet::mojom::CoinType coin,
                                 content::BrowserContext* context, const url::Origin& origin);
  // Every grant and denial of both types, for every origin.
  static void ResetAllPermissions(content::BrowserContext* context);

  // permissions::PermissionContextBase:
  void RequestPermission(permissions::PermissionRequestData data,
                         permissions::BrowserPermissionCallback callback) override;
  bool IsRestrictedToSecureOrigins() const override;

 protected:
  // permissions::PermissionContextBase:
  void DecidePermission(permissions::PermissionRequestData data,
                        permissions::BrowserPermissionCallback callback) override;
  void PermissionDecided(const permissions::PermissionRequestID& id,
                         const GURL& requesting_origin, const GURL& embedding_origin,
                         ContentSetting setting, bool is_one_time,
                         bool is_final_decision) override;
  void CleanUpRequest(const permissions::PermissionRequestID& id) override;

 private:
  // The per-account requests of one page request, in the order made.
  struct RequestGroup {
    RequestGroup();
    RequestGroup(RequestGroup&&);
    RequestGroup& operator=(RequestGroup&&);
    ~RequestGroup();
    std::vector<PendingRequest> members;
    size_t finished = 0;
    size_t next_answer = 0;
  };

  permissions::RequestType request_type() const;

  // The accounts of a group request not yet made into requests.
  std::map<std::string, std::deque<std::string>> pending_accounts_;
  std::map<std::string, RequestGroup> groups_;
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_ZELKO_WALLET_PERMISSION_CONTEXT_H_

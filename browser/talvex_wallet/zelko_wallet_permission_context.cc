/*
 * Splits a page's request for several wallet accounts into one permission request per account and
 * hands each answer back to the call that asked. RequestPermissions packs the accounts into a
 * group origin, RequestPermission takes one account per call from a queue, DecidePermission
 * collects the resulting requests in a group, and PermissionDecided gives the answers out by
 * position. The calls are tied together only by the shared request id, so the queue, the group and
 * the prompt's answers must keep the same order. The static functions that check, add and reset
 * permissions use none of that state: they read and write the profile's content settings directly,
 * under the same account origins.
 */
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"

#include <utility>

#include "browser/talvex_wallet/wallet_tab_helper.h"

#include "base/logging.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_decision_recorder.h"
#include "components/permissions/permission_lifetime_options.h"
#include "components/permissions/permission_origins.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using permissions::RequestType;

// Only Ethereum and Solana have a content setting. Other coins, such as Bitcoin, give nullopt,
// which the functions below turn into a false return.
std::optional<ContentSettingsType> TypeOf(mojom::CoinType coin) {
  switch (coin) {
    case mojom::CoinType::kEth:
      return ContentSettingsType::ZELKO_ETHEREUM;
    case mojom::CoinType::kSol:
      return ContentSettingsType::ZELKO_SOLANA;
    default:
      return std::nullopt;
  }
}

// Must name the same coins as TypeOf: a coin listed only here could be asked for through the
// permission controller but never checked, added or reset.
std::optional<content::PermissionType> PermissionTypeOf(mojom::CoinType coin) {
  switch (coin) {
    case mojom::CoinType::kEth:
      return content::PermissionType::kZelkoEthereum;
    case mojom::CoinType::kSol:
      return content::PermissionType::kZelkoSolana;
    default:
      return std::nullopt;
  }
}

// Every coin but Solana comes out as Ethereum, Bitcoin included. Callers therefore rely on TypeOf
// or PermissionTypeOf to turn the other coins away before the result is used.
RequestType RequestTypeOf(mojom::CoinType coin) {
  return coin == mojom::CoinType::kSol ? RequestType::kZelkoSolana : RequestType::kZelkoEthereum;
}

bool IsWalletRequestType(RequestType type) {
  return type == RequestType::kZelkoEthereum || type == RequestType::kZelkoSolana;
}

// Null for a null context as well as for a context without a settings map, so callers need just
// one check.
HostContentSettingsMap* SettingsOf(content::BrowserContext* context) {
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
}

// The origin that carries the account's decision.
std::optional<GURL> AccountOriginURL(mojom::CoinType coin, const url::Origin& origin,
                                     const std::string& account) {
  // Reads, grants and resets all build their key here. If one of them built it another way, it
  // would miss the decisions the others stored.
  std::optional<url::Origin> sub_origin =
      permissions::GetConcatOriginFromWalletAddresses(RequestTypeOf(coin), origin, account);
  if (!sub_origin) {
    return std::nullopt;
  }
  return sub_origin->GetURL();
}

// Null when there is no tab or the tab has no prompt queue; callers must check.
permissions::PermissionRequestManager* PromptsOf(content::WebContents* web_contents) {
  return web_contents ? permissions::PermissionRequestManager::FromWebContents(web_contents)
                      : nullptr;
}

}  // namespace

ZelkoWalletPermissionContext::RequestGroup::RequestGroup() = default;
// Declaring the moves leaves the group without a copy, which suits members that hold callbacks to
// be run once.
ZelkoWalletPermissionContext::RequestGroup::RequestGroup(RequestGroup&&) = default;
ZelkoWalletPermissionContext::RequestGroup& ZelkoWalletPermissionContext::RequestGroup::operator=(
    RequestGroup&&) = default;
ZelkoWalletPermissionContext::RequestGroup::~RequestGroup() = default;

ZelkoWalletPermissionContext::ZelkoWalletPermissionContext(
    content::BrowserContext* browser_context, ContentSettingsType content_settings_type,
    SettingsGetter settings)
    : permissions::PermissionContextBase(browser_context, content_settings_type,
                                         std::move(settings)) {}

ZelkoWalletPermissionContext::~ZelkoWalletPermissionContext() = default;

// This rule lets http pages ask for accounts too, such as a site on a developer's own machine.
bool ZelkoWalletPermissionContext::IsRestrictedToSecureOrigins() const {
  return false;
}

// Follows from the setting type the context was constructed with. Anything other than Solana is
// taken as Ethereum, so a context must be made for one of these two types.
RequestType ZelkoWalletPermissionContext::request_type() const {
  return content_settings_type() == ContentSettingsType::ZELKO_SOLANA
             ? RequestType::kZelkoSolana
             : RequestType::kZelkoEthereum;
}

// static
std::optional<bool> ZelkoWalletPermissionContext::GroupsInOnePrompt(
    const permissions::PermissionRequest& first,
    const permissions::PermissionRequest& candidate) {
  // The answer is true or nullopt, never false: where the two requests are not a matching wallet
  // pair, this rule simply has no opinion.
  const RequestType type = first.request_type();
  // An Ethereum and a Solana request of the same site stop here, since their types differ.
  if (!IsWalletRequestType(type) || candidate.request_type() != type) {
    return std::nullopt;
  }
  // By now each request carries an account origin with one account in it, not the group origin,
  // hence the single form of the parser.
  std::optional<permissions::WalletPermissionOrigin> a =
      permissions::ParseWalletPermissionRequestingOrigin(
          type, url::Origin::Create(first.requesting_origin()), /*single=*/true);
  std::optional<permissions::WalletPermissionOrigin> b =
      permissions::ParseWalletPermissionRequestingOrigin(
          type, url::Origin::Create(candidate.requesting_origin()), /*single=*/true);
  // Only the sites are compared. Accounts A and B of one site give true, while account A asked for
  // by two sites gives nullopt, as does an origin that does not parse.
  if (a && b && a->site_origin_serialization == b->site_origin_serialization) {
    return true;
  }
  return std::nullopt;
}

// Runs once per account, each time with the same id and group origin. For accounts A and B the
// first call fills the queue with both and takes A, and the second call finds the queue and takes
// B.
void ZelkoWalletPermissionContext::RequestPermission(
    permissions::PermissionRequestData data, permissions::BrowserPermissionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  const std::string id = data.id.ToString();
  auto queue = pending_accounts_.find(id);
  // 2.-3. Every call of one page request carries the group origin; its
  // accounts are read with the first.
  std::optional<permissions::WalletPermissionOrigin> group =
      permissions::ParseWalletPermissionRequestingOrigin(
          request_type(), url::Origin::Create(data.requesting_origin), /*single=*/false);
  // An empty account list matters only on the first call; later calls take their account from the
  // queue and need the group just for its site.
  if (!group || (queue == pending_accounts_.end() && group->accounts.empty())) {
    content::WebContents* tab = WebContentsOf(data.id);
    // The tab may be gone by now, and the embedding origin is then an empty URL.
    const GURL embedding =
        tab ? url::Origin::Create(tab->GetLastCommittedURL()).GetURL() : GURL();
    // Nothing has been asked of the user, so the block is reported without being stored and does
    // not count against the site's next request.
    NotifyPermissionSet(data.id, data.requesting_origin, embedding, std::move(callback),
                        /*persist=*/false, CONTENT_SETTING_BLOCK, /*is_one_time=*/false,
                        /*is_final_decision=*/true);
    return;
  }
  // 4.
  if (queue == pending_accounts_.end()) {
    // The id is known to be absent here, so emplace inserts and its iterator points at the new
    // queue. Map iterators stay valid until their own entry is erased.
    queue = pending_accounts_
                .emplace(id, std::deque<std::string>(group->accounts.begin(),
                                                      group->accounts.end()))
                .first;
  }
  // 5. One call per account: more calls than accounts is a caller's fault,
  // refused rather than asked.
  if (queue->second.empty()) {
    pending_accounts_.erase(queue);
    std::move(callback).Run(CONTENT_SETTING_BLOCK);
    return;
  }
  // Moved out before pop_front destroys the string.
  const std::string account = std::move(queue->second.front());
  queue->second.pop_front();
  if (queue->second.empty()) {
    pending_accounts_.erase(queue);
  }
  // Built from the site parsed out of the group origin, not from the group origin itself, whose
  // host already lists all the accounts.
  std::optional<url::Origin> sub_origin = permissions::GetConcatOriginFromWalletAddresses(
      request_type(), url::Origin::Create(GURL(group->site_origin_serialization)), account);
  if (!sub_origin) {
    // Only this account is blocked. It has left the queue already, so the next call carries on
    // with the next account.
    std::move(callback).Run(CONTENT_SETTING_BLOCK);
    return;
  }
  // 6.
  permissions::PermissionRequestData sub_request;
  sub_request.request_type = request_type();
  // The id must stay that of the page request: DecidePermission, PermissionDecided and
  // CleanUpRequest all find the group by it.
  sub_request.id = data.id;
  sub_request.user_gesture = data.user_gesture;
  sub_request.requesting_origin = sub_origin->GetURL();
  sub_request.embedded_permission_element_initiated = true;
  // The base class is named on purpose: a plain call would enter this override again and take
  // another account from the queue.
  permissions::PermissionContextBase::RequestPermission(std::move(sub_request),
                                                        std::move(callback));
}

void ZelkoWalletPermissionContext::DecidePermission(
    permissions::PermissionRequestData data, permissions::BrowserPermissionCallback callback) {
  // Taken before data is moved into the base call; afterwards data.id could no longer be relied
  // on.
  const std::string id = data.id.ToString();
  permissions::PermissionContextBase::DecidePermission(std::move(data), std::move(callback));
  // The request joins its page request's group, in the order made.
  auto pending = pending_requests().find(id);
  // The base class left no request waiting under this id, so there is nothing to group.
  if (pending == pending_requests().end()) {
    return;
  }
  // The first request of an id creates the group. The position in members is what
  // PermissionDecided later matches answers by, so requests may only be appended.
  groups_[id].members.push_back(std::move(pending->second));
  // Frees the id in the base class's map, because the next account's request arrives under the
  // same id.
  pending_requests().erase(pending);
}

void ZelkoWalletPermissionContext::CleanUpRequest(const permissions::PermissionRequestID& id) {
  auto group = groups_.find(id.ToString());
  // A request that never joined a group is still in the base class's care.
  if (group == groups_.end()) {
    permissions::PermissionContextBase::CleanUpRequest(id);
    return;
  }
  // The group goes with its last request: of three members, the first two clean-ups only count and
  // the third erases. Members are not removed singly, since that would shift the positions
  // next_answer counts through.
  if (++group->second.finished >= group->second.members.size()) {
    groups_.erase(group);
  }
}

void ZelkoWalletPermissionContext::PermissionDecided(const permissions::PermissionRequestID& id,
                                                     const GURL& requesting_origin,
                                                     const GURL& embedding_origin,
                                                     ContentSetting setting, bool is_one_time,
                                                     bool is_final_decision) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto group = groups_.find(id.ToString());
  if (group == groups_.end()) {
    // Not one of this context's prompts (the platform never sends one).
    return;
  }
  RequestGroup& members = group->second;
  // Keeps next_answer inside the vector: an answer beyond the last member is dropped.
  if (members.finished == members.members.size() ||
      members.next_answer >= members.members.size()) {
    return;
  }
  // Answers come in the order the requests were made: this one is the
  // member's at the next index.
  PendingRequest& answered = members.members[members.next_answer++];
  // 1. Each member's decision reaches the lifetime manager once, with its
  // own request (so its lifetime and account origin).
  if (lifetime_manager_getter()) {
    // Without a recorder the decision just goes unrecorded; the page still gets its answer below.
    if (permissions::PermissionDecisionRecorder* recorder =
            lifetime_manager_getter().Run(browser_context())) {
      recorder->PermissionDecided(*answered.request, requesting_origin, embedding_origin, setting,
                                  is_one_time);
    }
  }
  // 3.
  UserMadePermissionDecision(id, requesting_origin, embedding_origin, setting);
  // The callback is moved out when it runs, so a member can be answered only once.
  if (answered.callback) {
    // CONTENT_SETTING_DEFAULT means the user decided nothing, so it is reported but not stored. An
    // allow or a block is passed on as one to keep.
    NotifyPermissionSet(id, requesting_origin, embedding_origin, std::move(answered.callback),
                        /*persist=*/setting != CONTENT_SETTING_DEFAULT, setting, is_one_time,
                        is_final_decision);
  }
}

// static
void ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType coin,
                                                      content::RenderFrameHost* frame,
                                                      const std::vector<std::string>& accounts,
                                                      StatusesCallback callback) {
  // 1.
  const std::optional<content::PermissionType> permission = PermissionTypeOf(coin);
  content::WebContents* tab = frame ? frame->GetWebContents() : nullptr;
  // The order of the tests matters: tab is null whenever frame is, so the last test never
  // dereferences a null frame.
  if (!permission || !tab || !frame->GetBrowserContext()->GetPermissionController()) {
    std::move(callback).Run({});
    return;
  }
  // 2.
  std::optional<url::Origin> group = permissions::GetWalletGroupOrigin(
      RequestTypeOf(coin), frame->GetLastCommittedOrigin(), accounts);
  if (!group) {
    std::move(callback).Run({});
    return;
  }
  // The tab's wallet helper shows the prompt as the wallet panel.
  WalletTabHelper::CreateForWebContents(tab);
  // 3. The permission manager asks once per account, under one identifier.
  frame->GetBrowserContext()->GetPermissionController()->RequestPermissionsForOrigin(
      std::vector<content::PermissionType>(accounts.size(), *permission), frame, group->GetURL(),
      frame->HasTransientUserActivation(), std::move(callback));
}

// static
std::optional<std::vector<std::string>> ZelkoWalletPermissionContext::GetAllowedAccounts(
    mojom::CoinType coin, content::RenderFrameHost* frame,
    const std::vector<std::string>& accounts) {
  // 1.
  const std::optional<content::PermissionType> permission = PermissionTypeOf(coin);
  if (!frame || !permission) {
    return std::nullopt;
  }
  if (frame->GetWebContents()->GetLastCommittedURL().is_empty()) {
    return std::vector<std::string>();
  }
  content::PermissionController* controller =
      frame->GetBrowserContext()->GetPermissionController();
  if (!controller) {
    return std::nullopt;
  }
  // 2.-4.
  const url::Origin origin = url::Origin::Create(frame->GetLastCommittedURL());
  std::vector<std::string> allowed;
  // An account that no origin can carry is skipped and does not fail the call. With A and C
  // granted and B malformed, the result is A, C.
  for (const std::string& account : accounts) {
    std::optional<GURL> sub_origin = AccountOriginURL(coin, origin, account);
    if (sub_origin && controller->GetPermissionStatusForOrigin(*permission, frame, *sub_origin) ==
                          content::PermissionStatus::kGranted) {
      allowed.push_back(account);
    }
  }
  return allowed;
}

// static
bool ZelkoWalletPermissionContext::AcceptOrCancel(const std::vector<std::string>& accounts,
                                                  size_t lifetime_option_index,
                                                  content::WebContents* web_contents) {
  // 1.
  permissions::PermissionRequestManager* prompts = PromptsOf(web_contents);
  if (!prompts) {
    return false;
  }
  const std::vector<permissions::PermissionLifetimeOption> options =
      permissions::CreatePermissionLifetimeOptions();
  // The index comes from the wallet's panel: refused, not trusted.
  if (lifetime_option_index >= options.size()) {
    LOG(WARNING) << "ZelkoWalletPermissionContext::AcceptOrCancel: no lifetime option "
                 << lifetime_option_index;
    return false;
  }
  // 2. A request is accepted when its own account is one of `accounts`.
  std::vector<permissions::PermissionRequest*> accepted;
  std::vector<permissions::PermissionRequest*> cancelled;
  // A copy, so the loop does not depend on the list the prompt manager keeps for itself.
  const std::vector<permissions::PermissionRequest*> requests = prompts->Requests();
  if (requests.empty()) {
    return false;
  }
  for (permissions::PermissionRequest* request : requests) {
    const RequestType type = request->request_type();
    std::optional<permissions::WalletPermissionOrigin> parsed =
        permissions::ParseWalletPermissionRequestingOrigin(
            type, url::Origin::Create(request->requesting_origin()), /*single=*/true);
    bool matches = false;
    for (const std::string& account : accounts) {
      // The single form holds exactly one account, hence front(). A request whose origin does not
      // parse matches nothing and is cancelled.
      if (parsed && permissions::IsSameWalletAccount(type, parsed->accounts.front(), account)) {
        matches = true;
        break;
      }
    }
    if (matches) {
      // Set before the request is accepted below, because PermissionDecided passes this same
      // request on to be recorded with its lifetime.
      request->SetLifetime(options[lifetime_option_index].lifetime);
      accepted.push_back(request);
    } else {
      // Cancelled, not denied: the denied list passed below stays empty. For a prompt over A, B
      // and C answered with B, the lists are accepted B and cancelled A and C; an empty answer
      // cancels all three.
      cancelled.push_back(request);
    }
  }
  // 3.
  prompts->AcceptDenyCancel(accepted, {}, cancelled);
  return true;
}

// static
bool ZelkoWalletPermissionContext::HasRequestsInProgress(content::RenderFrameHost* frame,
                                                         RequestType type) {
  permissions::PermissionRequestManager* prompts =
      frame ? PromptsOf(frame->GetWebContents()) : nullptr;
  if (!prompts) {
    return false;
  }
  const std::vector<permissions::PermissionRequest*>& requests = prompts->Requests();
  // The first request speaks for the whole prompt, since GroupsInOnePrompt joins wallet requests
  // of one type only. The emptiness test must come first, as front() on an empty vector is
  // undefined.
  return !requests.empty() && requests.front()->request_type() == type;
}

// static
bool ZelkoWalletPermissionContext::HasPermission(mojom::CoinType coin,
                                                 content::BrowserContext* context,
                                                 const url::Origin& origin,
                                                 const std::string& account,
                                                 bool* has_permission) {
  // The return value says whether the question could be answered; the answer itself is in
  // has_permission, which is left untouched when there is no settings map or no type for the coin.
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  if (!map || !type) {
    return false;
  }
  *has_permission = false;
  // The site's own block is looked up first and wins over a grant stored for the account.
  if (IsPermissionDenied(coin, context, origin)) {
    return true;
  }
  std::optional<GURL> url = AccountOriginURL(coin, origin, account);
  if (!url) {
    return false;
  }
  *has_permission = map->GetContentSetting(*url, *url, *type) == CONTENT_SETTING_ALLOW;
  return true;
}

// static
bool ZelkoWalletPermissionContext::AddPermission(mojom::CoinType coin,
                                                 content::BrowserContext* context,
                                                 const url::Origin& origin,
                                                 const std::string& account) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  std::optional<GURL> url = AccountOriginURL(coin, origin, account);
  if (!map || !type || !url) {
    return false;
  }
  // The account URL fills both the primary and the secondary slot, as in HasPermission's lookup. A
  // block of the site itself stays in force, so HasPermission can still say no after this.
  map->SetContentSettingDefaultScope(*url, *url, *type, CONTENT_SETTING_ALLOW);
  return true;
}

// static
bool ZelkoWalletPermissionContext::ResetPermission(mojom::CoinType coin,
                                                   content::BrowserContext* context,
                                                   const url::Origin& origin,
                                                   const std::string& account) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  std::optional<GURL> url = AccountOriginURL(coin, origin, account);
  if (!map || !type || !url) {
    return false;
  }
  // The default setting takes the account back to undecided, which is not a denial. Neither the
  // site's own block nor its other accounts are touched.
  map->SetContentSettingDefaultScope(*url, *url, *type, CONTENT_SETTING_DEFAULT);
  return true;
}

// static
bool ZelkoWalletPermissionContext::IsPermissionDenied(mojom::CoinType coin,
                                                      content::BrowserContext* context,
                                                      const url::Origin& origin) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  // An opaque origin has no URL to look up. False therefore means no known block, not that the
  // site is allowed.
  if (!map || !type || origin.opaque()) {
    return false;
  }
  const GURL url = origin.GetURL();
  // Looks under the site's plain URL, with no account in the host; just an explicit block counts.
  return map->GetContentSetting(url, url, *type) == CONTENT_SETTING_BLOCK;
}

// static
void ZelkoWalletPermissionContext::ResetAllPermissions(content::BrowserContext* context) {
  if (HostContentSettingsMap* map = SettingsOf(context)) {
    // Clearing by type needs no list of sites or accounts: account decisions and blocks of whole
    // sites are stored under the same two types.
    map->ClearSettingsForOneType(ContentSettingsType::ZELKO_ETHEREUM);
    map->ClearSettingsForOneType(ContentSettingsType::ZELKO_SOLANA);
  }
}

}  // namespace zelko

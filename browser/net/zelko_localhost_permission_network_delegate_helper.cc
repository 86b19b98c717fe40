/*
 * Decides at once whether a page may send a subresource or WebSocket request to the local machine,
 * by the tab's permission status or, without one, by a content setting. The continuation is unused
 * because the hook never waits. It reads `blocked_by`, so an ad-block result counts only if that
 * step has already finished.
 */
#include "browser/net/zelko_localhost_permission_network_delegate_helper.h"

#include "base/strings/string_util.h"
#include "net/base/net_errors.h"

namespace zelko {

bool IsLocalhostHost(std::string_view host) {
  // URL hosts keep the brackets of IPv6 literals, so "[::1]" is compared as "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host == "localhost" || base::EndsWith(host, ".localhost") || host == "::1" ||
      host == "0.0.0.0") {
    return true;
  }
  // 127.0.0.0/8 in the dotted form the URL parser leaves in hosts.
  if (!base::StartsWith(host, "127.")) {
    return false;
  }
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (!base::IsAsciiDigit(c)) {
      return false;
    }
  }
  return dots == 3;
}

int OnBeforeURLRequest_LocalhostAccess(const HookContinuation& /*next*/,
                                       std::shared_ptr<ZelkoRequestInfo> ctx) {
  LocalhostAccessDelegate* delegate = ctx->sources->localhost_access;
  if (!delegate || ctx->blocked_by == BlockedBy::kAdBlocked) {
    return net::OK;
  }
  const GURL& url = ctx->request_url;
  const bool websocket = url.SchemeIs("ws") || url.SchemeIs("wss");
  if (!websocket && (ctx->resource_type == 0 || ctx->resource_type == -1)) {
    return net::OK;
  }
  const GURL& initiator = ctx->initiator_url;
  if (!url.is_valid() || url.is_empty() || !initiator.is_valid() || initiator.is_empty() ||
      !initiator.has_host()) {
    return net::OK;
  }
  if (initiator.SchemeIs("redoze-extension")) {
    return net::OK;
  }
  // A local page may reach local services.
  if (!IsLocalhostHost(url.host_piece()) || IsLocalhostHost(initiator.host_piece())) {
    return net::OK;
  }
  const std::optional<LocalhostAccessDelegate::PermissionStatus> status =
      delegate->GetTabPermissionStatus(ctx->frame_tree_node_id);
  if (!status) {
    return delegate->IsAllowedByContentSetting(initiator) ? net::OK : net::ERR_ACCESS_DENIED;
  }
  switch (*status) {
    case LocalhostAccessDelegate::PermissionStatus::kDenied:
      return net::ERR_ACCESS_DENIED;
    case LocalhostAccessDelegate::PermissionStatus::kAsk:
      // This request is refused even when permission is asked for, since the hook does not wait
      // for the answer.
      if (delegate->CanAskForPermission(initiator)) {
        delegate->RequestPermissionAndReloadOnGrant(ctx->frame_tree_node_id);
      }
      return net::ERR_ACCESS_DENIED;
    case LocalhostAccessDelegate::PermissionStatus::kGranted:
      break;
  }
  return net::OK;
}

}  // namespace zelko

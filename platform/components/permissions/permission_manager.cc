/*
 * Routes a frame's permission questions to the context that keeps the matching content setting,
 * and turns the settings that come back into permission statuses. A request for several
 * permissions is split into one request per context, and a shared PendingRequest gathers the
 * answers until the last one runs the caller's callback. Contexts may answer at once or much
 * later, so both the request loop and the callbacks hold the manager weakly. A permission without
 * a context is denied without asking the user.
 */
#include "components/permissions/permission_manager.h"

#include <utility>
#include <vector>

#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace permissions {

// One request's answers as they come in; runs its callback with the last.
class PermissionManager::PendingRequest {
 public:
  // `count` must be at least one: with zero, no Answer() would follow and the callback would never
  // run. The caller deals with an empty list itself.
  PendingRequest(size_t count, content::PermissionStatusesCallback callback)
      : statuses_(count, content::PermissionStatus::kDenied),
        unanswered_(count),
        callback_(std::move(callback)) {}

  // Each index is to be answered once, in any order. With two permissions where the second is
  // denied at once, `unanswered_` drops from 2 to 1 and the callback waits for the first; the
  // statuses still come out in the order asked.
  void Answer(size_t index, content::PermissionStatus status) {
    statuses_[index] = status;
    --unanswered_;
    if (unanswered_ == 0 && callback_) {
      std::move(callback_).Run(statuses_);
    }
  }

 private:
  std::vector<content::PermissionStatus> statuses_;
  size_t unanswered_;
  content::PermissionStatusesCallback callback_;
};

PermissionManager::PermissionManager(content::BrowserContext* browser_context,
                                     ContextMap contexts)
    : browser_context_(browser_context), contexts_(std::move(contexts)) {}

PermissionManager::~PermissionManager() = default;

// static
std::optional<ContentSettingsType> PermissionManager::ContentSettingsTypeOf(
    content::PermissionType permission) {
  switch (permission) {
    case content::PermissionType::kNotifications:
      return ContentSettingsType::NOTIFICATIONS;
    case content::PermissionType::kGeolocation:
      return ContentSettingsType::GEOLOCATION;
    case content::PermissionType::kAudioCapture:
      return ContentSettingsType::MEDIASTREAM_MIC;
    case content::PermissionType::kVideoCapture:
      return ContentSettingsType::MEDIASTREAM_CAMERA;
    case content::PermissionType::kZelkoRozidoSignIn:
      return ContentSettingsType::ZELKO_ROZIDO_SIGN_IN;
    case content::PermissionType::kZelkoEthereum:
      return ContentSettingsType::ZELKO_ETHEREUM;
    case content::PermissionType::kZelkoSolana:
      return ContentSettingsType::ZELKO_SOLANA;
    case content::PermissionType::kZelkoLocalhostAccess:
      return ContentSettingsType::ZELKO_LOCALHOST_ACCESS;
  }
  // Reached only by a value outside the cases above; callers treat it like a type without a
  // context.
  return std::nullopt;
}

// static
content::PermissionStatus PermissionManager::StatusOf(ContentSetting setting) {
  switch (setting) {
    case CONTENT_SETTING_ALLOW:
      return content::PermissionStatus::kGranted;
    case CONTENT_SETTING_BLOCK:
      return content::PermissionStatus::kDenied;
    // ASK and DEFAULT both land here, so a dismissed prompt is reported as kAsk and not as a
    // denial.
    default:
      return content::PermissionStatus::kAsk;
  }
}

PermissionContextBase* PermissionManager::GetPermissionContext(ContentSettingsType type) {
  auto it = contexts_.find(type);
  return it == contexts_.end() ? nullptr : it->second.get();
}

void PermissionManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // From here on GetPermissionContext() finds nothing: status questions and new requests get
  // kDenied, and ResetPermission() does nothing.
  contexts_.clear();
}

namespace {

// The origin of the tab's top-level page, whichever frame asks. For the main frame itself this is
// its own origin.
GURL EmbeddingURLOf(content::RenderFrameHost* frame) {
  return frame->GetWebContents()->GetPrimaryMainFrame()->GetLastCommittedOrigin().GetURL();
}

}  // namespace

content::PermissionStatus PermissionManager::GetPermissionStatusForCurrentDocument(
    content::PermissionType permission, content::RenderFrameHost* frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<ContentSettingsType> type = ContentSettingsTypeOf(permission);
  PermissionContextBase* context = type ? GetPermissionContext(*type) : nullptr;
  if (!context) {
    return content::PermissionStatus::kDenied;
  }
  // The forced origin replaces only the requesting side; the embedding origin still comes from the
  // tab.
  const GURL requesting = forced_requesting_origin_.is_empty()
                              ? frame->GetLastCommittedOrigin().GetURL()
                              : forced_requesting_origin_;
  return StatusOf(context->GetPermissionStatus(requesting, EmbeddingURLOf(frame)));
}

void PermissionManager::RequestPermissionsFromCurrentDocument(
    content::RenderFrameHost* frame, const content::PermissionRequestDescription& description,
    content::PermissionStatusesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first origin that is not empty wins: the one in the description, then the forced one, then
  // the frame's own.
  const GURL requesting = !description.requesting_origin.is_empty() ? description.requesting_origin
                          : !forced_requesting_origin_.is_empty()
                              ? forced_requesting_origin_
                              : frame->GetLastCommittedOrigin().GetURL();
  const GURL embedding = EmbeddingURLOf(frame);
  if (description.permissions.empty()) {
    std::move(callback).Run({});
    return;
  }
  // Shared by this loop and every bound callback, so it lives until the last of them is gone.
  auto pending =
      std::make_shared<PendingRequest>(description.permissions.size(), std::move(callback));
  // Every permission of the request shares its identifier.
  const PermissionRequestID id(frame->GetProcessId(), frame->GetFrameTreeNodeId(),
                               next_request_local_id_++);
  // A context can answer inside RequestPermission(), and the caller's callback may then destroy
  // this manager. The loop checks `self` before each round so as not to touch members that are
  // gone.
  base::WeakPtr<PermissionManager> self = weak_factory_.GetWeakPtr();
  for (size_t i = 0; i < description.permissions.size() && self; ++i) {
    const std::optional<ContentSettingsType> type =
        ContentSettingsTypeOf(description.permissions[i]);
    PermissionContextBase* context = type ? GetPermissionContext(*type) : nullptr;
    std::optional<RequestType> request_type =
        type ? ContentSettingsTypeToRequestType(*type) : std::nullopt;
    // Counted as an answer, so that the permissions that can be asked still complete the request.
    if (!context || !request_type) {
      pending->Answer(i, content::PermissionStatus::kDenied);
      continue;
    }
    PermissionRequestData data;
    data.request_type = *request_type;
    data.id = id;
    data.user_gesture = description.user_gesture;
    data.requesting_origin = requesting;
    data.embedding_origin = embedding;
    // Binding `i` ties the answer to its place in the list. If the manager is gone when the answer
    // comes, the weak pointer drops it.
    context->RequestPermission(
        std::move(data), base::BindOnce(&PermissionManager::OnContextAnswered,
                                        weak_factory_.GetWeakPtr(), pending, i));
  }
}

// `pending` is taken by value, which keeps the object alive while Answer() runs the caller's
// callback.
void PermissionManager::OnContextAnswered(std::shared_ptr<PendingRequest> pending, size_t index,
                                          ContentSetting setting) {
  pending->Answer(index, StatusOf(setting));
}

void PermissionManager::ResetPermission(content::PermissionType permission,
                                        const GURL& requesting_origin,
                                        const GURL& embedding_origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<ContentSettingsType> type = ContentSettingsTypeOf(permission);
  // A permission without a context has no stored decision to forget, so the call does nothing.
  if (PermissionContextBase* context = type ? GetPermissionContext(*type) : nullptr) {
    context->ResetPermission(requesting_origin, embedding_origin);
  }
}

}  // namespace permissions

#include "components/permissions/permission_manager.h"

#include <memory>
#include <utility>
#include <vector>

#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace permissions {

// One request's answers as they come in; runs its callback with the last.
class PermissionManager::PendingRequest {
 public:
  PendingRequest(std::vector<content::PermissionStatus> statuses,
                 content::PermissionStatusesCallback callback)
      : statuses_(std::move(statuses)), callback_(std::move(callback)) {}

  void Answer(size_t index, content::PermissionStatus status) {
    statuses_[index] = status;
    --unanswered_;
  }
  void Expect() { ++unanswered_; }
  // Runs the callback when nothing is left to answer; true then.
  bool MaybeFinish() {
    if (unanswered_ > 0 || !callback_) {
      return false;
    }
    std::move(callback_).Run(statuses_);
    return true;
  }

 private:
  std::vector<content::PermissionStatus> statuses_;
  content::PermissionStatusesCallback callback_;
  size_t unanswered_ = 0;
};

// The prompt for one permission in the tab; the request it belongs to is
// shared by its prompts and goes with the last of them.
class PermissionManager::Prompt : public PermissionRequest {
 public:
  using Answered = base::OnceCallback<void(bool granted)>;
  Prompt(std::shared_ptr<PendingRequest> pending, Answered answered)
      : pending_(std::move(pending)), answered_(std::move(answered)) {}

  void PermissionGranted() override { std::move(answered_).Run(true); }
  void PermissionDenied() override { std::move(answered_).Run(false); }

 private:
  std::shared_ptr<PendingRequest> pending_;
  Answered answered_;
};

PermissionManager::PermissionManager(base::RepeatingCallback<HostContentSettingsMap*()> settings)
    : settings_(std::move(settings)) {}

PermissionManager::~PermissionManager() = default;

// static
std::optional<ContentSettingsType> PermissionManager::ContentSettingsTypeOf(
    content::PermissionType permission) {
  switch (permission) {
    case content::PermissionType::kNotifications:
      return ContentSettingsType::NOTIFICATIONS;
    case content::PermissionType::kGeolocation:
      return ContentSettingsType::GEOLOCATION;
    case content::PermissionType::kZelkoRozidoSignIn:
      return ContentSettingsType::ZELKO_ROZIDO_SIGN_IN;
  }
  return std::nullopt;
}

content::PermissionStatus PermissionManager::StatusFor(content::PermissionType permission,
                                                       const GURL& requesting,
                                                       const GURL& embedding) const {
  const std::optional<ContentSettingsType> type = ContentSettingsTypeOf(permission);
  HostContentSettingsMap* map = settings_ ? settings_.Run() : nullptr;
  if (!type || !map) {
    return content::PermissionStatus::kDenied;
  }
  switch (map->GetContentSetting(requesting, embedding, *type)) {
    case CONTENT_SETTING_ALLOW:
      return content::PermissionStatus::kGranted;
    case CONTENT_SETTING_BLOCK:
      return content::PermissionStatus::kDenied;
    default:
      return content::PermissionStatus::kAsk;
  }
}

namespace {

GURL EmbeddingURLOf(content::RenderFrameHost* frame) {
  return frame->GetWebContents()->GetPrimaryMainFrame()->GetLastCommittedOrigin().GetURL();
}

}  // namespace

content::PermissionStatus PermissionManager::GetPermissionStatusForCurrentDocument(
    content::PermissionType permission, content::RenderFrameHost* frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return StatusFor(permission, frame->GetLastCommittedOrigin().GetURL(), EmbeddingURLOf(frame));
}

void PermissionManager::RequestPermissionsFromCurrentDocument(
    content::RenderFrameHost* frame, const content::PermissionRequestDescription& description,
    content::PermissionStatusesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL requesting = description.requesting_origin.is_empty()
                              ? frame->GetLastCommittedOrigin().GetURL()
                              : description.requesting_origin;
  const GURL embedding = EmbeddingURLOf(frame);
  std::vector<content::PermissionStatus> statuses;
  for (content::PermissionType permission : description.permissions) {
    statuses.push_back(StatusFor(permission, requesting, embedding));
  }
  auto pending = std::make_shared<PendingRequest>(statuses, std::move(callback));
  // 1. What is decided is answered; the rest is asked in the tab, where
  // there is someone to ask (else it counts as denied).
  PermissionRequestManager* prompts =
      PermissionRequestManager::FromWebContents(frame->GetWebContents());
  for (size_t i = 0; i < statuses.size(); ++i) {
    if (statuses[i] != content::PermissionStatus::kAsk) {
      continue;
    }
    if (!prompts) {
      pending->Expect();
      pending->Answer(i, content::PermissionStatus::kDenied);
      continue;
    }
    pending->Expect();
    prompts->AddRequest(std::make_unique<Prompt>(
        pending, base::BindOnce(&PermissionManager::OnPromptAnswered, weak_factory_.GetWeakPtr(),
                                pending.get(), i, requesting, embedding,
                                description.permissions[i])));
  }
  // 2. Nothing to ask: answered at once.
  pending->MaybeFinish();
}

void PermissionManager::OnPromptAnswered(PendingRequest* pending, size_t index,
                                         const GURL& requesting, const GURL& embedding,
                                         content::PermissionType permission, bool granted) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The answer is kept for the origin.
  const std::optional<ContentSettingsType> type = ContentSettingsTypeOf(permission);
  if (HostContentSettingsMap* map = settings_ ? settings_.Run() : nullptr; map && type) {
    map->SetContentSettingDefaultScope(requesting, embedding, *type,
                                       granted ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK);
  }
  pending->Answer(index, granted ? content::PermissionStatus::kGranted
                                 : content::PermissionStatus::kDenied);
  pending->MaybeFinish();
}

}  // namespace permissions

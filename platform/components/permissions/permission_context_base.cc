/*
 * Answers permission requests for one content settings type, from a stored decision or by asking
 * through the tab's PermissionRequestManager. RequestPermission replies at once to a stored allow
 * or block; otherwise DecidePermission parks the callback in `pending_requests_` under the
 * request's ID string and queues a PermissionRequest. The answer returns through OnRequestDecided
 * to PermissionDecided, and OnRequestFinished later erases the entry. A decision has to arrive
 * before the finish, since the finish takes the callback away. Stored and fresh decisions both end
 * in NotifyPermissionSet.
 */
#include "components/permissions/permission_context_base.h"

#include <utility>

#include "components/durezevi_content_settings/core/browser/content_settings_last_visit.h"
#include "components/durezevi_content_settings/core/common/content_settings_constraints.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"

namespace permissions {
namespace {

// Gives lookups, writes and resets the same origin pair when no embedding origin is known. The
// result refers to one of the arguments, so it must not outlive them.
const GURL& EmbeddingOrRequesting(const GURL& embedding, const GURL& requesting) {
  return embedding.is_empty() ? requesting : embedding;
}

}  // namespace

// `request` is not owned here: DecidePermission hands the owning pointer to the prompt manager.
// The callback does belong to the entry.
PermissionContextBase::PendingRequest::PendingRequest(PermissionRequest* request,
                                                      BrowserPermissionCallback callback)
    : request(request), callback(std::move(callback)) {}
PermissionContextBase::PendingRequest::PendingRequest(PendingRequest&&) = default;
PermissionContextBase::PendingRequest& PermissionContextBase::PendingRequest::operator=(
    PendingRequest&&) = default;
PermissionContextBase::PendingRequest::~PendingRequest() = default;

PermissionContextBase::PermissionContextBase(content::BrowserContext* browser_context,
                                             ContentSettingsType content_settings_type,
                                             SettingsGetter settings)
    : browser_context_(browser_context),
      content_settings_type_(content_settings_type),
      settings_(std::move(settings)) {}

PermissionContextBase::~PermissionContextBase() = default;

bool PermissionContextBase::IsRestrictedToSecureOrigins() const {
  return true;
}

// static
content::WebContents* PermissionContextBase::WebContentsOf(const PermissionRequestID& id) {
  // A request carries IDs, not a frame pointer, and FromID gives null once the frame is gone, so
  // callers have to handle a null tab.
  content::RenderFrameHost* frame =
      content::RenderFrameHost::FromID(id.render_process_id(), id.render_frame_id());
  return frame ? frame->GetWebContents() : nullptr;
}

ContentSetting PermissionContextBase::GetPermissionStatus(const GURL& requesting_origin,
                                                          const GURL& embedding_origin) const {
  // Checked before the map, so a stored allow has no effect for an origin that is not potentially
  // trustworthy.
  if (IsRestrictedToSecureOrigins() && !network::IsUrlPotentiallyTrustworthy(requesting_origin)) {
    return CONTENT_SETTING_BLOCK;
  }
  HostContentSettingsMap* map = settings_map();
  // With no map there is nothing to consult, and the refusal also keeps RequestPermission from
  // prompting.
  if (!map) {
    return CONTENT_SETTING_BLOCK;
  }
  const ContentSetting setting =
      map->GetContentSetting(requesting_origin,
                             EmbeddingOrRequesting(embedding_origin, requesting_origin),
                             content_settings_type_);
  // Callers see ASK in place of DEFAULT, so "no decision yet" has one form for them.
  return setting == CONTENT_SETTING_DEFAULT ? CONTENT_SETTING_ASK : setting;
}

void PermissionContextBase::ResetPermission(const GURL& requesting_origin,
                                            const GURL& embedding_origin) {
  // Writes under the same origin pair that GetPermissionStatus reads; without a map the reset does
  // nothing.
  if (HostContentSettingsMap* map = settings_map()) {
    map->SetContentSettingDefaultScope(requesting_origin,
                                       EmbeddingOrRequesting(embedding_origin, requesting_origin),
                                       content_settings_type_, CONTENT_SETTING_DEFAULT);
  }
}

void PermissionContextBase::RequestPermission(PermissionRequestData data,
                                              BrowserPermissionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. A stored decision (or a refusal for the origin) answers at once,
  // without storing anything again.
  const ContentSetting stored = GetPermissionStatus(data.requesting_origin, data.embedding_origin);
  // A stored grant is used without a prompt, so this is where its use gets noted. A block is not
  // counted as a visit.
  if (stored == CONTENT_SETTING_ALLOW && content_settings::CanTrackLastVisit(content_settings_type_)) {
    if (HostContentSettingsMap* map = settings_map()) {
      map->UpdateLastVisitedTime(data.requesting_origin,
                                 EmbeddingOrRequesting(data.embedding_origin, data.requesting_origin),
                                 content_settings_type_);
    }
  }
  if (stored == CONTENT_SETTING_ALLOW || stored == CONTENT_SETTING_BLOCK) {
    // The block may come from the origin check or a missing map, not from the user, which is
    // another reason not to persist it.
    NotifyPermissionSet(data.id, data.requesting_origin, data.embedding_origin,
                        std::move(callback), /*persist=*/false, stored, /*is_one_time=*/false,
                        /*is_final_decision=*/true);
    return;
  }
  // 2. Otherwise the user decides.
  DecidePermission(std::move(data), std::move(callback));
}

void PermissionContextBase::DecidePermission(PermissionRequestData data,
                                             BrowserPermissionCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::WebContents* tab = WebContentsOf(data.id);
  PermissionRequestManager* prompts = tab ? PermissionRequestManager::FromWebContents(tab) : nullptr;
  // Without a frame, tab or prompt manager nobody can be asked, so the request is refused. Nothing
  // is stored, which leaves a later request free to prompt. No entry is pending yet, so the
  // callback is run directly.
  if (!prompts) {
    std::move(callback).Run(CONTENT_SETTING_BLOCK);
    return;
  }
  // Copies for the bound callbacks below, which run after `data` has gone out of scope.
  const PermissionRequestID id = data.id;
  const GURL requesting = data.requesting_origin;
  const GURL embedding = data.embedding_origin;
  // Both callbacks are bound to a weak pointer, so a prompt that outlives this context calls
  // nothing on it.
  auto request = std::make_unique<PermissionRequest>(
      data,
      base::BindOnce(&PermissionContextBase::OnRequestDecided, weak_factory_.GetWeakPtr(), id,
                     requesting, embedding),
      base::BindOnce(&PermissionContextBase::OnRequestFinished, weak_factory_.GetWeakPtr(), id));
  // The entry goes in before AddRequest, so a decision made during that call would already find
  // its callback. The plain pointer is taken while `request` still owns the object. A second
  // request with the same ID string replaces the earlier entry.
  pending_requests_.insert_or_assign(id.ToString(),
                                     PendingRequest(request.get(), std::move(callback)));
  prompts->AddRequest(std::move(request));
}

void PermissionContextBase::OnRequestDecided(const PermissionRequestID& id,
                                             const GURL& requesting_origin,
                                             const GURL& embedding_origin,
                                             ContentSetting setting, bool is_one_time,
                                             bool is_final_decision) {
  // The entry stays in `pending_requests_` after this; OnRequestFinished removes it.
  PermissionDecided(id, requesting_origin, embedding_origin, setting, is_one_time,
                    is_final_decision);
}

void PermissionContextBase::OnRequestFinished(const PermissionRequestID& id) {
  CleanUpRequest(id);
}

void PermissionContextBase::PermissionDecided(const PermissionRequestID& id,
                                              const GURL& requesting_origin,
                                              const GURL& embedding_origin,
                                              ContentSetting setting, bool is_one_time,
                                              bool is_final_decision) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto pending = pending_requests_.find(id.ToString());
  // With no entry under this ID, for example after CleanUpRequest, there is no callback to answer,
  // and the decision is neither recorded nor stored.
  if (pending == pending_requests_.end()) {
    return;
  }
  // 1. The decision's lifetime is recorded before the decision is stored.
  if (lifetime_manager_getter_) {
    // Both the getter and the recorder are optional. The request is dereferenced here, so it must
    // still be alive when its decision is reported.
    if (PermissionDecisionRecorder* recorder = lifetime_manager_getter_.Run(browser_context_)) {
      recorder->PermissionDecided(*pending->second.request, requesting_origin, embedding_origin,
                                  setting, is_one_time);
    }
  }
  // Runs for dismissals as well. `pending` is used again below, so this call must leave the entry
  // in place.
  UserMadePermissionDecision(id, requesting_origin, embedding_origin, setting);
  // 2. A dismissal stores nothing.
  if (!pending->second.callback) {
    return;
  }
  // A dismissal arrives as DEFAULT: `persist` is false, yet the callback still runs and receives
  // DEFAULT. For a block `persist` is true, so the setting is written before the page hears of it.
  NotifyPermissionSet(id, requesting_origin, embedding_origin,
                      std::move(pending->second.callback),
                      /*persist=*/setting != CONTENT_SETTING_DEFAULT, setting, is_one_time,
                      is_final_decision);
}

void PermissionContextBase::NotifyPermissionSet(const PermissionRequestID& id,
                                                const GURL& requesting_origin,
                                                const GURL& embedding_origin,
                                                BrowserPermissionCallback callback, bool persist,
                                                ContentSetting setting, bool is_one_time,
                                                bool is_final_decision) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Storing comes before the callback, so a status lookup made from inside the callback can
  // already see the new decision.
  if (persist) {
    UpdateContentSetting(requesting_origin, embedding_origin, setting, is_one_time);
  }
  if (callback) {
    std::move(callback).Run(setting);
  }
}

void PermissionContextBase::UpdateContentSetting(const GURL& requesting_origin,
                                                 const GURL& embedding_origin,
                                                 ContentSetting setting, bool is_one_time) {
  if (HostContentSettingsMap* map = settings_map()) {
    // A lasting grant keeps when the site last used it, for the review of
    // unused permissions.
    content_settings::ContentSettingConstraints constraints;
    // All three conditions have to hold: a block, or an allow with `is_one_time` true, passes
    // false here even if the type can track visits.
    constraints.set_track_last_visit_for_autoexpiration(
        setting == CONTENT_SETTING_ALLOW && !is_one_time &&
        content_settings::CanTrackLastVisit(content_settings_type_));
    map->SetContentSettingDefaultScope(requesting_origin,
                                       EmbeddingOrRequesting(embedding_origin, requesting_origin),
                                       content_settings_type_, setting, constraints);
  }
}

void PermissionContextBase::CleanUpRequest(const PermissionRequestID& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Destroys the entry together with a callback that no decision has used, without running it. An
  // ID that is not pending erases nothing.
  pending_requests_.erase(id.ToString());
}

}  // namespace permissions

/*
 * Answers the localhost-access hook's questions for one profile from two sources: the allow-list
 * says which sites may ask, and the content setting says what is granted or blocked. The setting
 * is looked up afresh through Map() on each query, so nothing is cached here and a changed setting
 * counts from the next query. Either source may be null, which never grants anything.
 */
#include "browser/zelko_localhost_access_delegate.h"

#include "base/logging.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/localhost_permission/localhost_permission_allowlist.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

ZelkoLocalhostAccessDelegate::ZelkoLocalhostAccessDelegate(
    content::BrowserContext* context,
    localhost_permission::LocalhostPermissionAllowlist* allowlist)
    : context_(context), allowlist_(allowlist) {}

ZelkoLocalhostAccessDelegate::~ZelkoLocalhostAccessDelegate() = default;

bool ZelkoLocalhostAccessDelegate::CanAskForPermission(const GURL& site) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return allowlist_ && allowlist_->CanAskForPermission(site);
}

std::optional<zelko::LocalhostAccessDelegate::PermissionStatus>
ZelkoLocalhostAccessDelegate::GetTabPermissionStatus(int frame_tree_node_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::WebContents* web_contents =
      content::WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  // A missing tab and an undecided one are different answers: nullopt here, but kAsk below for a
  // tab that has committed nothing or a profile without a map.
  if (!web_contents) {
    return std::nullopt;
  }
  content::NavigationEntry* entry = web_contents->GetController().GetLastCommittedEntry();
  HostContentSettingsMap* map = Map();
  if (!entry || !map) {
    return PermissionStatus::kAsk;
  }
  const GURL site = entry->GetURL();
  // The site fills both URL slots, as in IsAllowedByContentSetting, so both methods read the same
  // rule for the same site.
  switch (map->GetContentSetting(site, site, ContentSettingsType::ZELKO_LOCALHOST_ACCESS)) {
    case CONTENT_SETTING_ALLOW:
      return PermissionStatus::kGranted;
    case CONTENT_SETTING_BLOCK:
      return PermissionStatus::kDenied;
    default:
      return PermissionStatus::kAsk;
  }
}

bool ZelkoLocalhostAccessDelegate::IsAllowedByContentSetting(const GURL& site) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a map the answer is false, so a profile that has no content settings is refused.
  HostContentSettingsMap* map = Map();
  return map && map->GetContentSetting(site, site, ContentSettingsType::ZELKO_LOCALHOST_ACCESS) ==
                    CONTENT_SETTING_ALLOW;
}

void ZelkoLocalhostAccessDelegate::RequestPermissionAndReloadOnGrant(int frame_tree_node_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(1) << "ZelkoLocalhostAccessDelegate: no permission prompt; frame " << frame_tree_node_id
          << " keeps its refusal";
}

HostContentSettingsMap* ZelkoLocalhostAccessDelegate::Map() const {
  Profile* profile = Profile::FromBrowserContext(context_);
  return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
}

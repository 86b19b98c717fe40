/*
 * Collects, per tab, the content-setting types that were blocked in the current main document.
 * Load reports from the tab's frames add to one shared set through OnContentBlocked,
 * IsContentBlocked reads it, and a committed main-frame navigation to a new document empties it.
 */
#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"

#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"

namespace content_settings {

PageSpecificContentSettings::PageSpecificContentSettings(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<PageSpecificContentSettings>(*web_contents) {}

PageSpecificContentSettings::~PageSpecificContentSettings() = default;

// static
PageSpecificContentSettings* PageSpecificContentSettings::GetForPage(
    content::WebContents* web_contents) {
  return FromWebContents(web_contents);
}

bool PageSpecificContentSettings::IsContentBlocked(ContentSettingsType type) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return blocked_.count(type) > 0;
}

void PageSpecificContentSettings::OnContentBlocked(ContentSettingsType type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  blocked_.insert(type);
}

void PageSpecificContentSettings::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  // Subframe navigations, navigations that never commit and same-document ones (a fragment change,
  // say) leave the page in place, so what it had blocked must stay recorded.
  if (navigation_handle->IsInPrimaryMainFrame() && navigation_handle->HasCommitted() &&
      !navigation_handle->IsSameDocument()) {
    blocked_.clear();
  }
}

void PageSpecificContentSettings::DocumentLoadedInFrame(
    content::RenderFrameHost* frame, const content::DocumentLoadReport& report) {
  for (int type : report.blocked_content_types) {
    // The report carries plain integers, so the range is checked before the cast; NUM_TYPES itself
    // and negative values are dropped.
    if (type >= 0 && type < static_cast<int>(ContentSettingsType::NUM_TYPES)) {
      OnContentBlocked(static_cast<ContentSettingsType>(type));
    }
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(PageSpecificContentSettings);

}  // namespace content_settings

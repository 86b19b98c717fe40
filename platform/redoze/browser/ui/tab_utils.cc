/*
 * Mutes a tab and stores the reason as user data on its WebContents, so the record lives as long
 * as the tab.
 */
#include "redoze/browser/ui/tab_utils.h"

#include "content/public/browser/web_contents.h"

LastMuteMetadata::LastMuteMetadata(content::WebContents* contents)
    : content::WebContentsUserData<LastMuteMetadata>(*contents) {}

LastMuteMetadata::~LastMuteMetadata() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(LastMuteMetadata);

bool SetTabAudioMuted(content::WebContents* contents, bool mute, TabMutedReason reason,
                      const std::string& extension_id) {
  // Rejects both mismatches in one comparison: kExtension with an empty id, and another reason
  // with an id.
  if (!contents || (reason == TabMutedReason::kExtension) == extension_id.empty()) {
    return false;
  }
  contents->SetAudioMuted(mute);
  LastMuteMetadata::CreateForWebContents(contents);
  LastMuteMetadata* metadata = LastMuteMetadata::FromWebContents(contents);
  metadata->reason = reason;
  metadata->extension_id = extension_id;
  return true;
}

// Unmuting records a reason too, so a value other than kNone doesn't mean the tab is muted now.
TabMutedReason GetTabAudioMutedReason(content::WebContents* contents) {
  LastMuteMetadata* metadata = contents ? LastMuteMetadata::FromWebContents(contents) : nullptr;
  return metadata ? metadata->reason : TabMutedReason::kNone;
}

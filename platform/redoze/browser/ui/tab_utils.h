// The platform's tab-mute helper: mutes or unmutes a tab's audio and keeps
// why it was last muted, so a later unmute by another hand (an extension,
// the user) can tell whose mute it undoes.
//
// UI thread.
#ifndef REDOZE_BROWSER_UI_TAB_UTILS_H_
#define REDOZE_BROWSER_UI_TAB_UTILS_H_

#include <string>

#include "content/public/browser/web_contents_user_data.h"

namespace content {
class WebContents;
}

// Why a tab is muted (the numbers are the platform's).
enum class TabMutedReason {
  kNone = 0,
  // An extension did it; its id is kept.
  kExtension = 1,
  // The user did, from the browser's own menus and commands.
  kContextMenu = 2,
};

// What the last change of a tab's mute recorded.
class LastMuteMetadata : public content::WebContentsUserData<LastMuteMetadata> {
 public:
  ~LastMuteMetadata() override;

  TabMutedReason reason = TabMutedReason::kNone;
  // Set only for kExtension.
  std::string extension_id;

 private:
  friend class content::WebContentsUserData<LastMuteMetadata>;
  explicit LastMuteMetadata(content::WebContents* contents);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

// Mutes (or unmutes) `contents` and records `reason`, with `extension_id`
// for kExtension. False, and nothing changes, for kExtension without an id
// or a non-extension reason with one.
bool SetTabAudioMuted(content::WebContents* contents, bool mute, TabMutedReason reason,
                      const std::string& extension_id);

// kNone for a tab never muted through the helper.
TabMutedReason GetTabAudioMutedReason(content::WebContents* contents);

#endif  // REDOZE_BROWSER_UI_TAB_UTILS_H_

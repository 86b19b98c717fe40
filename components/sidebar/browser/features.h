// Features of the sidebar.
#ifndef COMPONENTS_SIDEBAR_BROWSER_FEATURES_H_
#define COMPONENTS_SIDEBAR_BROWSER_FEATURES_H_

#include "base/feature_list.h"

namespace sidebar::features {

// The sidebar shown by default on the stable channel for the users of a
// rollout; its parameter opens the assistant panel once.
BASE_DECLARE_FEATURE(kSidebarShowAlwaysOnStable);
inline constexpr char kOpenOneShotMirvelPanelParam[] = "open_one_shot_mirvel_panel";
bool ShouldOpenOneShotMirvelPanel();

// The media playlist and its sidebar item.
BASE_DECLARE_FEATURE(kPlaylist);

}  // namespace sidebar::features

#endif  // COMPONENTS_SIDEBAR_BROWSER_FEATURES_H_

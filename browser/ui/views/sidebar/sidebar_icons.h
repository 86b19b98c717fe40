// The sidebar's, the side panel's and the picture-in-picture window's
// icons, drawn from code at any size and colour.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ICONS_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ICONS_H_

#include "ui/gfx/vector_icon.h"

namespace sidebar_icons {

// A const object at namespace scope is local to its file unless declared extern. These
// declarations, included by the file with the definitions, are what let other files link to the
// icons, so a new icon needs a line here as well as its definition.
extern const gfx::VectorIcon kMirvelCloseIcon;
extern const gfx::VectorIcon kMirvelFullscreenOnIcon;
extern const gfx::VectorIcon kMirvelPictureInPictureReturnIcon;
extern const gfx::VectorIcon kMirvelPreviousOutlineIcon;
extern const gfx::VectorIcon kMirvelNextOutlineIcon;
extern const gfx::VectorIcon kMirvelProductZelkoWalletIcon;
extern const gfx::VectorIcon kMirvelProductBookmarksIcon;
extern const gfx::VectorIcon kMirvelReadingListIcon;
extern const gfx::VectorIcon kMirvelHistoryIcon;
extern const gfx::VectorIcon kMirvelProductPlaylistIcon;
extern const gfx::VectorIcon kMirvelProductZelkoMirvelIcon;
extern const gfx::VectorIcon kMirvelProductZelkoTalkIcon;
extern const gfx::VectorIcon kMirvelSettingsIcon;
extern const gfx::VectorIcon kMirvelPlusAddIcon;
extern const gfx::VectorIcon kSidebarItemsUpArrowIcon;
extern const gfx::VectorIcon kSidebarItemsDownArrowIcon;
// Stroked 3 units wide where the other line icons use 2, so it looks heavier than they do at the
// same size.
extern const gfx::VectorIcon kSidebarItemAddedCheckIcon;
extern const gfx::VectorIcon kSidebarEditIcon;
extern const gfx::VectorIcon kSidebarTrashIcon;

}  // namespace sidebar_icons

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_ICONS_H_

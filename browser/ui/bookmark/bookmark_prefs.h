// The bookmark bar's three modes (always, never, only on the new tab page),
// stored in "bookmark_bar.show_on_all_tabs" and
// "zelko.always_show_bookmark_bar_on_ntp".
#ifndef BROWSER_UI_BOOKMARK_BOOKMARK_PREFS_H_
#define BROWSER_UI_BOOKMARK_BOOKMARK_PREFS_H_

#include <memory>

class KeyedService;
class PrefService;
namespace content {
class BrowserContext;
}
namespace user_prefs {
class PrefRegistrySyncable;
}

inline constexpr char kAlwaysShowBookmarkBarOnNTP[] = "zelko.always_show_bookmark_bar_on_ntp";
inline constexpr char kShowAllBookmarksButton[] = "zelko.bookmarks.show_all_bookmarks_button";
inline constexpr char kShowBookmarkBarOnAllTabs[] = "bookmark_bar.show_on_all_tabs";

enum class BookmarkBarState : int { kAlways = 0, kNever = 1, kNtp = 2 };

// Writes both preferences; any value other than always and the new tab page
// hides the bar.
void SetBookmarkBarState(BookmarkBarState state, PrefService* prefs);
BookmarkBarState GetBookmarkBarState(const PrefService* prefs);
// The toggle of the window command and of the context menu's bar item:
// never becomes always, always never, and the new-tab-page mode always.
void ToggleBookmarkBarMode(PrefService* prefs);

class GURL;
class Profile;

// On a new tab page ("redoze://newtab/", "redoze://new-tab-page/",
// "redoze://new-tab-page-third-party/"): the product's preference, unless
// policy forces the bar off on all tabs. Elsewhere: false.
bool ShouldShowBookmarkBarOnPage(const PrefService* prefs, const GURL& url);

// Keeps the windows of a profile (and of its private profiles) in step with
// "zelko.always_show_bookmark_bar_on_ntp". A keyed service made with its
// profile; lives on the UI thread.
std::unique_ptr<KeyedService> BuildBookmarkPrefsService(content::BrowserContext* context);

// The bookmark preferences service's own key.
void RegisterBookmarkPrefsServicePrefs(user_prefs::PrefRegistrySyncable* registry);

#endif  // BROWSER_UI_BOOKMARK_BOOKMARK_PREFS_H_

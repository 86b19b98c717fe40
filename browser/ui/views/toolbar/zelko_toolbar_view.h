// The product's toolbar: the platform's toolbar with the window draggable
// by its background, the bookmark star right after the reload button
// (filled while the active page is bookmarked; shown by its preference and
// the bookmark-editing one, never in guest windows), the wallet button right
// after the location bar (shown by the wallet's feature, allowance,
// preferences and the kind of window), the avatar button just before the
// app menu, a left padding while vertical tabs show without a window title,
// and refreshes when the bookmark-editing preference changes.
//
// Lives on the UI thread; one per window.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_ZELKO_TOOLBAR_VIEW_H_
#define BROWSER_UI_VIEWS_TOOLBAR_ZELKO_TOOLBAR_VIEW_H_

#include "base/scoped_observation.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/prefs/pref_member.h"
#include "redoze/browser/profiles/profile_attributes_storage.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

class WalletButton;
class ZelkoToolbarBookmarkButton;

class ZelkoToolbarView : public ToolbarView,
                         public views::ViewObserver,
                         public ProfileAttributesStorage::Observer,
                         public bookmarks::BookmarkModelObserver {
  METADATA_HEADER(ZelkoToolbarView, ToolbarView)

 public:
  // The window-part codes of the platform's hit test.
  static constexpr int kHitTestCaption = 5;
  static constexpr int kHitTestClient = 6;
  // The wallet button reacts to the left and the middle mouse button.
  static constexpr int kWalletTriggerFlags = 0x1800;
  static constexpr int kVerticalTabsLeftPadding = 80;

  ZelkoToolbarView(Browser* browser, BrowserView* browser_view);
  ~ZelkoToolbarView() override;

  WalletButton* wallet_button() const { return wallet_button_; }
  // Null before Init and outside the normal display mode.
  ZelkoToolbarBookmarkButton* bookmark_button() const { return bookmark_button_; }
  int updates_for_testing() const { return updates_; }

  // ToolbarView:
  void Init() override;
  void Update(content::WebContents* contents) override;
  void LoadImages() override;
  views::View* GetBookmarkBubbleAnchor() override;

  // bookmarks::BookmarkModelObserver: the star follows the active page.
  void BookmarkModelChanged() override;

  // views::ViewObserver:
  void OnChildViewAdded(views::View* observed_view, views::View* child) override;
  // ProfileAttributesStorage::Observer: the avatar and menus follow.
  void OnProfileAdded(const base::FilePath& profile_path) override;
  void OnProfileWasRemoved(const base::FilePath& profile_path,
                           const std::u16string& profile_name) override;
  bool observes_profile_list() const { return profile_list_observation_.IsObserving(); }

 protected:
  std::unique_ptr<LocationBarView> CreateLocationBar() override;
  std::unique_ptr<DownloadToolbarButtonViewDurezevi> CreateDownloadButton() override;
  // The product's button class for every button of the toolbar.
  std::unique_ptr<ToolbarButton_DurezeviImpl> CreateToolbarButton(
      views::Button::PressedCallback callback, ToolbarButton_DurezeviImpl::Icon icon) override;
  // The app menu button that colours its highlight by the update's severity.
  std::unique_ptr<BrowserAppMenuButton> CreateAppMenuButton(
      views::Button::PressedCallback callback) override;
  void OnThemeChanged() override;

 private:
  void RefreshWalletButtonVisibility();
  void OnBookmarkEditingPrefChanged();
  void OnWideLocationBarPrefChanged();
  void ApplyVerticalTabPadding();
  // The star's visibility, and its state for `contents`' page (null: the
  // active tab's).
  void UpdateBookmarkButton(content::WebContents* contents);
  void OnBookmarkButtonPressed();

  BooleanPrefMember bookmark_editing_pref_;
  WalletButton* wallet_button_ = nullptr;
  BooleanPrefMember wallet_icon_pref_;
  BooleanPrefMember wallet_private_pref_;
  BooleanPrefMember wide_location_bar_pref_;
  BooleanPrefMember vertical_tabs_pref_;
  BooleanPrefMember vertical_tabs_title_pref_;
  ZelkoToolbarBookmarkButton* bookmark_button_ = nullptr;
  BooleanPrefMember show_bookmarks_button_pref_;
  bool extras_initialized_ = false;
  int updates_ = 0;
  base::ScopedObservation<views::View, views::ViewObserver> container_observation_{this};
  base::ScopedObservation<ProfileAttributesStorage, ProfileAttributesStorage::Observer>
      profile_list_observation_{this};
  base::ScopedObservation<bookmarks::BookmarkModel, bookmarks::BookmarkModelObserver>
      bookmark_model_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_ZELKO_TOOLBAR_VIEW_H_

// The product's location bar: the platform's bar with the IPFS button and
// the actions container (separator and shields button) at its trailing
// edge, both hidden while the user edits the omnibox or its popup is open;
// a pill-shaped focus ring, in the product's colour in private and Tor
// windows; a soft shadow while the pointer hovers the bar and the caret is
// not showing; the IPFS logo and label for pages the local IPFS node
// resolves; and the command palette closing when the omnibox loses focus.
//
// Lives on the UI thread; owned by the toolbar's view tree.
#ifndef BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_LOCATION_BAR_VIEW_H_
#define BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_LOCATION_BAR_VIEW_H_

#include <memory>
#include <vector>

#include "base/scoped_observation.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"

class IPFSLocationView;
class ViewShadow;
class ZelkoActionsContainer;

class ZelkoLocationBarView : public LocationBarView, public views::ViewObserver {
  METADATA_HEADER(ZelkoLocationBarView, LocationBarView)

 public:
  // The focus ring of private and Tor windows.
  static constexpr ui::ColorId kPrivateFocusRingColorId = 1234;
  static constexpr ui::ColorId kShadowColorId = 1235;
  // The location icon's label for pages the local IPFS node resolves.
  static constexpr int kLocalIpfsLabelMessageId = IDS_LOCAL_IPFS_LOCATION_LABEL;

  ZelkoLocationBarView(Browser* browser, Profile* profile, bool is_popup_mode);
  ~ZelkoLocationBarView() override;

  ZelkoActionsContainer* actions_container() const { return actions_container_; }
  IPFSLocationView* ipfs_location_view() const { return ipfs_location_view_; }
  ViewShadow* shadow() const { return shadow_.get(); }
  // Whether the page actions are hidden now (an edit or the popup).
  bool ShouldHidePageActions() const;
  // PageActionIconViewDelegate: while typing.
  bool ShouldHidePageActionIcons() const override { return ShouldHidePageActions(); }
  // A page the local IPFS node resolves ("ipfs" or "ipns", resolve method
  // 2, IPFS on for the profile).
  bool IsLocalNodeIpfsPage() const;
  bool hovered() const { return hovered_; }

  // LocationBarView:
  void Init() override;
  void Update(content::WebContents* contents) override;
  void OnChanged() override;
  void OnOmniboxBlurred() override;
  void RefreshBackground() override;
  std::vector<views::View*> GetTrailingViews() override;
  std::unique_ptr<PageActionIconContainerView> CreatePageActionIconContainer(
      const PageActionIconParams& params) override;
  // Every chip is the product's chip button.
  std::unique_ptr<OmniboxChipButton_DurezeviImpl> CreateChipButton(
      views::Button::PressedCallback callback) override;
  LocationIconView::Image GetLocationIcon() override;
  int GetFocusRingRadius() const override;
  gfx::Size CalculatePreferredSize() const override;

  // views::View:
  void AddedToWidget() override;
  void OnThemeChanged() override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;

  // views::ViewObserver:
  void OnViewVisibilityChanged(views::View* observed_view, views::View* starting_view) override;

 protected:
  std::unique_ptr<OmniboxViewViews> CreateOmniboxView() override;

 private:
  void SetupShadow();
  content::WebContents* GetActiveWebContents() const;

  std::unique_ptr<ViewShadow> shadow_;
  ZelkoActionsContainer* actions_container_ = nullptr;
  IPFSLocationView* ipfs_location_view_ = nullptr;
  bool hovered_ = false;
  base::ScopedObservation<views::View, views::ViewObserver> ipfs_observation_{this};
  base::ScopedObservation<views::View, views::ViewObserver> actions_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_LOCATION_BAR_VIEW_H_

// The pill in the location bar shown while the current page is also
// reachable over IPFS; pressing it opens the page's IPFS address in a new
// foreground tab of the profile's last active window.
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef BROWSER_UI_VIEWS_LOCATION_BAR_IPFS_LOCATION_VIEW_H_
#define BROWSER_UI_VIEWS_LOCATION_BAR_IPFS_LOCATION_VIEW_H_

#include "framework/resources/locale_message_ids.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/view.h"
#include "url/gurl.h"

class Profile;

namespace content {
class WebContents;
}

class IPFSLocationButton : public views::LabelButton {
 public:
  static constexpr SkColor kBackgroundColor = 0xFF6A3785;
  static constexpr SkColor kIconColor = 0xFFF0F2FF;
  // Fainter than the platform's ripple: the pill is dark.
  static constexpr float kInkDropVisibleOpacity = 0.06f;

  explicit IPFSLocationButton(Profile* profile);
  ~IPFSLocationButton() override;

  const GURL& ipfs_location() const { return ipfs_location_; }
  void set_ipfs_location(const GURL& location) { ipfs_location_ = location; }
  // The pill's corner radius: half the height (0 below 2: a plain
  // rectangle).
  int GetCornerRadius() const { return height() / 2; }
  // Opens the address (the press handler).
  void OpenIpfsLocation();

  // views::View:
  void Layout() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  GURL ipfs_location_;
  Profile* profile_;
};

class IPFSLocationView : public views::View {
  METADATA_HEADER(IPFSLocationView, views::View)

 public:
  // The button's label (the product's message).
  static constexpr int kLabelMessageId = IDS_IPFS_LOCATION_LABEL;

  explicit IPFSLocationView(Profile* profile);
  ~IPFSLocationView() override;

  // Shows the button while `show` and the tab's page has an IPFS address;
  // keeps the address either way. Nothing changes without a tab or without
  // the tab's IPFS helper.
  void Update(content::WebContents* contents, bool show);
  IPFSLocationButton* button() const { return button_; }

 private:
  IPFSLocationButton* button_;
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_IPFS_LOCATION_VIEW_H_

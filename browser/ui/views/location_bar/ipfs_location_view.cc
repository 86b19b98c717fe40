/*
 * Update reads the tab's resolved address from its IPFS helper, shows or hides the pill and stores
 * the address in the button. A later press opens that stored address without asking the tab again,
 * in a window looked up at the time of the press. The button paints its own background, cube and
 * text.
 */
#include "browser/ui/views/location_bar/ipfs_location_view.h"

#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "ui/gfx/canvas.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace {

// The profile's last active tabbed window (same original profile), closing
// windows included.
Browser* FindTabbedBrowser(Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  // Ordered by activation, so the first match is the most recently used one; popups and other
  // window types are passed over.
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->is_type_normal() &&
        browser->profile()->GetOriginalProfile() == profile->GetOriginalProfile()) {
      return browser;
    }
  }
  return nullptr;
}

// The focus ring's and the ripple's shape: the pill, its corners half the
// button's height.
class HalfHeightPillGenerator : public views::HighlightPathGenerator {
 public:
  std::optional<views::HighlightPath> GetRoundRect(const gfx::Rect& rect) const override {
    // A 22 high button gets a radius of 11, the same as GetCornerRadius, so ring and ripple follow
    // the painted pill.
    return views::HighlightPath{rect, rect.height() / 2};
  }
};

}  // namespace

IPFSLocationButton::IPFSLocationButton(Profile* profile)
    : views::LabelButton(PressedCallback(),
                         omnibox_ui::LocalizedString(IPFSLocationView::kLabelMessageId)),
      profile_(profile) {
  // Set here rather than passed to the base constructor because it binds this. The button owns the
  // callback, so the unretained pointer does not outlast it.
  SetCallback(base::BindRepeating(&IPFSLocationButton::OpenIpfsLocation, base::Unretained(this)));
  label()->SetEnabledColor(SK_ColorWHITE);
  if (views::InkDropHost* ink_drop = views::InkDrop::Get(this)) {
    ink_drop->SetMode(views::InkDropHost::InkDropMode::kOn);
    ink_drop->SetVisibleOpacity(kInkDropVisibleOpacity);
  }
  SetBorder(views::CreateEmptyBorder(gfx::Insets(2)));
  views::HighlightPathGenerator::Install(this, std::make_unique<HalfHeightPillGenerator>());
}

IPFSLocationButton::~IPFSLocationButton() {
  profile_ = nullptr;
}

void IPFSLocationButton::OpenIpfsLocation() {
  Browser* browser = FindTabbedBrowser(profile_);
  // An empty GURL is not valid either, so a press before any address is stored does nothing.
  if (!browser || !ipfs_location_.is_valid()) {
    return;
  }
  browser->AddTabAt(ipfs_location_, -1, /*foreground=*/true);
}

void IPFSLocationButton::Layout() {
  views::LabelButton::Layout();
}

void IPFSLocationButton::OnPaint(gfx::Canvas* canvas) {
  const int radius = GetCornerRadius();
  // The radius is 0 for heights 0 and 1.
  if (radius > 0) {
    canvas->FillRoundRect(GetLocalBounds(), radius, kBackgroundColor);
  } else {
    canvas->FillRect(GetLocalBounds(), kBackgroundColor);
  }
  // The "open in IPFS" cube, after the text.
  const gfx::Point c(width() - 10, height() / 2);
  // A hexagon 10 wide and 12 high. In a 100 by 22 button its centre is (90, 11) and it spans x 85
  // to 95 and y 5 to 17.
  canvas->FillPolygon({{c.x, c.y - 6}, {c.x + 5, c.y - 3}, {c.x + 5, c.y + 3}, {c.x, c.y + 6},
                       {c.x - 5, c.y + 3}, {c.x - 5, c.y - 3}},
                      kIconColor);
  // At width 100 the text runs from 8 to 82, which stops 3 short of the cube. The max keeps the
  // width from going negative in a very narrow button.
  canvas->DrawStringRect(GetText(), label()->font_list(), SK_ColorWHITE,
                         gfx::Rect(8, 0, std::max(0, width() - 26), height()));
}

IPFSLocationView::IPFSLocationView(Profile* profile) {
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(1, 3, 1, 3)));
  // Hidden until an Update finds a valid address.
  SetVisible(false);
  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), 0));
  layout->set_main_axis_alignment(views::LayoutAlignment::kCenter);
  layout->set_cross_axis_alignment(views::LayoutAlignment::kCenter);
  button_ = AddChildView(std::make_unique<IPFSLocationButton>(profile));
  // The 32 covers the 26 that OnPaint reserves around the text plus 6 to spare; change the two
  // together or the label may be cut.
  button_->SetPreferredSize(gfx::Size(
      gfx::GetStringWidth(button_->GetText(), button_->label()->font_list()) + 32, 22));
}

IPFSLocationView::~IPFSLocationView() = default;

void IPFSLocationView::Update(content::WebContents* contents, bool show) {
  if (!contents) {
    return;
  }
  ipfs::IpfsTabHelper* helper = ipfs::IpfsTabHelper::FromWebContents(contents);
  if (!helper) {
    return;
  }
  const GURL location = helper->GetIpfsResolvedURL();
  // A page without an IPFS address yields an invalid GURL, which hides the pill even when show is
  // true.
  SetVisible(show && location.is_valid());
  // Stored even when hidden, so an address from an earlier page does not linger in the button.
  button_->set_ipfs_location(location);
}

BEGIN_METADATA(IPFSLocationView, "browser/ui/views/location_bar/ipfs_location_view")

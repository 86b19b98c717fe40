/*
 * Paints a brand mark with its name and, while an upgrade is available, a pill-shaped button to
 * its right. The parent view asks the checker once, at construction, and the answer comes back
 * through OnUpdateStatus, which keeps the visible state, the preferred width and the layout in
 * step. Theme changes pass through UpdateLogo, which picks the name's colour from the brightness
 * of the toolbar. A press on the button ends in OnButtonPressed, which reuses an open tab where it
 * can.
 */
#include "browser/ui/views/tabs/talvex_brand_view.h"

#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/font_list.h"
#include "ui/views/widget/widget.h"

namespace {

// Used both to look for an open tab and to open a new one; the two must agree or each press would
// add a tab.
constexpr char kAboutPage[] = "redoze://help/";

}  // namespace

UpdateStatusChecker::~UpdateStatusChecker() = default;

void UpdateStatusChecker::CheckForUpdate(base::OnceCallback<void(int)> callback) {
  // A regular or a critical update staged for the relaunch; nothing for an
  // up-to-date browser or a failed check.
  const UpgradeDetector* detector = UpgradeDetector::GetInstance();
  // A null detector counts as no upgrade. The callback runs inside this call, so whatever it
  // touches must be ready beforehand.
  std::move(callback).Run(detector && detector->is_upgrade_available() ? kUpgradeAvailable
                                                                       : kNoUpgrade);
}

TalvexBrandLogoView::TalvexBrandLogoView() {
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(6, 12, 6, 0)));
}
TalvexBrandLogoView::~TalvexBrandLogoView() = default;

void TalvexBrandLogoView::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect r = GetContentsBounds();
  // The mark, then the name in the toolbar's contrast colour.
  const gfx::Point c(r.x() + 10, r.y() + r.height() / 2);
  // The mark reaches from 8 left to 8 right of the centre, that is x 2 to 18 of the contents,
  // which leaves 6 before the name at 24.
  canvas->FillPolygon({{c.x - 8, c.y - 8}, {c.x + 8, c.y - 8}, {c.x + 6, c.y + 4}, {c.x, c.y + 9},
                       {c.x - 6, c.y + 4}},
                      0xFFFB542B);
  canvas->DrawStringRect(l10n_util::GetStringUTF16(IDS_TALVEX_BRAND_NAME),
                         gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold),
                         dark_ ? SK_ColorWHITE : 0xFF1D1F25,
                         gfx::Rect(r.x() + 24, r.y(), std::max(0, r.width() - 24), r.height()));
}

BEGIN_METADATA(TalvexBrandLogoView, "talvex/browser/ui/views/tabs/talvex_brand_logo_view")

TalvexBrandNewUpdateView::TalvexBrandNewUpdateView() {
  SetTooltipText(l10n_util::GetStringUTF16(IDS_TALVEX_BRAND_UPDATE_TOOLTIP));
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(6, 12, 6, 0)));
}
TalvexBrandNewUpdateView::~TalvexBrandNewUpdateView() = default;

void TalvexBrandNewUpdateView::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect r = GetContentsBounds();
  // Half the height as radius gives round ends: a 32 high view less its 6 and 6 border is 20 high,
  // so the radius is 10.
  canvas->FillRoundRect(r, r.height() / 2, 0xFF3F39E8);
  canvas->DrawStringRect(l10n_util::GetStringUTF16(IDS_TALVEX_BRAND_UPDATE_LABEL),
                         gfx::FontList().DeriveWithSizeDelta(-1), SK_ColorWHITE, r,
                         gfx::Canvas::TEXT_ALIGN_CENTER);
}

BEGIN_METADATA(TalvexBrandNewUpdateView, "talvex/browser/ui/views/tabs/talvex_brand_new_update_view")

TalvexBrandView::TalvexBrandView(Browser* browser) : browser_(browser) {
  logo_view_ = AddChildView(std::make_unique<TalvexBrandLogoView>());
  // Needs logo_view_ to be set. There is no widget yet, so this picks the light variant;
  // OnThemeChanged calls it again.
  UpdateLogo();
  update_button_ = AddChildView(std::make_unique<TalvexBrandNewUpdateView>());
  update_button_->SetVisible(show_update_button_);
  update_button_->SetCallback(
      base::BindRepeating(&TalvexBrandView::OnButtonPressed, base::Unretained(this)));
  update_checker_ = std::make_unique<UpdateStatusChecker>();
  // Must come after update_button_ is created, since OnUpdateStatus runs before this call returns
  // and uses the button when an upgrade waits.
  update_checker_->CheckForUpdate(
      base::BindOnce(&TalvexBrandView::OnUpdateStatus, base::Unretained(this)));
}

TalvexBrandView::~TalvexBrandView() {
  update_checker_.reset();
  // The child views belong to the view tree and go with the base class; only the pointers are
  // dropped here.
  logo_view_ = nullptr;
  update_button_ = nullptr;
}

void TalvexBrandView::OnUpdateStatus(int status) {
  // The checker reports 0 when an upgrade waits (the only status that
  // asks for the button) and 3 otherwise.
  const bool show = status == UpdateStatusChecker::kUpgradeAvailable;
  // Compares the derived flag, not the status, so going from 3 to 1 does nothing, nor does a first
  // answer of 3.
  if (show == show_update_button_) {
    return;
  }
  show_update_button_ = show;
  update_button_->SetVisible(show);
  // The preferred width moves between 91 and 167, so the parent has to hear of it as well.
  PreferredSizeChanged();
  Layout();
}

void TalvexBrandView::OnButtonPressed() {
  // The About page, in one tab only.
  TabStripModel* model = browser_->tab_strip_model();
  for (int i = 0; i < model->count(); ++i) {
    if (model->GetWebContentsAt(i)->GetVisibleURL() == GURL(kAboutPage)) {
      model->ActivateTabAt(i);
      return;
    }
  }
  browser_->AddTabAt(GURL(kAboutPage), -1, /*foreground=*/true);
}

void TalvexBrandView::UpdateLogo() {
  bool dark = false;
  if (GetWidget() && GetColorProvider()) {
    const SkColor toolbar = GetColor(kColorToolbar, SK_ColorWHITE);
    // Weighted brightness from 0 to 255, as the weights add up to 1000. Pure green gives 149 and
    // counts as light, pure red gives 76 and counts as dark.
    dark = (SkColorGetR(toolbar) * 299 + SkColorGetG(toolbar) * 587 + SkColorGetB(toolbar) * 114) /
               1000 <
           128;
  }
  logo_view_->set_dark(dark);
}

gfx::Size TalvexBrandView::CalculatePreferredSize() const {
  const gfx::Insets insets = GetInsets();
  return gfx::Size(insets.width() + (show_update_button_ ? kContentWidthWithUpdate : kContentWidth),
                   insets.height() + kContentHeight);
}

void TalvexBrandView::Layout() {
  ++layouts_;
  const gfx::Rect r = GetContentsBounds();
  logo_view_->SetBounds(r.x(), r.y(), kContentWidth, kContentHeight);
  // Placed even while hidden, in the 167 - 91 = 76 to the right of the logo.
  update_button_->SetBounds(r.x() + kContentWidth, r.y(), kContentWidthWithUpdate - kContentWidth,
                            kContentHeight);
  LayoutImmediatelyIfNeeded();
}

void TalvexBrandView::OnThemeChanged() {
  UpdateLogo();
  update_button_->SetVisible(show_update_button_);
  SchedulePaint();
}

BEGIN_METADATA(TalvexBrandView, "talvex/browser/ui/views/tabs/talvex_brand_view")

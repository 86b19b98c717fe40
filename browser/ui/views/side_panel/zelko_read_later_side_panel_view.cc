/*
 * Frames side panels and holds each one back until its page can be seen. The base constructor
 * marks the content proxy unavailable; a panel then hands its page's view to the base to watch,
 * and the first notice that finds that view visible ends the watch and marks the proxy available.
 * Headers come about in two ways: the base builds one whose pieces are placed by hand, while the
 * reading-list panel builds its own with layout managers and leaves the base's unset. Both use the
 * same close button, which runs whatever callback it was given.
 */
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/side_panel/read_later_side_panel_web_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/models/image_model.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace {

constexpr int kHeaderHeight = 56;
constexpr int kHeaderIconSize = 20;

}  // namespace

SidePanelCloseButton::SidePanelCloseButton(PressedCallback callback)
    : views::Button(std::move(callback)) {
  SetTooltipText(l10n_util::GetStringUTF16(IDS_SIDE_PANEL_CLOSE));
}

SidePanelCloseButton::~SidePanelCloseButton() = default;

// With the 20-pixel icon this gives 24 by 24, the size LayoutPanelHeader also sets by hand.
gfx::Size SidePanelCloseButton::CalculatePreferredSize() const {
  return {kIconSize + 4, kIconSize + 4};
}

void SidePanelCloseButton::OnPaint(gfx::Canvas* canvas) {
  // Only the hovered state gets the other colour; a pressed button is drawn like an idle one.
  const SkColor color = GetColor(GetState() == ButtonState::kHovered
                                     ? kColorSidePanelHeaderButtonIconHovered
                                     : kColorSidePanelHeaderButtonIcon,
                                 0xFF495057);
  // Centres the icon: in a 24-pixel square it starts at (24 - 20) / 2 = 2 on both axes.
  gfx::PaintVectorIcon(canvas, sidebar_icons::kMirvelCloseIcon,
                       gfx::Point((width() - kIconSize) / 2, (height() - kIconSize) / 2), kIconSize,
                       color);
}

BEGIN_METADATA(SidePanelCloseButton, "browser/ui/views/side_panel/zelko_read_later_side_panel_view")

ZelkoSidePanelViewBase::ZelkoSidePanelViewBase() {
  // Runs before any derived constructor, so the proxy that content_available() reads exists from
  // the start.
  GetOrCreateSidePanelContentProxy(this)->SetAvailable(false);
  SetBackground(views::CreateThemedSolidBackground(kColorSidePanelHeaderBackground));
}

ZelkoSidePanelViewBase::~ZelkoSidePanelViewBase() {
  // The watched view can be a child, and views::View deletes its children only after this body, so
  // the observation ends while its source still exists.
  web_view_observation_.Reset();
}

bool ZelkoSidePanelViewBase::content_available() const {
  const std::shared_ptr<SidePanelContentProxy>& proxy = *GetProperty(kSidePanelContentProxyKey);
  return proxy && proxy->IsAvailable();
}

// The observation holds one source at a time, so watching another view needs the first one reset.
void ZelkoSidePanelViewBase::StartObservingWebViewVisibilityChange(views::View* web_view) {
  web_view_observation_.Observe(web_view);
}

void ZelkoSidePanelViewBase::AddPanelHeader(const std::u16string& title_text,
                                            base::RepeatingClosure close_callback) {
  // The title must stay the header's first child, because LayoutPanelHeader finds it by index.
  // Nothing has bounds yet; a panel using this header calls LayoutPanelHeader from its own layout.
  header_ = AddChildView(std::make_unique<views::View>());
  auto* title = header_->AddChildView(std::make_unique<views::Label>(title_text));
  title->SetFontList(gfx::FontList("Poppins", 16, gfx::FontList::Weight::kSemibold));
  title->SetEnabledColorId(kColorSidePanelHeaderTitle);
  // Keeps the label from shifting the theme's title colour to gain contrast with its background.
  title->SetAutoColorReadabilityEnabled(false);
  title->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  close_button_ =
      header_->AddChildView(std::make_unique<SidePanelCloseButton>(std::move(close_callback)));
  separator_ = AddChildView(std::make_unique<views::View>());
  separator_->SetBackground(views::CreateThemedSolidBackground(kColorSidePanelHeaderSeparator));
}

int ZelkoSidePanelViewBase::LayoutPanelHeader() {
  // Without AddPanelHeader the content starts at the very top.
  if (!header_) {
    return 0;
  }
  header_->SetBounds(0, 0, width(), kHeaderHeight);
  // In a 320-pixel panel the title gets 320 - 32 - 24 - 8 = 256 pixels, from 16 to 272, and the
  // button starts at 280, a gap of 8. Below 64 pixels the title's width stops at 0 instead of
  // going negative.
  header_->children()[0]->SetBounds(16, 16, std::max(0, width() - 32 - 24 - 8), 24);
  close_button_->SetBounds(width() - 16 - 24, 16, 24, 24);
  separator_->SetBounds(0, kHeaderHeight, width(), 1);
  // The separator fills the row at 56, so content starts at 57.
  return kHeaderHeight + 1;
}

void ZelkoSidePanelViewBase::OnViewVisibilityChanged(views::View* observed_view,
                                                     views::View* starting_view) {
  // Tests the watched view's own flag, whichever view the change started from.
  if (!observed_view->GetVisible()) {
    return;
  }
  // One-shot: the watch ends before the proxy changes, so the callback cannot lead back here, and
  // hiding the page later does not make the panel unavailable again.
  web_view_observation_.Reset();
  // May run the panel's waiting callback.
  GetOrCreateSidePanelContentProxy(this)->SetAvailable(true);
}

BEGIN_METADATA(ZelkoSidePanelViewBase, "browser/ui/views/side_panel/zelko_read_later_side_panel_view")

ReadLaterSidePanelHeaderView::ReadLaterSidePanelHeaderView() = default;
ReadLaterSidePanelHeaderView::~ReadLaterSidePanelHeaderView() = default;

BEGIN_METADATA(ReadLaterSidePanelHeaderView,
               "browser/ui/views/side_panel/zelko_read_later_side_panel_view")

ZelkoReadLaterSidePanelView::ZelkoReadLaterSidePanelView(Browser* browser,
                                                         base::RepeatingClosure close_callback)
    : browser_(browser) {
  // 1. A column.
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  // The cast holds because the layout manager was set just above.
  auto* column = static_cast<views::BoxLayout*>(GetLayoutManager());
  // 2. The header: icon, title, the spare width, close.
  header_ = AddChildView(std::make_unique<ReadLaterSidePanelHeaderView>());
  views::FlexLayout& row = *header_->SetLayoutManager(std::make_unique<views::FlexLayout>());
  row.SetOrientation(views::LayoutOrientation::kHorizontal)
      .SetInteriorMargin(gfx::Insets(16))
      .SetCrossAxisAlignment(views::LayoutAlignment::kCenter);
  header_icon_ = header_->AddChildView(std::make_unique<views::ImageView>(
      ui::ImageModel::FromVectorIcon(sidebar_icons::kMirvelReadingListIcon,
                                     kColorSidePanelHeaderTitle, kHeaderIconSize)));
  header_icon_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, 0, 0, 8));
  auto* title = header_->AddChildView(
      std::make_unique<views::Label>(sidebar::SidebarString(sidebar::kReadingListTitleMessage)));
  title->SetFontList(gfx::FontList("Poppins", 16, gfx::FontList::Weight::kSemibold));
  title->SetEnabledColorId(kColorSidePanelHeaderTitle);
  title->SetAutoColorReadabilityEnabled(false);
  title->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  views::View* spacer = header_->AddChildView(std::make_unique<views::View>());
  // The empty view is the row's only flexible child, so it takes the spare width and pushes the
  // close button to the right edge.
  row.SetFlexForView(spacer, 1);
  // Unretained holds because this view owns the button through the header, so the callback goes
  // when the panel does.
  close_button_ = header_->AddChildView(std::make_unique<SidePanelCloseButton>(
      base::BindRepeating(&ZelkoReadLaterSidePanelView::OnClosePressed, base::Unretained(this))));
  // 3. The separator.
  views::View* separator = AddChildView(std::make_unique<views::View>());
  separator->SetPreferredSize(gfx::Size(0, 1));
  separator->SetBackground(views::CreateThemedSolidBackground(kColorSidePanelHeaderSeparator));
  // 4. The page fills the rest.
  web_view_ = AddChildView(
      std::make_unique<ReadLaterSidePanelWebView>(browser, std::move(close_callback)));
  column->SetFlexForView(web_view_, 1);
  // 5. Available once the page shows.
  StartObservingWebViewVisibilityChange(web_view_);
}

ZelkoReadLaterSidePanelView::~ZelkoReadLaterSidePanelView() = default;

// The coordinator is looked up at each click, and with none the click does nothing. The
// constructor's close_callback plays no part here; the web view has it.
void ZelkoReadLaterSidePanelView::OnClosePressed() {
  // The window the panel was made for; it may have closed its panel
  // already.
  if (ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser_)) {
    coordinator->Close();
  }
}

BEGIN_METADATA(ZelkoReadLaterSidePanelView,
               "browser/ui/views/side_panel/zelko_read_later_side_panel_view")

#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

#include <cmath>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/layout/box_layout.h"

ToolbarButton::ToolbarButton(PressedCallback callback, Icon icon)
    : views::Button(std::move(callback)), icon_(icon) {}

ToolbarButton::~ToolbarButton() = default;

void ToolbarButton::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect b = GetLocalBounds();
  const gfx::Point c = b.CenterPoint();
  if (GetState() == ButtonState::kHovered || GetState() == ButtonState::kPressed || HasFocus()) {
    canvas->FillRoundRect(b, 8, GetColor(kColorTabBackgroundInactiveHover, 0x20000000));
  }
  const SkColor color = GetEnabled() ? GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY)
                                     : GetColor(kColorToolbarButtonIconInactive, SK_ColorLTGRAY);
  switch (icon_) {
    case Icon::kBack:
    case Icon::kForward: {
      const int d = icon_ == Icon::kBack ? -1 : 1;
      canvas->StrokePolyline({{c.x - 6 * d, c.y}, {c.x + 6 * d, c.y}}, 2, color);
      canvas->StrokePolyline({{c.x, c.y - 6}, {c.x + 6 * d, c.y}, {c.x, c.y + 6}}, 2, color);
      break;
    }
    case Icon::kReload: {
      std::vector<gfx::Point> arc;
      for (int deg = 40; deg <= 330; deg += 10) {
        const double r = deg * 3.14159265 / 180;
        arc.push_back(gfx::Point{c.x + static_cast<int>(7 * std::cos(r)), c.y - static_cast<int>(7 * std::sin(r))});
      }
      canvas->StrokePolyline(arc, 2, color);
      canvas->FillPolygon({{c.x + 4, c.y - 9}, {c.x + 9, c.y - 3}, {c.x + 2, c.y - 2}}, color);
      break;
    }
    case Icon::kMenu:
      for (int dy : {-5, 0, 5}) {
        canvas->FillRect(gfx::Rect(c.x - 7, c.y + dy - 1, 14, 2), color);
      }
      break;
    case Icon::kShields:
      // A lion-orange shield.
      canvas->FillPolygon({{c.x - 7, c.y - 7}, {c.x + 7, c.y - 7}, {c.x + 6, c.y + 2},
                           {c.x, c.y + 8}, {c.x - 6, c.y + 2}},
                          0xFFFB542B);
      canvas->FillPolygon({{c.x - 3, c.y - 3}, {c.x + 3, c.y - 3}, {c.x, c.y + 3}}, SK_ColorWHITE);
      break;
    case Icon::kWallet:
      canvas->DrawRoundRect(gfx::Rect(c.x - 8, c.y - 6, 16, 12), 3, 2, color);
      canvas->FillCircle({c.x + 4, c.y}, 2, color);
      break;
    case Icon::kSidebar:
      canvas->DrawRoundRect(gfx::Rect(c.x - 8, c.y - 7, 16, 14), 3, 2, color);
      canvas->FillRect(gfx::Rect(c.x - 3, c.y - 6, 2, 12), color);
      break;
  }
}

BEGIN_METADATA(ToolbarButton, "redoze/browser/ui/views/toolbar/toolbar_button")

LocationBarView::LocationBarView(Browser* browser) : browser_(browser) {
  trailing_container_ = AddChildView(std::make_unique<views::View>());
  trailing_container_->SetLayoutManager(
      std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), 2));
}

LocationBarView::~LocationBarView() = default;

std::u16string LocationBarView::GetText() const {
  if (browser_->window() && browser_->window()->GetLocationBar()) {
    const std::u16string text = browser_->window()->GetLocationBar()->GetText();
    if (!text.empty()) {
      return text;
    }
  }
  content::WebContents* contents = browser_->tab_strip_model()->GetActiveWebContents();
  return contents ? base::UTF8ToUTF16(contents->GetVisibleURL().spec()) : std::u16string();
}

void LocationBarView::Layout() {
  const gfx::Size trailing = trailing_container_->GetPreferredSize();
  trailing_container_->SetBounds(width() - trailing.width() - 2, (height() - trailing.height()) / 2,
                                 trailing.width(), trailing.height());
}

void LocationBarView::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect b = GetLocalBounds();
  canvas->FillRoundRect(b, b.height() / 2, GetColor(kColorLocationBarBackground, 0xFFF1F3F4));
  const SkColor secondary = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
  std::u16string text = GetText();
  const int text_right = trailing_container_->x() - 8;
  if (text.empty() || text == u"redoze://newtab/") {
    // The new tab page: a search glass and the field's hint.
    canvas->StrokeCircleWithGradient({20, b.height() / 2 - 1}, 5, 1.6, {0, 0}, {1, 1},
                                     {{0, secondary}, {1, secondary}});
    canvas->StrokePolyline({{24, b.height() / 2 + 3}, {28, b.height() / 2 + 7}}, 1.6, secondary);
    canvas->DrawStringRect(u"Search the web privately or type a URL",
                           gfx::FontList().DeriveWithSizeDelta(1), secondary,
                           gfx::Rect(36, 0, std::max(0, text_right - 36), b.height()));
    return;
  }
  // A padlock before a secure address.
  if (text.starts_with(u"https://")) {
    canvas->DrawRoundRect(gfx::Rect(16, b.height() / 2 - 6, 8, 8), 4, 2, secondary);
    canvas->FillRoundRect(gfx::Rect(14, b.height() / 2 - 1, 12, 9), 2, secondary);
  } else {
    canvas->FillCircle({20, b.height() / 2}, 6, secondary);
    canvas->FillRect(gfx::Rect(19, b.height() / 2 - 3, 2, 4), SK_ColorWHITE);
    canvas->FillRect(gfx::Rect(19, b.height() / 2 + 2, 2, 2), SK_ColorWHITE);
  }
  for (const std::u16string prefix : {u"https://", u"http://"}) {
    if (text.starts_with(prefix)) {
      text = text.substr(prefix.size());
    }
  }
  if (text.ends_with(u"/")) {
    text.pop_back();
  }
  canvas->DrawStringRect(text, gfx::FontList().DeriveWithSizeDelta(1),
                         GetColor(kColorLocationBarForeground, SK_ColorBLACK),
                         gfx::Rect(36, 0, std::max(0, text_right - 36), b.height()));
}

BEGIN_METADATA(LocationBarView, "redoze/browser/ui/views/location_bar/location_bar_view")

ToolbarView::ToolbarView(Browser* browser) : browser_(browser) {
  auto* layout = SetLayoutManager(std::make_unique<views::FlexLayout>());
  layout->SetInteriorMargin(gfx::Insets::VH(6, 8))
      .SetBetweenChildSpacing(4)
      .SetCrossAxisAlignment(views::LayoutAlignment::kCenter);
  back_ = AddChildView(std::make_unique<ToolbarButton>(views::Button::PressedCallback(),
                                                       ToolbarButton::Icon::kBack));
  back_->SetTooltipText(u"Back");
  forward_ = AddChildView(std::make_unique<ToolbarButton>(views::Button::PressedCallback(),
                                                          ToolbarButton::Icon::kForward));
  forward_->SetEnabled(false);
  reload_ = AddChildView(std::make_unique<ToolbarButton>(views::Button::PressedCallback(),
                                                         ToolbarButton::Icon::kReload));
  location_bar_ = AddChildView(std::make_unique<LocationBarView>(browser));
  location_bar_->SetProperty(views::kMarginsKey, gfx::Insets::VH(0, 8));
  layout->SetFlexForView(location_bar_, 1);
  app_menu_button_ = AddChildView(std::make_unique<ToolbarButton>(views::Button::PressedCallback(),
                                                                  ToolbarButton::Icon::kMenu));
  app_menu_button_->SetTooltipText(u"Customize and control Talvex");
  SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
}

ToolbarView::~ToolbarView() = default;

BEGIN_METADATA(ToolbarView, "redoze/browser/ui/views/toolbar/toolbar_view")

#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"

#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/gfx/font_list.h"

namespace {

}  // namespace

// static
std::u16string Tab::TitleFor(content::WebContents* contents) {
  if (!contents) {
    return u"New Tab";
  }
  const GURL& url = contents->GetVisibleURL();
  const std::u16string title = contents->GetTitle();
  // A page without a title of its own is named by its host.
  if (!title.empty() && title != base::UTF8ToUTF16(url.possibly_invalid_spec())) {
    return title;
  }
  if (url.is_empty() || url.spec() == "redoze://newtab/") {
    return u"New Tab";
  }
  return base::UTF8ToUTF16(url.host().empty() ? url.possibly_invalid_spec() : url.host());
}

Tab::Tab(TabStripModel* model, int index)
    : views::Button(base::BindRepeating(
          [](TabStripModel* model, Tab* tab) { model->ActivateTabAt(tab->index_); }, model,
          base::Unretained(this))),
      model_(model),
      index_(index) {
  Update(index);
}

Tab::~Tab() = default;

void Tab::Update(int index) {
  index_ = index;
  title_ = TitleFor(model_->GetWebContentsAt(index));
  SchedulePaint();
}

bool Tab::IsActive() const {
  return model_->active_index() == index_;
}

void Tab::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect bounds = GetLocalBounds();
  const bool active = IsActive();
  if (active) {
    // The active tab joins the toolbar below it.
    gfx::Rect shape(bounds.x(), bounds.y() + 4, bounds.width(), bounds.height() - 4);
    canvas->FillRoundRect(shape, 8, GetColor(kColorTabBackgroundActiveFrameActive, SK_ColorWHITE));
    canvas->FillRect(gfx::Rect(bounds.x(), bounds.bottom() - 8, bounds.width(), 8),
                     GetColor(kColorTabBackgroundActiveFrameActive, SK_ColorWHITE));
  } else if (GetState() == ButtonState::kHovered) {
    canvas->FillRoundRect(gfx::Rect(bounds.x() + 2, bounds.y() + 6, bounds.width() - 4,
                                    bounds.height() - 10),
                          8, GetColor(kColorTabBackgroundInactiveHover, SK_ColorLTGRAY));
  } else {
    // A thin divider between inactive tabs.
    canvas->FillRect(gfx::Rect(bounds.right() - 1, bounds.y() + 12, 1, bounds.height() - 22),
                     GetColor(kColorTabStrokeFrameActive, SK_ColorGRAY));
  }
  const int center_y = bounds.y() + 4 + (bounds.height() - 4) / 2;
  const bool narrow = bounds.width() < 72;
  const int icon_x = narrow ? bounds.width() / 2 : 14;
  canvas->FillCircle({icon_x, center_y}, 7, GetColor(ui::kColorAccent, 0xFF1A73E8));
  canvas->FillCircle({icon_x, center_y}, 3, SK_ColorWHITE);
  if (narrow) {
    return;
  }
  const SkColor text = GetColor(
      active ? kColorTabForegroundActiveFrameActive : kColorTabForegroundInactiveFrameActive,
      SK_ColorBLACK);
  canvas->DrawStringRect(title_, gfx::FontList().DeriveWithSizeDelta(-1), text,
                         gfx::Rect(28, bounds.y() + 4, bounds.width() - 28 - 26, bounds.height() - 4));
  // The close box.
  const int cx = bounds.width() - 16;
  canvas->DrawLine({cx - 4, center_y - 4}, {cx + 4, center_y + 4}, text);
  canvas->DrawLine({cx - 4, center_y + 4}, {cx + 4, center_y - 4}, text);
}

BEGIN_METADATA(Tab, "redoze/browser/ui/views/tabs/tab")

TabStrip::TabStrip(Browser* browser) : browser_(browser) {
  observation_.Observe(browser_->tab_strip_model());
  Rebuild();
}

TabStrip::~TabStrip() = default;

Tab* TabStrip::tab_at(int index) const {
  return static_cast<Tab*>(children()[index]);
}

void TabStrip::Rebuild() {
  TabStripModel* model = browser_->tab_strip_model();
  while (tab_count() > model->count()) {
    RemoveChildViewT(children().back());
  }
  for (int i = 0; i < model->count(); ++i) {
    if (i < tab_count()) {
      tab_at(i)->Update(i);
    } else {
      AddChildView(std::make_unique<Tab>(model, i));
    }
  }
  PreferredSizeChanged();
}

void TabStrip::OnTabStripModelChanged(TabStripModel*, const TabStripModelChange& change,
                                      const TabStripSelectionChange& selection) {
  if (change.type() == TabStripModelChange::kSelectionOnly) {
    for (views::View* tab : children()) {
      tab->SchedulePaint();
    }
    return;
  }
  Rebuild();
}

int TabStrip::GetTabsWidth(int available) const {
  const int count = tab_count();
  if (count == 0) {
    return 0;
  }
  const int each = std::clamp(available / count, Tab::kMinimumWidth, Tab::kStandardWidth);
  return each * count;
}

gfx::Size TabStrip::CalculatePreferredSize() const {
  return gfx::Size(tab_count() * Tab::kStandardWidth, Tab::kHeight);
}

void TabStrip::Layout() {
  const int count = tab_count();
  if (count == 0) {
    return;
  }
  const int each = std::clamp(width() / count, Tab::kMinimumWidth, Tab::kStandardWidth);
  for (int i = 0; i < count; ++i) {
    // Titles may have changed without a change of the model.
    tab_at(i)->Update(i);
    tab_at(i)->SetBounds(i * each, height() - Tab::kHeight, each, Tab::kHeight);
  }
}

void TabStrip::SwitchTabByWheel(const ui::MouseWheelEvent& event) {
  // The wheel over the tabs moves through them.
  TabStripModel* model = browser_->tab_strip_model();
  if (model->count() < 2 || event.y_offset() == 0) {
    return;
  }
  const int step = event.y_offset() > 0 ? -1 : 1;
  model->ActivateTabAt((model->active_index() + step + model->count()) % model->count());
}

BEGIN_METADATA(TabStrip, "redoze/browser/ui/views/tabs/tab_strip")

TabStripControlButton::TabStripControlButton(PressedCallback callback, Glyph glyph)
    : views::Button(std::move(callback)), glyph_(glyph) {}

TabStripControlButton::~TabStripControlButton() = default;

void TabStripControlButton::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect bounds = GetLocalBounds();
  const gfx::Point c = bounds.CenterPoint();
  if (GetState() == ButtonState::kHovered || GetState() == ButtonState::kPressed) {
    canvas->FillCircle(c, bounds.width() / 2, GetColor(kColorTabBackgroundInactiveHover, 0x20000000));
  }
  const SkColor icon = GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY);
  if (glyph_ == Glyph::kPlus) {
    canvas->FillRect(gfx::Rect(c.x - 6, c.y - 1, 12, 2), icon);
    canvas->FillRect(gfx::Rect(c.x - 1, c.y - 6, 2, 12), icon);
  } else {
    // A chevron pointing down: the list of open tabs.
    canvas->StrokePolyline({{c.x - 5, c.y - 2}, {c.x, c.y + 3}, {c.x + 5, c.y - 2}}, 1.8, icon);
  }
}

BEGIN_METADATA(TabStripControlButton, "redoze/browser/ui/views/tabs/tab_strip_control_button")

TabStripRegionView::TabStripRegionView(Browser* browser) : browser_(browser) {
  tab_strip_container_ = AddChildView(std::make_unique<views::View>());
  tab_strip_ = tab_strip_container_->AddChildView(std::make_unique<TabStrip>(browser));
  new_tab_button_ = AddChildView(std::make_unique<TabStripControlButton>(
      base::BindRepeating(
          [](Browser* browser) { browser->AddTabAt(GURL(), -1, /*foreground=*/true); }, browser),
      TabStripControlButton::Glyph::kPlus));
  new_tab_button_->SetTooltipText(u"New tab");
  tab_search_container_ = AddChildView(std::make_unique<views::View>());
  tab_search_button_ = tab_search_container_->AddChildView(std::make_unique<TabStripControlButton>(
      views::Button::PressedCallback(), TabStripControlButton::Glyph::kSearch));
  tab_search_button_->SetTooltipText(u"Search tabs");
}

TabStripRegionView::~TabStripRegionView() = default;

void TabStripRegionView::UpdateContainerMargins() {
  // Room at the end for the buttons that follow the tabs.
  tab_strip_container_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, 0, 0, 8));
}

gfx::Size TabStripRegionView::CalculatePreferredSize() const {
  return gfx::Size(tab_strip_->GetPreferredSize().width() + 100, kHeight);
}

void TabStripRegionView::Layout() {
  UpdateContainerMargins();
  const gfx::Insets margins = *tab_strip_container_->GetProperty(views::kMarginsKey);
  const int button = 28;
  const int search_x = width() - 8 - button;
  tab_search_container_->SetBounds(search_x, (height() - button) / 2 + 2, button, button);
  tab_search_button_->SetBounds(0, 0, button, button);
  const int start = leading_inset_ + margins.left();
  // The tabs take what is left before the new-tab button and the search.
  const int room = std::max(0, search_x - 8 - button - 4 - margins.right() - start);
  const int tabs_width = tab_strip_->GetTabsWidth(room);
  tab_strip_container_->SetBounds(start, 0, tabs_width, height());
  tab_strip_->SetBounds(0, 0, tabs_width, height());
  new_tab_button_->SetBounds(start + tabs_width + margins.right(), (height() - button) / 2 + 2,
                             button, button);
}

BEGIN_METADATA(TabStripRegionView, "redoze/browser/ui/views/frame/tab_strip_region_view")

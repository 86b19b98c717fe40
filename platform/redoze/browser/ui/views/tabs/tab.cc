/*
 * Lays out and draws the strip's tabs and group markers and turns mouse input into calls on the
 * controller. A Tab keeps its data and the bounds that Layout works out; painting and mouse
 * handling read those bounds, where an empty one means the part is hidden. Its TabStyle asks the
 * tab for its state and supplies the shape, fill, stroke and separator. Whether a tab is active or
 * selected, and a group's colour and title, are asked of the controller, which must therefore
 * outlive these views.
 */
#include "redoze/browser/ui/views/tabs/tab.h"

#include <algorithm>
#include <cmath>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/font_list.h"
#include "ui/views/widget/widget.h"

SkColor GetTabGroupColor(tab_groups::TabGroupColorId id) {
  switch (id) {
    case tab_groups::TabGroupColorId::kGrey:
      return 0xFF5F6368;
    case tab_groups::TabGroupColorId::kBlue:
      return 0xFF1A73E8;
    case tab_groups::TabGroupColorId::kRed:
      return 0xFFD93025;
    case tab_groups::TabGroupColorId::kYellow:
      return 0xFFF9AB00;
    case tab_groups::TabGroupColorId::kGreen:
      return 0xFF1E8E3E;
    case tab_groups::TabGroupColorId::kPink:
      return 0xFFD01884;
    case tab_groups::TabGroupColorId::kPurple:
      return 0xFF9334E6;
    case tab_groups::TabGroupColorId::kCyan:
      return 0xFF007B83;
    case tab_groups::TabGroupColorId::kOrange:
      return 0xFFFA903E;
  }
  // Reached only by a value outside the enumeration, which gets the same grey as kGrey.
  return 0xFF5F6368;
}

TabSlotView::TabSlotView() = default;
TabSlotView::~TabSlotView() = default;
BEGIN_METADATA(TabSlotView, "redoze/browser/ui/views/tabs/tab_slot_view")

// TabStyle ------------------------------------------------------------------

TabStyle::~TabStyle() = default;

TabStyle::SelectionState TabStyle::GetSelectionState() const {
  // A tab can be both active and selected, and active wins.
  if (tab_->IsActive()) {
    return SelectionState::kActive;
  }
  return tab_->IsSelected() ? SelectionState::kSelected : SelectionState::kInactive;
}

SkColor TabStyle::GetTabBackgroundColor(SelectionState state, bool hovered) const {
  switch (state) {
    case SelectionState::kActive:
      return tab_->GetColor(kColorTabBackgroundActiveFrameActive, SK_ColorWHITE);
    case SelectionState::kSelected:
      return tab_->GetColor(kColorTabBackgroundInactiveHover, 0xFFE0E0E0);
    case SelectionState::kInactive:
      return hovered ? tab_->GetColor(kColorTabBackgroundInactiveHover, 0xFFE8E8E8)
                     : SK_ColorTRANSPARENT;
  }
  return SK_ColorTRANSPARENT;
}

int TabStyle::GetStrokeThickness(bool should_paint_as_active) const {
  // The active tab of a group has a stroke of 2 whether or not the controller wants strokes.
  // Otherwise it is 1 or 0, and `should_paint_as_active` lets an inactive tab get the 1 too.
  if (tab_->group() && tab_->IsActive()) {
    return 2;
  }
  return (tab_->IsActive() || should_paint_as_active) && tab_->controller()->ShouldDrawStrokes() ? 1
                                                                                              : 0;
}

gfx::Rect TabStyle::GetSeparatorBounds() const {
  const gfx::Rect b = tab_->GetLocalBounds();
  return gfx::Rect(b.right() - 1, b.y() + 10, 1, std::max(0, b.height() - 20));
}

float TabStyle::GetSeparatorOpacity(bool for_layout, bool leading) const {
  // The separator is either fully there or absent: only the trailing one is drawn, and only for an
  // unpinned tab that is neither active nor hovered.
  if (leading || tab_->data().pinned || tab_->IsActive() || tab_->IsHovered()) {
    return 0;
  }
  return 1;
}

// Rounds the inner edges, not the outer ones, so that GetPath lands on whole pixels when it takes
// the insets off again. For a tab 34 high with stroke 1 at scale 1.25, the inner top 1.25 becomes
// 1 and the inner bottom 41.25 becomes 41. Grown back by 1.25 they are -0.25 and 42.25, from which
// GetPath gets 1 and 41 for a fill.
gfx::RectF TabStyle::GetAlignedBounds(float scale, int stroke_thickness) const {
  const gfx::Rect bounds = tab_->GetLocalBounds();
  // The inner part, scaled and snapped edge by edge.
  const float x = std::round((bounds.x() + kLeadingExtension) * scale);
  const float y = std::round((bounds.y() + stroke_thickness) * scale);
  const float right = std::round((bounds.right() - kTrailingExtension) * scale);
  const float bottom = std::round((bounds.bottom() - stroke_thickness) * scale);
  // Grown back by the scaled insets.
  const float left = x - kLeadingExtension * scale;
  const float top = y - stroke_thickness * scale;
  return {left, top, right + kTrailingExtension * scale - left,
          bottom + stroke_thickness * scale - top};
}

// Takes the insets off the aligned bounds, lets AdjustOutlineEdges change the edges and then draws
// an interior clip in further. The path is empty when the tab or the remaining shape has no area.
// The hit-test shape has square corners and keeps the strips that the stroke takes at the top and
// bottom of the other shapes.
gfx::Path TabStyle::GetPath(PathType type, float scale, bool force_active) const {
  gfx::Path path;
  const int stroke = GetStrokeThickness(force_active);
  const gfx::RectF aligned = GetAlignedBounds(scale, stroke);
  if (tab_->width() <= 0 || tab_->height() <= 0 || aligned.width <= 0 || aligned.height <= 0) {
    return path;
  }
  const bool hit_test = type == PathType::kHitTest;
  OutlineEdges edges;
  edges.left = aligned.x + kLeadingExtension * scale;
  edges.right = aligned.x + aligned.width - kTrailingExtension * scale;
  edges.top = aligned.y + (hit_test ? 0 : stroke * scale);
  edges.bottom = aligned.y + aligned.height - (hit_test ? 0 : stroke * scale);
  edges = AdjustOutlineEdges(type, scale, edges);
  float radius = hit_test ? 0 : kCornerRadius * scale;
  if (type == PathType::kInteriorClip) {
    edges.left += scale;
    edges.top += scale;
    edges.right -= scale;
    edges.bottom -= scale;
    radius = (kCornerRadius - scale) * scale;
  }
  // Tested after the adjustments, since these can push the edges of a tiny tab past each other.
  if (edges.right <= edges.left || edges.bottom <= edges.top) {
    return path;
  }
  path.AddRoundRect({edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top},
                    std::max(0.f, radius));
  return path;
}

void TabStyle::PaintBackground(gfx::Canvas* canvas, SelectionState state, bool hovered) const {
  const SkColor color = GetTabBackgroundColor(state, hovered);
  if (SkColorGetA(color) == 0) {
    return;
  }
  canvas->FillPath(GetPath(PathType::kFill), color);
}

void TabStyle::PaintTab(gfx::Canvas* canvas) const {
  const SelectionState state = GetSelectionState();
  PaintBackground(canvas, state, tab_->IsHovered());
  if (const int stroke = GetStrokeThickness(false); stroke > 0) {
    canvas->StrokePath(GetPath(PathType::kBorder), stroke,
                       tab_->GetColor(kColorTabStrokeFrameActive, SK_ColorGRAY));
  }
  if (GetSeparatorOpacity(false, false) > 0) {
    const gfx::Rect separator = GetSeparatorBounds();
    if (!separator.IsEmpty()) {
      canvas->FillRect(separator, tab_->controller()->GetTabSeparatorColor());
    }
  }
}

// Tab -----------------------------------------------------------------------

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
  // An address without a host is shown whole.
  return base::UTF8ToUTF16(url.host().empty() ? url.possibly_invalid_spec() : url.host());
}

Tab::Tab(TabSlotController* controller)
    : controller_(controller), style_(std::make_unique<TabStyle>(this)) {}

Tab::~Tab() = default;

void Tab::SetData(TabRendererData data) {
  if (data == data_) {
    return;
  }
  data_ = std::move(data);
  UpdateIconVisibility();
  InvalidateLayout();
  SchedulePaint();
}

bool Tab::IsActive() const {
  return controller_->IsActiveTab(this);
}

bool Tab::IsSelected() const {
  return controller_->IsTabSelected(this);
}

gfx::Size Tab::CalculatePreferredSize() const {
  return gfx::Size(kStandardWidth, kTabHeight);
}

std::u16string Tab::GetTooltipText(const gfx::Point& point) const {
  std::u16string text = data_.title;
  if (data_.audible) {
    text += u"\nThis tab is playing audio";
  }
  return text;
}

std::optional<SkColor> Tab::GetGroupColor() const {
  if (!group()) {
    return std::nullopt;
  }
  return GetTabGroupColor(controller_->GetGroupColorId(*group()));
}

void Tab::ActiveStateChanged() {
  // Must come before UpdateAlertIndicatorEnabled, which reads the flags set here through
  // GetWidthOfLargestSelectableRegion.
  UpdateIconVisibility();
  UpdateAlertIndicatorEnabled();
  InvalidateLayout();
  SchedulePaint();
}

int Tab::GetWidthOfLargestSelectableRegion() const {
  int width = this->width();
  if (showing_alert_indicator_) {
    width -= alert_bounds_.right();
  }
  if (showing_close_button_) {
    width -= kCloseButtonSize;
  }
  return std::max(0, width);
}

void Tab::MaybeAdjustLeftForPinnedTab(gfx::Rect* bounds, int visual_width) const {
  // The limit matches ShouldRenderAsNormalTab, so icons are centred just while a pinned tab is too
  // narrow for a title. In such a tab 40 wide, an icon 16 wide goes to x 12.
  if (!data_.pinned || width() >= kPinnedWidth + 30) {
    return;
  }
  bounds->set_x((width() - visual_width) / 2);
}

void Tab::UpdateAlertIndicatorEnabled() {
  const bool audio = data_.audible || data_.muted;
  // While this is set, OnMousePressed keeps a press on the indicator from selecting the tab. The
  // active tab needs no selecting, so it has no width condition.
  alert_clickable_ =
      audio && (IsActive() || GetWidthOfLargestSelectableRegion() >= kIconSize * 5 / 2);
}

void Tab::UpdateIconVisibility() {
  center_icon_ = false;
  extra_padding_before_content_ = false;
  // Below the tab height there is no room for any icon.
  if (height() > 0 && height() < GetTabHeightLayoutValue()) {
    showing_icon_ = showing_alert_indicator_ = showing_close_button_ = false;
    return;
  }
  showing_alert_indicator_ = data_.audible || data_.muted;
  // A pinned tab shows one centred icon, the alert indicator taking the favicon's place, and no
  // close button.
  if (data_.pinned) {
    showing_icon_ = !showing_alert_indicator_;
    showing_close_button_ = false;
    center_icon_ = true;
    return;
  }
  showing_icon_ = true;
  // A narrow inactive tab gives its room to the favicon.
  showing_close_button_ = IsActive() || width() == 0 || width() >= kMinimumInactiveWidth + 30;
  // A shrinking inactive tab loses its close button below kMinimumInactiveWidth + 30 and its
  // indicator below + 10, while the favicon stays. A width of 0 hides neither, so a tab without a
  // size yet starts with all its parts.
  if (width() > 0 && width() < kMinimumInactiveWidth + 10 && !IsActive()) {
    showing_alert_indicator_ = false;
  }
}

bool Tab::ShouldRenderAsNormalTab() const {
  return !data_.pinned || width() >= kPinnedWidth + 30;
}

// Works inward from both ends: `x` moves right past the leading icon, `right` moves left past the
// close button and indicator, and the title gets what remains. In an unpinned tab with contents
// from 0 to 200, the favicon starts at 8, the title 6 after its end, and the close button ends at
// 194.
void Tab::Layout() {
  // The flags depend on the tab's size, which may have changed since they were last set.
  UpdateIconVisibility();
  const gfx::Rect b = GetContentsBounds();
  const int center_y = b.y() + (b.height() - kIconSize) / 2;
  int x = b.x() + (extra_padding_before_content_ ? 12 : 8);
  // Cleared first because painting and mouse handling take empty bounds as hidden; old bounds of a
  // part no longer shown would still be drawn and clicked.
  icon_bounds_ = gfx::Rect();
  alert_bounds_ = gfx::Rect();
  close_button_bounds_ = gfx::Rect();
  title_bounds_ = gfx::Rect();
  if (showing_icon_) {
    icon_bounds_ = gfx::Rect(x, center_y, kIconSize, kIconSize);
    if (center_icon_ || !ShouldRenderAsNormalTab()) {
      icon_bounds_.set_x((width() - kIconSize) / 2);
    }
    MaybeAdjustLeftForPinnedTab(&icon_bounds_, kIconSize);
    x = icon_bounds_.right() + 6;
  }
  int right = b.right() - 6;
  if (showing_close_button_) {
    close_button_bounds_ = gfx::Rect(right - kCloseButtonSize, center_y, kCloseButtonSize,
                                     kCloseButtonSize);
    right = close_button_bounds_.x() - 4;
  }
  if (showing_alert_indicator_) {
    // Next to a favicon the indicator sits at the right, before the close button. Without one it
    // takes the favicon's place and moves the title's start instead.
    alert_bounds_ = gfx::Rect(showing_icon_ ? right - kIconSize : x, center_y, kIconSize, kIconSize);
    if (!showing_icon_ && (center_icon_ || !ShouldRenderAsNormalTab())) {
      alert_bounds_.set_x((width() - kIconSize) / 2);
    }
    MaybeAdjustLeftForPinnedTab(&alert_bounds_, kIconSize);
    if (showing_icon_) {
      right = alert_bounds_.x() - 4;
    } else {
      x = alert_bounds_.right() + 6;
    }
  }
  if (ShouldRenderAsNormalTab() && right > x) {
    title_bounds_ = gfx::Rect(x, b.y(), right - x, b.height());
  }
}

void Tab::OnPaint(gfx::Canvas* canvas) {
  style_->PaintTab(canvas);
  const bool active = IsActive();
  if (std::optional<SkColor> tint = GetGroupColor()) {
    canvas->FillRect(gfx::Rect(8, height() - 5, std::max(0, width() - 16), 2), *tint);
  }
  if (!icon_bounds_.IsEmpty()) {
    const gfx::Point c = icon_bounds_.CenterPoint();
    canvas->FillCircle(c, kIconSize / 2 - 1, GetColor(ui::kColorAccent, 0xFF1A73E8));
    canvas->FillCircle(c, 3, SK_ColorWHITE);
  }
  const SkColor text = GetColor(
      active ? kColorTabForegroundActiveFrameActive : kColorTabForegroundInactiveFrameActive,
      SK_ColorBLACK);
  if (!alert_bounds_.IsEmpty()) {
    // A speaker: its body and one wave (crossed out while muted).
    const gfx::Rect a = alert_bounds_;
    canvas->FillRect(gfx::Rect(a.x() + 2, a.y() + 6, 4, 4), text);
    canvas->FillPolygon({{a.x() + 5, a.y() + 6}, {a.x() + 9, a.y() + 2}, {a.x() + 9, a.y() + 14},
                         {a.x() + 5, a.y() + 10}},
                        text);
    if (data_.muted) {
      canvas->DrawLine({a.x() + 11, a.y() + 5}, {a.x() + 15, a.y() + 11}, text);
      canvas->DrawLine({a.x() + 11, a.y() + 11}, {a.x() + 15, a.y() + 5}, text);
    } else {
      canvas->StrokePolyline({{a.x() + 11, a.y() + 4}, {a.x() + 13, a.y() + 8}, {a.x() + 11, a.y() + 12}},
                             1.4, text);
    }
  }
  if (!title_bounds_.IsEmpty()) {
    canvas->DrawStringRect(data_.title, gfx::FontList().DeriveWithSizeDelta(-1), text,
                           title_bounds_);
  }
  if (!close_button_bounds_.IsEmpty()) {
    const gfx::Point c = close_button_bounds_.CenterPoint();
    canvas->DrawLine({c.x - 4, c.y - 4}, {c.x + 4, c.y + 4}, text);
    canvas->DrawLine({c.x - 4, c.y + 4}, {c.x + 4, c.y - 4}, text);
  }
}

bool Tab::DoesIntersectRect(const views::View* target, const gfx::Rect& rect) const {
  // Only the middle of the rectangle's centre pixel is tested: a centre of (10, 5) is looked up as
  // (10.5, 5.5) in the hit-test path.
  const gfx::Point c = rect.CenterPoint();
  return style_->GetPath(TabStyle::PathType::kHitTest)
      .Contains(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f);
}

// The mouse buttons are tested before the position, so a right press on the close button opens the
// menu and a middle press anywhere on the tab closes it. A press that no earlier test takes
// selects the tab and may start a drag.
bool Tab::OnMousePressed(const ui::MouseEvent& event) {
  controller_->UpdateHoverCard(nullptr, HoverCardUpdateType::kEvent);
  if (event.flags() & ui::EF_RIGHT_MOUSE_BUTTON) {
    controller_->ShowContextMenuForTab(this, views::View::ConvertPointToScreen(this, event.location()));
    return true;
  }
  if (event.flags() & ui::EF_MIDDLE_MOUSE_BUTTON) {
    controller_->CloseTab(this);
    return true;
  }
  if (!close_button_bounds_.IsEmpty() && close_button_bounds_.Contains(event.location())) {
    // Only arms the close: OnMouseReleased carries it out if the pointer is still on the button,
    // and until then OnMouseDragged moves nothing.
    pressed_on_close_ = true;
    return true;
  }
  if (!alert_bounds_.IsEmpty() && alert_clickable_ && alert_bounds_.Contains(event.location())) {
    return true;
  }
  const ui::ListSelectionModel original = ui::ListSelectionModel();
  controller_->SelectTab(this, event);
  controller_->MaybeStartDrag(this, event, original);
  return true;
}

bool Tab::OnMouseDragged(const ui::MouseEvent& event) {
  if (!pressed_on_close_) {
    controller_->ContinueDrag(this, event);
  }
  return true;
}

void Tab::OnMouseReleased(const ui::MouseEvent& event) {
  if (pressed_on_close_) {
    // Cleared before CloseTab, so that no member is touched after the call that closes this tab.
    pressed_on_close_ = false;
    if (close_button_bounds_.Contains(event.location())) {
      controller_->CloseTab(this);
    }
    return;
  }
  controller_->EndDrag(false);
}

void Tab::OnMouseCaptureLost() {
  controller_->EndDrag(true);
}

void Tab::OnMouseEntered(const ui::MouseEvent& event) {
  hovered_ = true;
  SchedulePaint();
  controller_->UpdateHoverCard(this, HoverCardUpdateType::kHover);
}

void Tab::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
  SchedulePaint();
  controller_->UpdateHoverCard(nullptr, HoverCardUpdateType::kHover);
}

BEGIN_METADATA(Tab, "redoze/browser/ui/views/tabs/tab")

// Group views ---------------------------------------------------------------

TabGroupHeader::TabGroupHeader(TabSlotController* controller, const tab_groups::TabGroupId& group)
    : controller_(controller) {
  // Has to be set from the start: the colour, title and width methods dereference group() without
  // a check.
  SetGroup(group);
}

TabGroupHeader::~TabGroupHeader() = default;

SkColor TabGroupHeader::GetGroupColor() const {
  return GetTabGroupColor(controller_->GetGroupColorId(*group()));
}

// Stores the group's colour for OnPaint, which leaves the chip unfilled until this has run once.
// It must run again when the colour or title changes: the title is read afresh at each paint, but
// the chip's width follows its length and is set only in Layout.
void TabGroupHeader::VisualsChanged() {
  title_color_ = SK_ColorWHITE;
  chip_background_ = GetGroupColor();
  InvalidateLayout();
  SchedulePaint();
}

int TabGroupHeader::GetTitleChipWidth() const {
  const std::u16string title = controller_->GetGroupTitle(*group());
  // The width is estimated at 7 for each UTF-16 unit, not measured: a title of 4 units gives 42,
  // and GetDesiredWidth then gives 76. A group without a title keeps a bare chip 12 wide.
  return title.empty() ? 12 : static_cast<int>(title.size()) * 7 + 14;
}

int TabGroupHeader::GetDesiredWidth() const {
  return GetTitleChipWidth() + 34;
}

void TabGroupHeader::Layout() {
  chip_ = gfx::Rect(chip_insets_.left(), (height() - kChipHeight) / 2,
                    std::min(GetTitleChipWidth(), std::max(0, width() - chip_insets_.width())),
                    kChipHeight);
}

void TabGroupHeader::OnPaint(gfx::Canvas* canvas) {
  if (chip_background_) {
    canvas->FillRoundRect(chip_, 8, *chip_background_);
  }
  canvas->DrawStringRect(controller_->GetGroupTitle(*group()),
                         gfx::FontList().Derive(title_font_size_ - 13, gfx::FontList::Weight::kSemibold),
                         title_color_, gfx::Rect(chip_.x() + 6, chip_.y(), std::max(0, chip_.width() - 12),
                                                 chip_.height()));
}

bool TabGroupHeader::OnMousePressed(const ui::MouseEvent& event) {
  // Unlike a tab, the header selects nothing when pressed; it only offers the controller a drag.
  controller_->MaybeStartDrag(this, event, ui::ListSelectionModel());
  return true;
}

bool TabGroupHeader::OnMouseDragged(const ui::MouseEvent& event) {
  controller_->ContinueDrag(this, event);
  return true;
}

void TabGroupHeader::OnMouseReleased(const ui::MouseEvent& event) {
  controller_->EndDrag(false);
}

BEGIN_METADATA(TabGroupHeader, "redoze/browser/ui/views/tabs/tab_group_header")

TabGroupUnderline::TabGroupUnderline(TabSlotController* controller,
                                     const tab_groups::TabGroupId& group)
    : controller_(controller), group_(group) {
  SetCanProcessEventsWithinSubtree(false);
}

TabGroupUnderline::~TabGroupUnderline() = default;

SkColor TabGroupUnderline::GetGroupColor() const {
  return GetTabGroupColor(controller_->GetGroupColorId(group_));
}

// Both views must share the underline's parent, as their coordinates are used unconverted. With an
// inset of 3, for example, views spanning x 100 to 400 get a line from 103 to 397 along the
// leading view's bottom.
gfx::Rect TabGroupUnderline::CalculateUnderlineBounds(const views::View* leading,
                                                      const views::View* trailing) const {
  const int inset = GetStrokeInset();
  const int left = leading->x() + inset;
  const int right = trailing->bounds().right() - inset;
  return gfx::Rect(left, leading->bounds().bottom() - kStrokeThickness, std::max(0, right - left),
                   kStrokeThickness);
}

void TabGroupUnderline::UpdateBounds(const views::View* leading, const views::View* trailing) {
  // With either end missing the bounds become empty, so no line stays at its earlier place.
  if (!leading || !trailing) {
    SetBoundsRect(gfx::Rect());
    return;
  }
  SetBoundsRect(CalculateUnderlineBounds(leading, trailing));
}

void TabGroupUnderline::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRoundRect(GetLocalBounds(), 1, GetGroupColor());
}

BEGIN_METADATA(TabGroupUnderline, "redoze/browser/ui/views/tabs/tab_group_underline")

TabGroupHighlight::TabGroupHighlight(TabSlotController* controller,
                                     const tab_groups::TabGroupId& group)
    : controller_(controller), group_(group) {
  SetCanProcessEventsWithinSubtree(false);
}

TabGroupHighlight::~TabGroupHighlight() = default;

void TabGroupHighlight::OnPaint(gfx::Canvas* canvas) {
  if (ShouldDraw()) {
    // Keeps the colour's RGB and sets its alpha to 0x33, one fifth: the blue 0xFF1A73E8 becomes
    // 0x331A73E8.
    canvas->FillRoundRect(GetLocalBounds(), 8,
                          (GetTabGroupColor(controller_->GetGroupColorId(group_)) & 0x00FFFFFF) |
                              0x33000000);
  }
}

BEGIN_METADATA(TabGroupHighlight, "redoze/browser/ui/views/tabs/tab_group_highlight")

/*
 * Shows a short confirmation that goes away without the user's help. Create builds the bubble and
 * starts observing its widget; when the widget becomes visible a timer runs, then a fade, and the
 * end of the fade closes the widget. Meanwhile the bubble is placed again whenever the followed
 * view changes bounds. If the widget closes earlier, the timer and the fade are stopped.
 */
#include "browser/ui/views/sidebar/sidebar_item_added_feedback_bubble.h"

#include <memory>

#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace {

// A white icon drawn from code.
class CheckIconView : public views::View {
 public:
  // The same 17 pixels as the size passed to the painting call below; change both together or the
  // check is cut off or off centre.
  gfx::Size CalculatePreferredSize() const override { return {17, 17}; }
  void OnPaint(gfx::Canvas* canvas) override {
    gfx::PaintVectorIcon(canvas, sidebar_icons::kSidebarItemAddedCheckIcon, gfx::Point(), 17,
                         SK_ColorWHITE);
  }
};

}  // namespace

// static
views::Widget* SidebarItemAddedFeedbackBubble::Create(views::View* anchor_view,
                                                      views::View* followed_view) {
  // The anchor is used at once, so it must not be null; an anchor outside a widget yields nullptr
  // instead of a bubble.
  views::Widget* parent = anchor_view->GetWidget();
  if (!parent) {
    return nullptr;
  }
  auto bubble = std::make_unique<SidebarItemAddedFeedbackBubble>(anchor_view, followed_view);
  // Kept because the unique_ptr is moved away below, while the observation and the first placement
  // still need the bubble.
  SidebarItemAddedFeedbackBubble* raw = bubble.get();
  views::Widget* widget = parent->AddOwnedChildWidget(
      views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  // Observing starts before the caller gets the widget, so the first show is noticed and starts
  // the stay. A bubble made without Create would lack this.
  raw->widget_observation_.Observe(widget);
  raw->UpdateBubbleBounds();
  return widget;
}

SidebarItemAddedFeedbackBubble::SidebarItemAddedFeedbackBubble(views::View* anchor_view,
                                                               views::View* followed_view)
    : views::BubbleDialogDelegateView(anchor_view, Arrow::kLeftTop),
      followed_view_(followed_view) {
  set_color(kBackgroundColor);
  set_visible_arrow(true);
  set_corner_radius(6);
  // No buttons, as the bubble closes by itself.
  SetButtons(kNone);
  SetBorder(views::CreateEmptyBorder(gfx::Insets::VH(10, 18)));
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  auto row = std::make_unique<views::View>();
  row->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), 6));
  row->AddChildView(std::make_unique<CheckIconView>());
  auto* title = row->AddChildView(
      std::make_unique<views::Label>(sidebar::SidebarString(sidebar::kItemAddedTitleMessage)));
  title->SetFontList(gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold));
  title->SetEnabledColor(SK_ColorWHITE);
  // Otherwise the label may adjust the chosen white to suit the background it assumes.
  title->SetAutoColorReadabilityEnabled(false);
  AddChildView(std::move(row));
  auto* description = AddChildView(std::make_unique<views::Label>(
      sidebar::SidebarString(sidebar::kItemAddedDescriptionMessage)));
  description->SetFontList(gfx::FontList().Derive(-1, static_cast<gfx::FontList::Weight>(500)));
  description->SetEnabledColor(SK_ColorWHITE);
  description->SetAutoColorReadabilityEnabled(false);
  // The followed view is optional; without one the bubble keeps the place Create gave it.
  if (followed_view_) {
    followed_observation_.Observe(followed_view_);
  }
}

SidebarItemAddedFeedbackBubble::~SidebarItemAddedFeedbackBubble() {
  followed_observation_.Reset();
  widget_observation_.Reset();
}

void SidebarItemAddedFeedbackBubble::UpdateBubbleBounds() {
  views::Widget* widget = GetWidget();
  if (!widget || !GetAnchorView()) {
    return;
  }
  // The size is kept and only the origin is taken afresh from the anchor, so the bubble moves
  // without being laid out again.
  const gfx::Size size = widget->GetWindowBoundsInScreen().size();
  widget->SetBounds(gfx::Rect(GetWidgetOrigin(size), size));
}

void SidebarItemAddedFeedbackBubble::OnViewBoundsChanged(views::View* observed_view) {
  UpdateBubbleBounds();
}

void SidebarItemAddedFeedbackBubble::OnWidgetVisibilityChanged(views::Widget* widget,
                                                               bool visible) {
  // A second show does not restart the stay.
  if (!visible || timer_.IsRunning()) {
    return;
  }
  // Unretained holds because timer_ is a member: it is destroyed with this object and cannot fire
  // afterwards.
  timer_.Start(FROM_HERE, kStayDuration,
               base::BindOnce(&SidebarItemAddedFeedbackBubble::StartFade, base::Unretained(this)));
}

void SidebarItemAddedFeedbackBubble::StartFade() {
  fade_.Start();
}

void SidebarItemAddedFeedbackBubble::AnimationProgressed(const gfx::Animation* animation) {
  // The animation's value rises while the opacity falls: at 0.25 the bubble is 0.75 opaque.
  opacity_ = 1 - animation->GetCurrentValue();
  if (views::Widget* widget = GetWidget()) {
    widget->SetOpacity(static_cast<float>(opacity_));
  }
}

void SidebarItemAddedFeedbackBubble::AnimationEnded(const gfx::Animation* animation) {
  opacity_ = 0;
  if (views::Widget* widget = GetWidget()) {
    widget->SetOpacity(0);
  }
  // The widget may already be closing when the fade ends; the check avoids a second Close.
  if (views::Widget* widget = GetWidget(); widget && !widget->IsClosed()) {
    widget->Close();
  }
}

// A closed widget stays until its window goes; it is gone for us.
void SidebarItemAddedFeedbackBubble::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void SidebarItemAddedFeedbackBubble::OnWidgetDestroying(views::Widget* widget) {
  // Both are stopped first, so that neither a late timer nor a fade step works on a widget that is
  // going away.
  timer_.Stop();
  fade_.Stop();
  widget_observation_.Reset();
}

void SidebarItemAddedFeedbackBubble::OnPaint(gfx::Canvas* canvas) {
  views::BubbleDialogDelegateView::OnPaint(canvas);
}

BEGIN_METADATA(SidebarItemAddedFeedbackBubble,
               "browser/ui/views/sidebar/sidebar_item_added_feedback_bubble")

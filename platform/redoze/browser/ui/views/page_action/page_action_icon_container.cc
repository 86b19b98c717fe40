/*
 * Builds a row of square icon buttons from a list of types and turns a press on one into a
 * command. The container's Init asks CreateIconView for each view, hides and styles it, then adds
 * it to the row and to a map keyed by type. Sizing and layout look at child visibility, so showing
 * or hiding an icon changes the room the row needs. A press arrives at OnPressed, which tells
 * keyboard from mouse by a flag that OnKeyPressed sets, and ExecuteCommand then counts it, runs
 * the icon's own step and passes on the command id.
 */
#include "redoze/browser/ui/views/page_action/page_action_icon_container.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "redoze/browser/ui/command_updater.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/gfx/canvas.h"

PageActionIconParams::PageActionIconParams() = default;
PageActionIconParams::PageActionIconParams(const PageActionIconParams&) = default;
PageActionIconParams& PageActionIconParams::operator=(const PageActionIconParams&) = default;
PageActionIconParams::~PageActionIconParams() = default;

PageActionIconView::PageActionIconView(CommandUpdater* command_updater, Browser* browser,
                                       IconLabelBubbleDelegate* icon_label_bubble_delegate,
                                       PageActionIconViewDelegate* page_action_icon_delegate,
                                       PageActionIconType type, int command_id,
                                       std::string name_for_histograms)
    : views::Button(PressedCallback()),
      command_updater_(command_updater),
      browser_(browser),
      icon_label_bubble_delegate_(icon_label_bubble_delegate),
      page_action_icon_delegate_(page_action_icon_delegate),
      type_(type),
      command_id_(command_id),
      name_for_histograms_(std::move(name_for_histograms)) {
  // The base is built with an empty callback and gets the real one here. base::Unretained relies
  // on the button itself holding the callback, so that it does not outlive the view.
  SetCallback(base::BindRepeating(&PageActionIconView::OnPressed, base::Unretained(this)));
}

PageActionIconView::~PageActionIconView() = default;

content::WebContents* PageActionIconView::GetWebContents() const {
  return page_action_icon_delegate_ ? page_action_icon_delegate_->GetWebContentsForPageActionIconView()
                                    : nullptr;
}

void PageActionIconView::SetIconColor(SkColor color) {
  icon_color_ = color;
  // The colour is read only while painting, so a new one shows only after a repaint is asked for.
  SchedulePaint();
}

// static
std::string PageActionIconView::ClickHistogramName(std::string_view name) {
  return "PageActionController." + std::string(name) + ".Icon.CTR";
}

void PageActionIconView::ExecuteCommand(ExecuteSource source) {
  // The count comes first and does not depend on a command being run. An icon named "Zoom" is
  // counted under "PageActionController.Zoom.Icon.CTR"; one with an empty name is not counted.
  if (!name_for_histograms_.empty()) {
    base::UmaHistogramExactLinear(ClickHistogramName(name_for_histograms_), kClickedSample, 3);
  }
  OnExecuting(source);
  if (command_updater_ && command_id_ != 0) {
    command_updater_->ExecuteCommand(command_id_);
  }
}

views::View* PageActionIconView::GetBubble() const {
  return nullptr;
}

const gfx::VectorIcon& PageActionIconView::GetVectorIcon() const {
  // Static, because callers get a reference that must stay valid after the return. The radius is
  // fixed at 5 while the centre follows the size: a side of 24 puts it at (12, 12).
  static constexpr gfx::VectorIcon kDot = {
      "page_action_dot", [](gfx::Canvas* canvas, int size, SkColor color) {
        canvas->FillCircle(gfx::Point(size / 2, size / 2), 5, color);
      }};
  return kDot;
}

void PageActionIconView::OnExecuting(ExecuteSource source) {}

void PageActionIconView::UpdateImpl() {}

bool PageActionIconView::OnKeyPressed(const ui::KeyEvent& event) {
  // The flag is up only during the base handler, so a press counts as kKeyboard only when it is
  // fired from inside that call.
  in_key_press_ = true;
  const bool handled = views::Button::OnKeyPressed(event);
  in_key_press_ = false;
  return handled;
}

void PageActionIconView::OnPressed() {
  ExecuteCommand(in_key_press_ ? ExecuteSource::kKeyboard : ExecuteSource::kMouse);
}

void PageActionIconView::OnPaint(gfx::Canvas* canvas) {
  // A plain glyph: a dot in the icon colour (each feature draws its own):
  // the one given, else the colour around the icon in its bar.
  SkColor color = GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY);
  if (icon_color_) {
    color = *icon_color_;
  } else if (icon_label_bubble_delegate_) {
    color = icon_label_bubble_delegate_->GetIconLabelBubbleSurroundingForegroundColor();
  }
  const gfx::VectorIcon& icon = GetVectorIcon();
  if (!icon.paint) {
    return;
  }
  const gfx::Rect bounds = GetLocalBounds();
  // The icon gets the largest square that fits, centred: bounds of 40 by 24 give a side of 24 at x
  // 8, y 0.
  const int side = std::min(bounds.width(), bounds.height());
  gfx::PaintVectorIcon(canvas, icon,
                       gfx::Point(bounds.x() + (bounds.width() - side) / 2,
                                  bounds.y() + (bounds.height() - side) / 2),
                       side, color);
}

BEGIN_METADATA(PageActionIconView, "redoze/browser/ui/views/page_action/page_action_icon_view")

PageActionIconContainerView::PageActionIconContainerView(const PageActionIconParams& params)
    : params_(params) {}

PageActionIconContainerView::~PageActionIconContainerView() = default;

std::unique_ptr<PageActionIconView> PageActionIconContainerView::CreateIconView(
    PageActionIconType type) {
  // No command id or histogram name is passed, so an icon made here runs no command and records no
  // clicks.
  return std::make_unique<PageActionIconView>(params_.command_updater, params_.browser,
                                              params_.icon_label_bubble_delegate,
                                              params_.page_action_icon_delegate, type);
}

void PageActionIconContainerView::Init() {
  CHECK(!initialized_);
  initialized_ = true;
  for (PageActionIconType type : params_.types_enabled) {
    // A repeated type keeps its first place: kFind, kZoom, kFind gives two icons. Otherwise the
    // map would point at the later view while the earlier one stayed in the row.
    if (views_by_type_.contains(type)) {
      continue;
    }
    std::unique_ptr<PageActionIconView> view = CreateIconView(type);
    if (!view) {
      continue;
    }
    // Every icon starts hidden, with the toolbar's ink drop and the row's
    // colour and font when it has them.
    view->SetVisible(false);
    ConfigureInkDropForToolbar(view.get());
    if (params_.icon_color) {
      view->SetIconColor(*params_.icon_color);
    }
    if (params_.font_list) {
      view->SetFontList(*params_.font_list);
    }
    // The row takes ownership and the map keeps a plain pointer, so the set-up above has to happen
    // before the move.
    views_by_type_[type] = AddChildView(std::move(view));
  }
}

PageActionIconView* PageActionIconContainerView::GetIconView(PageActionIconType type) const {
  const auto it = views_by_type_.find(type);
  return it == views_by_type_.end() ? nullptr : it->second;
}

std::vector<PageActionIconType> PageActionIconContainerView::GetIconTypes() const {
  std::vector<PageActionIconType> types;
  for (const views::View* child : children()) {
    // The cast holds because Init adds nothing but PageActionIconViews; another kind of child
    // would break it. The children are walked instead of the map, which sorts by enum value and
    // not by row order.
    types.push_back(static_cast<const PageActionIconView*>(child)->type());
  }
  return types;
}

gfx::Size PageActionIconContainerView::CalculatePreferredSize() const {
  int width = 0;
  for (const views::View* child : children()) {
    // Hidden icons take no width: three icons with one hidden ask for 48 by 24. The height stays
    // at kSize even when none is visible.
    if (child->GetVisible()) {
      width += PageActionIconView::kSize;
    }
  }
  return {width, PageActionIconView::kSize};
}

void PageActionIconContainerView::Layout() {
  int x = 0;
  for (views::View* child : children()) {
    if (child->GetVisible()) {
      // Visible icons are packed from the left without gaps and centred vertically: in a row 30
      // high they sit at y 3, with x 0, 24, 48. Hidden ones keep their old bounds.
      child->SetBounds(x, (height() - PageActionIconView::kSize) / 2, PageActionIconView::kSize,
                       PageActionIconView::kSize);
      x += PageActionIconView::kSize;
    }
  }
  View::Layout();
}

BEGIN_METADATA(PageActionIconContainerView, "redoze/browser/ui/views/page_action/page_action_icon_container")

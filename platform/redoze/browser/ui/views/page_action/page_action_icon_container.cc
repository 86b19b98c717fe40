#include "redoze/browser/ui/views/page_action/page_action_icon_container.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/gfx/canvas.h"

PageActionIconParams::PageActionIconParams() = default;
PageActionIconParams::PageActionIconParams(const PageActionIconParams&) = default;
PageActionIconParams& PageActionIconParams::operator=(const PageActionIconParams&) = default;
PageActionIconParams::~PageActionIconParams() = default;

PageActionIconView::PageActionIconView(CommandUpdater* command_updater, Browser* browser,
                                       PageActionIconType type)
    : views::Button(PressedCallback()),
      command_updater_(command_updater),
      browser_(browser),
      type_(type) {}

PageActionIconView::~PageActionIconView() = default;

void PageActionIconView::OnPaint(gfx::Canvas* canvas) {
  // A plain glyph: a dot in the icon colour (each feature draws its own).
  canvas->FillCircle(GetLocalBounds().CenterPoint(), 5,
                     GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY));
}

BEGIN_METADATA(PageActionIconView, "redoze/browser/ui/views/page_action/page_action_icon_view")

PageActionIconContainerView::PageActionIconContainerView(const PageActionIconParams& params)
    : params_(params) {}

PageActionIconContainerView::~PageActionIconContainerView() = default;

std::unique_ptr<PageActionIconView> PageActionIconContainerView::CreateIconView(
    PageActionIconType type) {
  return std::make_unique<PageActionIconView>(params_.command_updater, params_.browser, type);
}

void PageActionIconContainerView::Init() {
  CHECK(!initialized_);
  initialized_ = true;
  for (PageActionIconType type : params_.types_enabled) {
    if (views_by_type_.contains(type)) {
      continue;
    }
    std::unique_ptr<PageActionIconView> view = CreateIconView(type);
    if (!view) {
      continue;
    }
    // Every icon starts hidden, with the toolbar's ink drop.
    view->SetVisible(false);
    ConfigureInkDropForToolbar(view.get());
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
    types.push_back(static_cast<const PageActionIconView*>(child)->type());
  }
  return types;
}

gfx::Size PageActionIconContainerView::CalculatePreferredSize() const {
  int width = 0;
  for (const views::View* child : children()) {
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
      child->SetBounds(x, (height() - PageActionIconView::kSize) / 2, PageActionIconView::kSize,
                       PageActionIconView::kSize);
      x += PageActionIconView::kSize;
    }
  }
  View::Layout();
}

BEGIN_METADATA(PageActionIconContainerView, "redoze/browser/ui/views/page_action/page_action_icon_container")

#include "browser/ui/views/sidebar/sidebar_add_item_bubble_delegate_view.h"

#include <memory>

#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "browser/ui/zelko_browser.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

SidebarAddItemButton::SidebarAddItemButton(bool bold)
    : views::LabelButton(PressedCallback(), std::u16string()) {
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(10, 34, 4, 8)));
  // The text starts at the entry's left inset.
  static_cast<views::BoxLayout*>(GetLayoutManager())
      ->set_main_axis_alignment(views::LayoutAlignment::kStart);
  label()->SetFontList(gfx::FontList().Derive(
      13 - gfx::FontList().GetFontSize(),
      bold ? gfx::FontList::Weight::kSemibold : gfx::FontList::Weight::kNormal));
  label()->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  label()->SetEnabledColorId(kColorSidebarAddBubbleItemTextNormal);
}

SidebarAddItemButton::~SidebarAddItemButton() = default;

void SidebarAddItemButton::OnPaint(gfx::Canvas* canvas) {
  const ButtonState state = GetState();
  if (state == ButtonState::kHovered) {
    canvas->FillRoundRect(GetLocalBounds(), 6,
                          GetColor(kColorSidebarAddBubbleItemTextBackgroundHovered, 0xFF000000));
  }
  label()->SetEnabledColorId(state == ButtonState::kHovered || state == ButtonState::kPressed
                                 ? kColorSidebarAddBubbleItemTextHovered
                                 : kColorSidebarAddBubbleItemTextNormal);
  views::LabelButton::OnPaint(canvas);
}

BEGIN_METADATA(SidebarAddItemButton, "browser/ui/views/sidebar/sidebar_add_item_bubble_delegate_view")

SidebarAddItemBubbleDelegateView::SidebarAddItemBubbleDelegateView(Browser* browser,
                                                                   views::View* anchor_view)
    : views::BubbleDialogDelegateView(anchor_view, Arrow::kLeftTop), browser_(browser) {
  SetButtons(kNone);
  set_visible_arrow(true);
  set_corner_radius(4);
  if (anchor_view && anchor_view->GetWidget()) {
    set_color(anchor_view->GetColor(kColorSidebarAddBubbleBackground, SK_ColorWHITE));
  }
  BuildContents();
}

SidebarAddItemBubbleDelegateView::~SidebarAddItemBubbleDelegateView() = default;

void SidebarAddItemBubbleDelegateView::BuildContents() {
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  auto* group = AddChildView(std::make_unique<views::View>());
  group->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets::TLBR(4, 4, 6, 4), 6));
  auto* heading = group->AddChildView(
      std::make_unique<views::Label>(sidebar::SidebarString(sidebar::kAddBubbleHeadingMessage)));
  heading->SetFontList(gfx::FontList().Derive(13 - gfx::FontList().GetFontSize(),
                                              gfx::FontList::Weight::kSemibold));
  heading->SetEnabledColorId(kColorSidebarAddBubbleHeaderText);
  heading->SetAutoColorReadabilityEnabled(false);
  heading->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  heading->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(10, 34, 4, 8)));

  current_tab_entry_ = sidebar::CanAddCurrentActiveTabToSidebar(browser_);
  if (current_tab_entry_) {
    content::WebContents* contents = browser_->tab_strip_model()->GetActiveWebContents();
    content::NavigationEntry* entry = contents->GetController().GetLastCommittedEntry();
    const GURL url = entry ? entry->GetVirtualURL() : GURL();
    auto* button = group->AddChildView(std::make_unique<SidebarAddItemButton>(/*bold=*/true));
    button->SetText(base::UTF8ToUTF16(url.host().empty() ? url.spec() : url.host()));
    button->SetCallback(base::BindRepeating(&SidebarAddItemBubbleDelegateView::AddCurrentTabEntry,
                                            base::Unretained(this)));
  }
  const std::vector<sidebar::SidebarItem> not_added =
      sidebar::SidebarServiceFactory::GetForProfile(browser_->profile())
          ->GetNotAddedDefaultSidebarItems();
  if (not_added.empty()) {
    return;
  }
  auto* separator = AddChildView(std::make_unique<views::View>());
  separator->SetPreferredSize(gfx::Size(1, 1));
  separator->SetBackground(views::CreateThemedSolidBackground(kColorSidebarSeparator));
  auto* items = AddChildView(std::make_unique<views::View>());
  items->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets::TLBR(6, 4, 8, 4), 8));
  for (const sidebar::SidebarItem& item : not_added) {
    auto* button = items->AddChildView(std::make_unique<SidebarAddItemButton>(/*bold=*/false));
    button->SetText(item.title);
    button->SetCallback(base::BindRepeating(&SidebarAddItemBubbleDelegateView::AddBuiltInEntry,
                                            base::Unretained(this), item));
  }
}

std::vector<SidebarAddItemButton*> SidebarAddItemBubbleDelegateView::GetEntries() {
  return GetViewsOfClass<SidebarAddItemButton>();
}

void SidebarAddItemBubbleDelegateView::AddCurrentTabEntry() {
  static_cast<ZelkoBrowser*>(browser_)->sidebar_controller()->AddItemWithCurrentTab();
  RefreshEntries();
}

void SidebarAddItemBubbleDelegateView::AddBuiltInEntry(const sidebar::SidebarItem& item) {
  sidebar::SidebarServiceFactory::GetForProfile(browser_->profile())->AddItem(item);
  RefreshEntries();
}

void SidebarAddItemBubbleDelegateView::RefreshEntries() {
  views::Widget* widget = GetWidget();
  sidebar::SidebarService* service =
      sidebar::SidebarServiceFactory::GetForProfile(browser_->profile());
  if (service->GetNotAddedDefaultSidebarItems().empty() &&
      !sidebar::CanAddCurrentActiveTabToSidebar(browser_)) {
    if (widget) {
      widget->Close();
    }
    return;
  }
  // The pressed entry goes with the rebuild: after its callback returns.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<SidebarAddItemBubbleDelegateView> bubble) {
                       if (!bubble) {
                         return;
                       }
                       bubble->RemoveAllChildViews();
                       bubble->BuildContents();
                       if (views::Widget* w = bubble->GetWidget()) {
                         const gfx::Rect bounds = w->GetWindowBoundsInScreen();
                         w->SetBounds(gfx::Rect(bounds.origin(),
                                                w->GetContentsView()->GetPreferredSize()));
                       }
                     },
                     weak_factory_.GetWeakPtr()));
}

BEGIN_METADATA(SidebarAddItemBubbleDelegateView,
               "browser/ui/views/sidebar/sidebar_add_item_bubble_delegate_view")

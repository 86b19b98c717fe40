/*
 * Builds the edit bubble's two fields, works out after each key press whether OK may be used, and
 * passes the accepted edit to the profile's SidebarService. No "changed" flag is kept: each check
 * compares the text in the fields now with item_, the copy taken when the bubble was made. The
 * constructor creates the views, AddedToWidget makes the first check once there is a widget, and
 * CommitEdit repeats the check before it writes.
 */
#include "browser/ui/views/sidebar/sidebar_edit_item_bubble_delegate_view.h"

#include <memory>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace {

// A text field that tells the bubble of every edit.
class EditField : public views::Textfield {
 public:
  explicit EditField(base::RepeatingClosure on_changed) : on_changed_(std::move(on_changed)) {}
  bool OnKeyPressed(const ui::KeyEvent& event) override {
    // The base class handles the key first, so that the callback reads the text with this key's
    // edit already in it.
    const bool handled = views::Textfield::OnKeyPressed(event);
    on_changed_.Run();
    return handled;
  }

 private:
  base::RepeatingClosure on_changed_;
};

// Sizes are given in pixels against a base of 13, because Derive takes a difference: 16 becomes +3
// for the heading and 13 becomes 0 for the field captions.
views::Label* AddCaption(views::View* parent, int message_id, int size) {
  auto* label =
      parent->AddChildView(std::make_unique<views::Label>(sidebar::SidebarString(message_id)));
  label->SetFontList(gfx::FontList().Derive(size - 13, gfx::FontList::Weight::kNormal));
  label->SetEnabledColorId(kColorSidebarAddBubbleHeaderText);
  label->SetAutoColorReadabilityEnabled(false);
  label->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  return label;
}

}  // namespace

// static
views::Widget* SidebarEditItemBubbleDelegateView::Show(Browser* browser,
                                                       const sidebar::SidebarItem& item,
                                                       views::View* anchor) {
  views::Widget* parent = anchor ? anchor->GetWidget() : nullptr;
  // With no anchor, or an anchor that is not in a widget, there is no window to attach to; callers
  // get nullptr and must allow for it.
  if (!parent) {
    return nullptr;
  }
  // The new widget is handed to the anchor's widget, so the pointer returned to the caller is not
  // an owning one.
  views::Widget* widget = parent->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(
      std::make_unique<SidebarEditItemBubbleDelegateView>(browser, item, anchor)));
  widget->Show();
  return widget;
}

SidebarEditItemBubbleDelegateView::SidebarEditItemBubbleDelegateView(
    Browser* browser, const sidebar::SidebarItem& item, views::View* anchor_view)
    : views::BubbleDialogDelegateView(anchor_view, Arrow::kLeftTop),
      item_(item),
      browser_(browser) {
  set_visible_arrow(true);
  set_corner_radius(4);
  // Unretained holds because the callback is stored in this same object and cannot outlive it.
  SetAcceptCallback(base::BindOnce(&SidebarEditItemBubbleDelegateView::CommitEdit,
                                   base::Unretained(this)));
  // The contents are built now (the dialog frame sizes itself from them
  // when the widget is made).
  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets::TLBR(12, 12, 12, 12), 10));
  layout->set_cross_axis_alignment(views::BoxLayout::CrossAxisAlignment::kStretch);
  AddCaption(this, sidebar::kEditBubbleHeadingMessage, 16);
  // Both fields share this callback. They are descendants of this view, so the unretained pointer
  // is good for as long as they can run it.
  const auto changed = base::BindRepeating(&SidebarEditItemBubbleDelegateView::RefreshAcceptState,
                                           base::Unretained(this));
  // The first pass makes the title group and the second the address group; is_title picks the
  // caption, the starting text, the tooltip and the member that keeps the field.
  for (bool is_title : {true, false}) {
    auto* group = AddChildView(std::make_unique<views::View>());
    auto* group_layout = group->SetLayoutManager(std::make_unique<views::BoxLayout>(
        views::BoxLayout::Orientation::kVertical, gfx::Insets(), 4));
    group_layout->set_cross_axis_alignment(views::BoxLayout::CrossAxisAlignment::kStretch);
    AddCaption(group,
               is_title ? sidebar::kEditTitleCaptionMessage : sidebar::kEditURLCaptionMessage, 13);
    auto* field = group->AddChildView(std::make_unique<EditField>(changed));
    // The address is shown as its full spec, so an untouched field parses back to the item's own
    // address and counts as unchanged.
    field->SetText(is_title ? item_.title : base::UTF8ToUTF16(item_.url.spec()));
    field->SetTooltipText(sidebar::SidebarString(
        is_title ? sidebar::kEditTitleFieldMessage : sidebar::kEditURLFieldMessage));
    (is_title ? title_field_ : url_field_) = field;
  }
  error_label_ = AddChildView(
      std::make_unique<views::Label>(sidebar::SidebarString(sidebar::kEditURLRefusedMessage)));
  error_label_->SetEnabledColor(0xFFD93025);
  error_label_->SetAutoColorReadabilityEnabled(false);
  error_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  // Hidden until RefreshAcceptState finds a refused address.
  error_label_->SetVisible(false);
}

// The pointers are cleared here, before the base class destructor deletes the child views they
// point to.
SidebarEditItemBubbleDelegateView::~SidebarEditItemBubbleDelegateView() {
  title_field_ = nullptr;
  url_field_ = nullptr;
  error_label_ = nullptr;
  browser_ = nullptr;
}

void SidebarEditItemBubbleDelegateView::AddedToWidget() {
  views::BubbleDialogDelegateView::AddedToWidget();
  title_field_->RequestFocus();
  // The constructor could not do this: RefreshAcceptState reaches the OK button through the
  // widget, and there was none yet.
  RefreshAcceptState();
}

// Falls back to the item's own address when the text is empty or does not parse, so half-typed
// text neither enables OK by itself nor shows the error.
GURL SidebarEditItemBubbleDelegateView::ParsedURL() const {
  const GURL url(base::UTF16ToUTF8(url_field_->GetText()));
  // Text the parser gives no scheme (a bare host name) counts as no change.
  return url.is_valid() && !url.spec().empty() ? url : item_.url;
}

bool SidebarEditItemBubbleDelegateView::RefusedURL() const {
  const GURL url = ParsedURL();
  // The item's present address is never refused, even if the rule would reject it, so its title
  // can still be edited.
  return url.spec() != item_.url.spec() && !sidebar::IsAllowedSidebarItemURL(url);
}

bool SidebarEditItemBubbleDelegateView::IsAcceptEnabled() const {
  // Refusal is tested first, so a changed title cannot enable OK next to a refused address.
  if (RefusedURL()) {
    return false;
  }
  if (ParsedURL().spec() != item_.url.spec()) {
    return true;
  }
  // An emptied title counts as a change too; CommitEdit then fills in a replacement.
  return title_field_->GetText() != item_.title;
}

void SidebarEditItemBubbleDelegateView::RefreshAcceptState() {
  const bool refused = RefusedURL();
  // The bubble is resized only when the error line appears or goes, not on each key press.
  if (error_label_->GetVisible() != refused) {
    error_label_->SetVisible(refused);
    PreferredSizeChanged();
  }
  views::Widget* widget = GetWidget();
  if (!widget) {
    return;
  }
  const bool enabled = IsAcceptEnabled();
  for (views::MdTextButton* button :
       widget->GetRootView()->GetViewsOfClass<views::MdTextButton>()) {
    // The search returns the widget's text buttons without telling them apart, so OK is recognised
    // by its label. A button already in the right state is left alone, which saves a repaint.
    if (button->GetText() == GetButtonLabel(kOk) && button->GetEnabled() != enabled) {
      button->SetEnabled(enabled);
      button->SchedulePaint();
    }
  }
}

void SidebarEditItemBubbleDelegateView::CommitEdit() {
  // OK is disabled while nothing changed or the address is refused; a
  // keyboard accept must not get around that.
  if (!IsAcceptEnabled()) {
    return;
  }
  std::u16string title = title_field_->GetText();
  if (title.empty()) {
    title = url_field_->GetText();
  }
  // The old address and title go along with the new ones; a value the user left alone is passed
  // the same both times.
  sidebar::SidebarServiceFactory::GetForProfile(browser_->profile())
      ->UpdateItem(item_.url, ParsedURL(), item_.title, title);
}

BEGIN_METADATA(SidebarEditItemBubbleDelegateView,
               "browser/ui/views/sidebar/sidebar_edit_item_bubble_delegate_view")

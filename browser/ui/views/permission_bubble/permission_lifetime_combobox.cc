/*
 * Builds a drop-down list that is at once the view and its own model, and puts it behind a label
 * in a row at the end of a prompt bubble. The options are created once, in the constructor, and
 * the list reads their count and texts by index. A change of selection runs OnItemChange, which
 * hands the options, the selected index and the delegate to SetRequestsLifetime. The constructor
 * also calls it once itself, after the model is set.
 */
#include "browser/ui/views/permission_bubble/permission_lifetime_combobox.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/permissions/permission_messages.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

// The base starts with a null model because this object is the model, and options_ is not yet
// built while the base constructor runs.
PermissionLifetimeCombobox::PermissionLifetimeCombobox(
    PermissionPromptBubbleBaseView* bubble, permissions::PermissionPrompt::Delegate* delegate)
    : views::Combobox(nullptr),
      bubble_(bubble),
      delegate_(delegate),
      options_(permissions::CreatePermissionLifetimeOptions()) {
  // The callback is kept by this same object, so the unretained pointer does not outlive it.
  SetCallback(base::BindRepeating(&PermissionLifetimeCombobox::OnItemChange,
                                  base::Unretained(this)));
  // Shows the first option; the requests carry its lifetime even if the
  // user never opens the list.
  SetModel(this);
  // Must follow SetModel: OnItemChange checks that an index is selected, and without a model there
  // is none.
  OnItemChange();
}

PermissionLifetimeCombobox::~PermissionLifetimeCombobox() = default;

size_t PermissionLifetimeCombobox::GetItemCount() const {
  return options_.size();
}

std::u16string PermissionLifetimeCombobox::GetItemAt(size_t index) const {
  CHECK_LT(index, options_.size());
  return options_[index].label;
}

void PermissionLifetimeCombobox::OnItemChange() {
  // Tests that there is a selection, not its number: index 0 passes.
  CHECK(GetSelectedIndex());
  CHECK(delegate_);
  CHECK(bubble_);
  permissions::SetRequestsLifetime(options_, *GetSelectedIndex(), delegate_);
  // The dialog's click protection counts from when the bubble was shown,
  // and nothing here restarts it: an Allow right after the choice counts.
}

// static
views::View* PermissionLifetimeCombobox::AddLifetimeRow(
    PermissionPromptBubbleBaseView* bubble, permissions::PermissionPrompt::Delegate* delegate) {
  // 1.
  auto row = std::make_unique<views::View>();
  auto* layout = row->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets(), /*between_child_spacing=*/8));
  layout->set_main_axis_alignment(views::LayoutAlignment::kStart);
  layout->set_cross_axis_alignment(views::LayoutAlignment::kStretch);
  // 2.
  const std::u16string text =
      permissions::GetPermissionMessage(permissions::IDS_PERMISSIONS_BUBBLE_LIFETIME_COMBOBOX_LABEL);
  auto* label = row->AddChildView(std::make_unique<views::Label>(text));
  label->SetEnabledColorId(ui::kColorLabelForegroundSecondary);
  label->SetMultiLine(true);
  label->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  // 3.
  auto* combobox = row->AddChildView(std::make_unique<PermissionLifetimeCombobox>(bubble, delegate));
  // The label is a separate view, so the list needs the same text as its own name for a screen
  // reader.
  combobox->SetAccessibleName(text);
  layout->SetFlexForView(combobox, 1);
  // 4.
  return bubble->AddChildView(std::move(row));
}

BEGIN_METADATA(PermissionLifetimeCombobox,
               "browser/ui/views/permission_bubble/permission_lifetime_combobox")

/*
 * Builds the accessible data of one view and flattens a subtree of views into a list.
 * GetAccessibleNodeData lays the owner's settings over what the view says, and Walk collects the
 * results parent first. The dump and the search both read GetAccessibilityTree's list, so they
 * leave out the same views.
 */
#include "ui/views/accessibility/view_accessibility.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/views/view.h"

namespace views {
namespace {

// An ignored view hands its own depth to its children: if it stands at depth 2, they are listed at
// 2 as well, not at 3.
void Walk(View* view, int depth, std::vector<AXTreeEntry>* out) {
  if (!view->GetVisible()) {
    return;
  }
  const ViewAccessibility& accessibility = view->GetViewAccessibility();
  int child_depth = depth;
  if (!accessibility.IsIgnored()) {
    ui::AXNodeData data;
    accessibility.GetAccessibleNodeData(&data);
    out->push_back({depth, data.role, data.name, view});
    child_depth = depth + 1;
  }
  for (View* child : view->children()) {
    Walk(child, child_depth, out);
  }
}

}  // namespace

ViewAccessibility::ViewAccessibility(View* view) : view_(view) {}
ViewAccessibility::~ViewAccessibility() = default;

void ViewAccessibility::SetRole(ax::mojom::Role role) {
  role_ = role;
}

void ViewAccessibility::SetName(const std::u16string& name, ax::mojom::NameFrom name_from) {
  name_ = name;
  name_from_ = name_from;
}

void ViewAccessibility::SetDescription(const std::u16string& description) {
  description_ = description;
}

void ViewAccessibility::GetAccessibleNodeData(ui::AXNodeData* data) const {
  *data = ui::AXNodeData();
  // The view fills the node first, so that the owner's values below overwrite it.
  view_->GetAccessibleNodeData(data);
  if (role_) {
    data->role = *role_;
  }
  // Tests whether a name was set, not whether it has text, so an empty one still replaces the
  // view's.
  if (name_) {
    data->SetName(*name_, name_from_);
  }
  if (description_) {
    data->SetDescription(*description_);
  }
  if (view_->IsFocusable()) {
    data->AddState(ax::mojom::State::kFocusable);
  }
  if (!view_->GetVisible()) {
    data->AddState(ax::mojom::State::kInvisible);
  }
  if (!view_->GetEnabled()) {
    data->restriction = ax::mojom::Restriction::kDisabled;
  }
}

std::vector<AXTreeEntry> GetAccessibilityTree(View* root) {
  std::vector<AXTreeEntry> entries;
  if (root) {
    Walk(root, 0, &entries);
  }
  return entries;
}

std::string DumpAccessibilityTree(View* root) {
  std::string text;
  for (const AXTreeEntry& entry : GetAccessibilityTree(root)) {
    text.append(static_cast<size_t>(entry.depth) * 2, ' ');
    text += ax::mojom::ToString(entry.role);
    if (!entry.name.empty()) {
      text += " \"" + base::UTF16ToUTF8(entry.name) + "\"";
    }
    text += '\n';
  }
  return text;
}

View* FindAccessibleView(View* root, ax::mojom::Role role, const std::u16string& name) {
  for (const AXTreeEntry& entry : GetAccessibilityTree(root)) {
    if (entry.role == role && entry.name == name) {
      // The walk began at a non-const root, so the cast only gives back access the caller already
      // had.
      return const_cast<View*>(entry.view);
    }
  }
  return nullptr;
}

}  // namespace views

// A view's accessible node: what the view says of itself (its class's
// GetAccessibleNodeData: a button is a button named by its text or tooltip,
// a label static text named by its text) with what its owner set over it
// (SetRole, SetName, SetDescription). The view's visibility, focusability
// and enabled state are added as states.
//
// Owned by its view (View::GetViewAccessibility makes it on first use).
// UI thread only.
#ifndef UI_VIEWS_ACCESSIBILITY_VIEW_ACCESSIBILITY_H_
#define UI_VIEWS_ACCESSIBILITY_VIEW_ACCESSIBILITY_H_

#include <optional>
#include <string>
#include <vector>

#include "ui/accessibility/ax_enums.h"
#include "ui/accessibility/ax_node_data.h"

namespace views {

class View;

class ViewAccessibility {
 public:
  explicit ViewAccessibility(View* view);
  ViewAccessibility(const ViewAccessibility&) = delete;
  ViewAccessibility& operator=(const ViewAccessibility&) = delete;
  ~ViewAccessibility();

  void SetRole(ax::mojom::Role role);
  // An empty name with kAttribute says "no name", over any the view has.
  void SetName(const std::u16string& name,
               ax::mojom::NameFrom name_from = ax::mojom::NameFrom::kAttribute);
  // Back to the name the view's class gives.
  void ResetName() { name_.reset(); }
  void SetDescription(const std::u16string& description);
  // An ignored node is left out of the tree; its children take its place.
  void SetIsIgnored(bool ignored) { ignored_ = ignored; }
  bool IsIgnored() const { return ignored_; }

  // The node as an assistive technology reads it now.
  void GetAccessibleNodeData(ui::AXNodeData* data) const;
  View* view() const { return view_; }

 private:
  View* const view_;
  std::optional<ax::mojom::Role> role_;
  std::optional<std::u16string> name_;
  ax::mojom::NameFrom name_from_ = ax::mojom::NameFrom::kNone;
  std::optional<std::u16string> description_;
  bool ignored_ = false;
};

// One node of a walked tree: its depth below the walk's root (0), role and
// name.
struct AXTreeEntry {
  int depth = 0;
  ax::mojom::Role role = ax::mojom::Role::kUnknown;
  std::u16string name;
  const View* view = nullptr;
};

// The accessible nodes of `root`'s subtree in tree order: views that are
// not visible are left out with their subtrees, ignored views alone.
std::vector<AXTreeEntry> GetAccessibilityTree(View* root);
// The same as text, a line per node: two spaces per level, the role, and
// the name in quotes when it has one ("  button \"Reload\"").
std::string DumpAccessibilityTree(View* root);
// The first node in `root`'s subtree with `role` and `name`, or null.
View* FindAccessibleView(View* root, ax::mojom::Role role, const std::u16string& name);

}  // namespace views

#endif  // UI_VIEWS_ACCESSIBILITY_VIEW_ACCESSIBILITY_H_

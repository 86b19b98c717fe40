/*
 * Turns role values into short names and implements the naming calls of AXNodeData. A node's text
 * and the source of that text are separate fields, and both setters here write the two together,
 * because HasName() looks at the source alone.
 */
#include "ui/accessibility/ax_node_data.h"

namespace ax::mojom {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a role added without a name here.
std::string_view ToString(Role role) {
  switch (role) {
    case Role::kNone: return "none";
    case Role::kUnknown: return "unknown";
    case Role::kAlert: return "alert";
    case Role::kAlertDialog: return "alertDialog";
    case Role::kCheckBox: return "checkBox";
    case Role::kClient: return "client";
    case Role::kComboBoxSelect: return "comboBoxSelect";
    case Role::kDialog: return "dialog";
    case Role::kGenericContainer: return "genericContainer";
    case Role::kGroup: return "group";
    case Role::kImage: return "image";
    case Role::kLink: return "link";
    case Role::kList: return "list";
    case Role::kListBox: return "listBox";
    case Role::kListBoxOption: return "listBoxOption";
    case Role::kListItem: return "listItem";
    case Role::kMenu: return "menu";
    case Role::kMenuItem: return "menuItem";
    case Role::kPane: return "pane";
    case Role::kPopUpButton: return "popUpButton";
    case Role::kRadioButton: return "radioButton";
    case Role::kScrollBar: return "scrollBar";
    case Role::kSearchBox: return "searchBox";
    case Role::kSplitter: return "splitter";
    case Role::kStaticText: return "staticText";
    case Role::kTab: return "tab";
    case Role::kTabList: return "tabList";
    case Role::kTextField: return "textField";
    case Role::kTitleBar: return "titleBar";
    case Role::kToggleButton: return "toggleButton";
    case Role::kToolbar: return "toolbar";
    case Role::kTooltip: return "tooltip";
    case Role::kButton: return "button";
    case Role::kWindow: return "window";
  }
  // Reached by a number cast to Role that matches no enumerator, such as 4; the answer is then the
  // same text as for kUnknown.
  return "unknown";
}

}  // namespace ax::mojom

namespace ui {

AXNodeData::AXNodeData() = default;
AXNodeData::AXNodeData(const AXNodeData&) = default;
AXNodeData& AXNodeData::operator=(const AXNodeData&) = default;
AXNodeData::~AXNodeData() = default;

void AXNodeData::SetName(const std::u16string& text, ax::mojom::NameFrom from) {
  name = text;
  // Only the pair of empty text and kAttribute is rewritten: SetName(u"") stores
  // kAttributeExplicitlyEmpty, while empty text given with kContents keeps kContents.
  name_from = (text.empty() && from == ax::mojom::NameFrom::kAttribute)
                  ? ax::mojom::NameFrom::kAttributeExplicitlyEmpty
                  : from;
}

// HasName() is true afterwards although the text is empty, since the source is no longer kNone.
void AXNodeData::SetNameExplicitlyEmpty() {
  name.clear();
  name_from = ax::mojom::NameFrom::kAttributeExplicitlyEmpty;
}

}  // namespace ui

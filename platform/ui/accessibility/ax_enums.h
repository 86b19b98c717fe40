// What an assistive technology is told a node is (its role), where its name
// comes from and which states it is in.
//
// Role values are stable numbers: views and their tests compare them, and a
// few callers name a role by its number. The button role is 113.
#ifndef UI_ACCESSIBILITY_AX_ENUMS_H_
#define UI_ACCESSIBILITY_AX_ENUMS_H_

#include <cstdint>
#include <string_view>

namespace ax::mojom {

enum class Role : int32_t {
  kNone = 0,
  kUnknown = 1,
  kAlert = 2,
  kAlertDialog = 3,
  kCheckBox = 10,
  kClient = 12,
  kComboBoxSelect = 20,
  kDialog = 30,
  kGenericContainer = 40,
  kGroup = 41,
  kImage = 45,
  kLink = 55,
  kList = 56,
  kListBox = 57,
  kListBoxOption = 58,
  kListItem = 59,
  kMenu = 65,
  kMenuItem = 67,
  kPane = 80,
  kPopUpButton = 85,
  kRadioButton = 88,
  kScrollBar = 92,
  kSearchBox = 94,
  kSplitter = 98,
  kStaticText = 100,
  kTab = 103,
  kTabList = 104,
  kTextField = 106,
  kTitleBar = 108,
  kToggleButton = 109,
  kToolbar = 110,
  kTooltip = 111,
  kButton = 113,
  kWindow = 120,
};

// Where a node's name was taken from.
enum class NameFrom : int32_t {
  kNone = 0,
  // Set by the view's owner (an accessible-name call).
  kAttribute = 1,
  // The node's own text (a label, a button's text).
  kContents = 2,
  // The tooltip.
  kTitle = 3,
  // Deliberately empty: the node is not to be named.
  kAttributeExplicitlyEmpty = 4,
  // A text field's placeholder.
  kPlaceholder = 5,
};

enum class State : int32_t {
  kNone = 0,
  kFocusable = 1,
  kInvisible = 2,
  kMultiline = 3,
  kProtected = 4,
  kHasPopup = 5,
};

enum class CheckedState : int32_t {
  kNone = 0,
  kFalse = 1,
  kTrue = 2,
};

enum class Restriction : int32_t {
  kNone = 0,
  kDisabled = 1,
};

// A short lower-case name of `role` ("button", "splitter"), for dumps and
// test messages; "unknown" for a value not listed.
std::string_view ToString(Role role);

}  // namespace ax::mojom

#endif  // UI_ACCESSIBILITY_AX_ENUMS_H_

// What a window says of a main-menu item while it is the key window:
// whether the item is enabled and, for items that show a check mark,
// whether to change it and to what.
#ifndef REDOZE_BROWSER_UI_COCOA_VALIDATE_USER_INTERFACE_ITEM_RESULT_H_
#define REDOZE_BROWSER_UI_COCOA_VALIDATE_USER_INTERFACE_ITEM_RESULT_H_

struct ValidateUserInterfaceItemResult {
  bool enable = false;
  bool set_toggle_state = false;
  bool new_toggle_state = false;
  // Items without a key equivalent are disabled (the platform's own).
  bool disable_if_has_no_key_equivalent = false;
};

#endif  // REDOZE_BROWSER_UI_COCOA_VALIDATE_USER_INTERFACE_ITEM_RESULT_H_

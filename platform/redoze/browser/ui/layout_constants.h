// Sizes the window's views share, by number: the platform's table, which an
// embedder may override constant by constant (BrowserEmbedder::
// GetLayoutConstantOverride). Numbers are stable: callers name them.
#ifndef REDOZE_BROWSER_UI_LAYOUT_CONSTANTS_H_
#define REDOZE_BROWSER_UI_LAYOUT_CONSTANTS_H_

#include <optional>

enum LayoutConstant : int {
  // The height of a toolbar button.
  TOOLBAR_BUTTON_HEIGHT = 10,
  // The padding between the location bar's elements (and at its ends).
  LOCATION_BAR_ELEMENT_PADDING = 13,
  // The location bar's height.
  LOCATION_BAR_HEIGHT = 14,
  // The size of an icon in the location bar.
  LOCATION_BAR_ICON_SIZE = 18,
};

// The constant's value: the embedder's where it gives one, else the
// platform's. A number the table does not know is 0.
int GetLayoutConstant(LayoutConstant constant);
// The platform's own value alone.
int GetPlatformLayoutConstant(LayoutConstant constant);

#endif  // REDOZE_BROWSER_UI_LAYOUT_CONSTANTS_H_

// Colour identifiers of the toolkit. Embedders continue the numbering from
// kUiColorsEnd with their own identifiers.
#ifndef UI_COLOR_COLOR_ID_H_
#define UI_COLOR_COLOR_ID_H_

namespace ui {

using ColorId = int;

// The order matters beyond the numbering: a mixer keeps its recipes in a map sorted by id and runs
// them in that order. A recipe that reads another id of the same mixer therefore needs that id to
// be lower, as kColorButtonBorder (13) does with kColorFocusableBorderUnfocused (11).
enum UiColorIds : ColorId {
  kColorAccent = 1,
  kColorPrimaryBackground,
  kColorPrimaryForeground,
  kColorSecondaryForeground,
  kColorDisabledForeground,
  kColorWindowBackground,
  kColorDialogBackground,
  kColorBubbleBackground,
  kColorSeparator,
  kColorFocusableBorderFocused,
  kColorFocusableBorderUnfocused,
  kColorButtonBackground,
  kColorButtonBorder,
  kColorButtonForeground,
  kColorButtonBackgroundProminent,
  kColorButtonForegroundProminent,
  kColorLabelForeground,
  kColorLabelForegroundSecondary,
  kColorTextfieldBackground,
  kColorTextfieldForeground,
  kColorTextfieldForegroundPlaceholder,
  kColorMenuBackground,
  kColorMenuItemForeground,
  kColorMenuItemForegroundSecondary,
  kColorMenuItemBackgroundHighlighted,
  kColorMenuIcon,
  kColorMenuSeparator,
  kColorScrollbarTrack,
  kColorScrollbarThumb,
  kColorToolbarBackground,
  // Follows the last colour, so it is 31 now and grows with each identifier added above.
  kUiColorsEnd,
};

}  // namespace ui

#endif  // UI_COLOR_COLOR_ID_H_

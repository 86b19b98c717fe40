// Where text and the content of a control sit along the line.
#ifndef UI_GFX_TEXT_CONSTANTS_H_
#define UI_GFX_TEXT_CONSTANTS_H_

namespace gfx {

enum HorizontalAlignment {
  ALIGN_LEFT,
  ALIGN_CENTER,
  ALIGN_RIGHT,
};

}  // namespace gfx

#endif  // UI_GFX_TEXT_CONSTANTS_H_

// An icon drawn from code at any size and colour: a name and a painter.
// Icons are constants with static storage; compare them by address.
#ifndef UI_GFX_VECTOR_ICON_H_
#define UI_GFX_VECTOR_ICON_H_

#include "ui/gfx/canvas.h"

namespace gfx {

struct VectorIcon {
  const char* name;
  // Paints the icon into the square (0, 0, size, size).
  void (*paint)(Canvas* canvas, int size, SkColor color);
};

// Paints `icon` at `origin`.
void PaintVectorIcon(Canvas* canvas, const VectorIcon& icon, const Point& origin, int size,
                     SkColor color);

}  // namespace gfx

#endif  // UI_GFX_VECTOR_ICON_H_

/*
 * Shifts the canvas to the icon's origin before clipping, so clip and painter both start at (0,
 * 0).
 */
#include "ui/gfx/vector_icon.h"

namespace gfx {

void PaintVectorIcon(Canvas* canvas, const VectorIcon& icon, const Point& origin, int size,
                     SkColor color) {
  canvas->Save();
  canvas->Translate({origin.x, origin.y});
  canvas->ClipRect(Rect(size, size));
  icon.paint(canvas, size, color);
  canvas->Restore();
}

}  // namespace gfx

// Inside the toolkit only: a path as cairo's current path.
#ifndef UI_GFX_PATH_CAIRO_H_
#define UI_GFX_PATH_CAIRO_H_

#include <cairo.h>

#include "ui/gfx/path.h"

namespace gfx {

// Replaces `cr`'s current path by `path` and sets its fill rule.
void AppendPathToCairo(cairo_t* cr, const Path& path);

}  // namespace gfx

#endif  // UI_GFX_PATH_CAIRO_H_

/*
 * Defines the icon objects that the header's list declares, each of them a name and a paint
 * function that ends in one shared routine.
 */
#include "browser/ui/toolbar/app_menu_icons.h"

#include "base/strings/utf_string_conversions.h"

namespace zelko_icons {
namespace {

// Every menu icon is a rounded outline with its glyph inside.
void PaintGlyphIcon(gfx::Canvas* canvas, int size, SkColor color, const char* glyph) {
  // The sizes follow the icon: at 16 the corner radius is 4 and the font size 10, while at 8 the
  // font stays at 6 instead of falling to 2.
  canvas->DrawRoundRect(gfx::Rect(size, size), size / 4, 1, color);
  canvas->DrawStringRect(base::UTF8ToUTF16(glyph),
                         gfx::FontList("Sans", std::max(size - 6, 6),
                                       gfx::FontList::Weight::kSemibold),
                         color, gfx::Rect(size, size), gfx::Canvas::TEXT_ALIGN_CENTER);
}

}  // namespace

// The glyph is pasted in as a literal, so the lambda captures nothing.
#define ZELKO_DEFINE_ICON(name, glyph)                                           \
  const gfx::VectorIcon name = {                                                 \
      #name, [](gfx::Canvas* canvas, int size, SkColor color) {                  \
        PaintGlyphIcon(canvas, size, color, glyph);                              \
      }};
// The extern declarations in the header give these constants external linkage; without them a
// const object here would be private to this file.
ZELKO_APP_MENU_ICONS(ZELKO_DEFINE_ICON)
#undef ZELKO_DEFINE_ICON

}  // namespace zelko_icons

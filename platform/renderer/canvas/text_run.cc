/*
 * Measures text by building a throwaway pango layout, setting the font and then the text, and
 * reading back its logical extents. Nothing is drawn, and the objects created here are released
 * before returning.
 */
#include "renderer/canvas/text_run.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace canvas {

TextRunSize MeasureTextRun(std::string_view text, const TextRunFont& font) {
  // The thread's own font map (pango keeps one per thread).
  PangoFontMap* font_map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(font_map);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  // Tested for finiteness first because std::clamp would let NaN through; NaN and infinities fall
  // back to 16.
  const double size = std::isfinite(font.size_px) ? std::clamp(font.size_px, 0.0, 10000.0) : 16;
  // Pango counts in 1/PANGO_SCALE units, so the size is multiplied here and the extents are
  // divided below.
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  pango_font_description_set_weight(description,
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description,
                                   font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, description);
  // Keeps line breaks in the text from starting new paragraphs, which would add lines to the
  // height.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  TextRunSize run{static_cast<double>(logical.width) / PANGO_SCALE,
                  static_cast<double>(logical.height) / PANGO_SCALE};
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  return run;
}

}  // namespace canvas

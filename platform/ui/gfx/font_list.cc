/*
 * Turns a family, pixel size and weight into a pango description and measures text by laying it
 * out, drawing nothing. The measuring functions go through MakeLayout with a 1x1 scratch surface
 * of their own, so no state is shared between calls. GetHeight and GetStringWidth are thin uses of
 * GetStringSize.
 */
#include "ui/gfx/font_list.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include "base/strings/utf_string_conversions.h"

namespace gfx {
namespace {

// PangoLayout is a reference-counted GObject, so the pointer must drop a reference instead of
// calling delete.
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

// A layout of `utf8` in `font` on `cr`.
std::unique_ptr<PangoLayout, LayoutDeleter> MakeLayout(cairo_t* cr, const std::string& utf8,
                                                       const FontList& font) {
  std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
  PangoFontDescription* description =
      pango_font_description_from_string(font.ToPangoDescription().c_str());
  // The layout keeps its own copy of the description, so ours is freed right after.
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  // The length is in UTF-8 bytes, not characters.
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace

FontList::FontList() = default;

// Sizes below 1 become 1, which Derive relies on: 13 pixels with a delta of -20 gives 1, not -7.
FontList::FontList(std::string family, int pixel_size, Weight weight)
    : family_(std::move(family)), pixel_size_(std::max(pixel_size, 1)), weight_(weight) {}

FontList FontList::Derive(int size_delta, Weight weight) const {
  return FontList(family_, pixel_size_ + size_delta, weight);
}

FontList FontList::DeriveWithSizeDelta(int size_delta) const {
  return Derive(size_delta, weight_);
}

std::string FontList::ToPangoDescription() const {
  return family_ + " " + std::to_string(static_cast<int>(weight_)) + " " +
         std::to_string(pixel_size_) + "px";
}

// The sample has a capital and a descender; GetBaseline lays out the same one, so both describe
// the same line.
int FontList::GetHeight() const {
  return GetStringSize(u"Xg", *this).height();
}

Size GetStringSize(const std::u16string& text, const FontList& font) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  auto layout = MakeLayout(cr, base::UTF16ToUTF8(text), font);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout.get(), &width, &height);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return Size(width, height);
}

Size GetMultilineTextSize(const std::u16string& text, const FontList& font, int width) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  auto layout = MakeLayout(cr, base::UTF16ToUTF8(text), font);
  // Pango reads -1 as no wrapping, so the width is held to at least 1 pixel, then converted to
  // pango units.
  pango_layout_set_width(layout.get(), std::max(width, 1) * PANGO_SCALE);
  // Breaks between words, but inside a word that is too long for a line by itself.
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  int w = 0;
  int h = 0;
  pango_layout_get_pixel_size(layout.get(), &w, &h);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return Size(w, h);
}

int FontList::GetBaseline() const {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  auto layout = MakeLayout(cr, "Xg", *this);
  // Pango units to whole pixels, dropping the fraction: 12.5 pixels gives 12.
  const int baseline = pango_layout_get_baseline(layout.get()) / PANGO_SCALE;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return baseline;
}

int GetStringWidth(const std::u16string& text, const FontList& font) {
  return GetStringSize(text, font).width();
}

}  // namespace gfx

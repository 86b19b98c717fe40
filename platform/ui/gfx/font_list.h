// A font: a family list, a pixel size and a weight, as pango reads them.
// Measuring text lays it out with pango on a scratch surface. Value type;
// measuring is thread-safe.
#ifndef UI_GFX_FONT_LIST_H_
#define UI_GFX_FONT_LIST_H_

#include <string>

#include "ui/gfx/geometry/rect.h"

namespace gfx {

class FontList {
 public:
  enum class Weight { kNormal = 400, kSemibold = 600, kBold = 700 };

  // The toolkit's default: sans-serif at 13 pixels, normal weight.
  FontList();
  FontList(std::string family, int pixel_size, Weight weight);

  const std::string& family() const { return family_; }
  int GetFontSize() const { return pixel_size_; }
  Weight GetFontWeight() const { return weight_; }
  // The same family at `pixel_size` (at least 1) and `weight`.
  FontList Derive(int size_delta, Weight weight) const;
  FontList DeriveWithSizeDelta(int size_delta) const;
  // A pango font description string ("Sans 600 13px").
  std::string ToPangoDescription() const;

  // The line height of the font.
  int GetHeight() const;
  // The distance from a line's top to its baseline.
  int GetBaseline() const;

 private:
  std::string family_ = "Sans";
  int pixel_size_ = 13;
  Weight weight_ = Weight::kNormal;
};

// The size `text` (UTF-16) takes on one line in `font`.
Size GetStringSize(const std::u16string& text, const FontList& font);
int GetStringWidth(const std::u16string& text, const FontList& font);
// The size `text` takes wrapped at word boundaries to `width`.
Size GetMultilineTextSize(const std::u16string& text, const FontList& font, int width);

}  // namespace gfx

#endif  // UI_GFX_FONT_LIST_H_

// The colours of a widget, made by a pipeline of mixers. Each mixer holds
// recipes by colour id; the provider runs the mixers in the order they were
// added, so a later mixer's recipe for an id replaces an earlier one's and
// may start from the colour the earlier mixers gave that id, or read any id
// set before it. The result is computed once, on the first GetColor after a
// change.
//
// Lives on the UI thread with its widget.
#ifndef UI_COLOR_COLOR_PROVIDER_H_
#define UI_COLOR_COLOR_PROVIDER_H_

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ui/color/color_id.h"
#include "ui/gfx/color.h"

namespace ui {

class ColorProvider;
class ThemeSupplier;

// How one id gets its colour: from the colour the earlier mixers gave it
// (`input`) and the colours computed so far.
using ColorTransform = std::function<SkColor(SkColor input, const ColorProvider& provider)>;

ColorTransform SetColor(SkColor color);
// The colour another id has (as computed so far).
ColorTransform FromId(ColorId id);
// `foreground` over `background` with `alpha`.
ColorTransform Blend(ColorTransform foreground, ColorTransform background, SkAlpha alpha);

class ColorMixer {
 public:
  ColorMixer();
  ColorMixer(ColorMixer&&);
  ~ColorMixer();

  void Set(ColorId id, ColorTransform transform) { recipes_[id] = std::move(transform); }
  const std::map<ColorId, ColorTransform>& recipes() const { return recipes_; }

 private:
  std::map<ColorId, ColorTransform> recipes_;
};

class ColorProvider {
 public:
  // Which theme the mixers are asked for.
  enum class ColorMode { kLight, kDark };

  ColorProvider();
  ColorProvider(const ColorProvider&) = delete;
  ColorProvider& operator=(const ColorProvider&) = delete;
  ~ColorProvider();

  ColorMixer& AddMixer();
  // Drops every mixer (the colours are built again from those added next).
  void Reset();
  // The colour of `id`; a loud placeholder (magenta) when no mixer sets it.
  SkColor GetColor(ColorId id) const;
  bool HasColor(ColorId id) const;

  // The custom theme of the window being coloured, if any; set before the
  // mixers are added, so that a mixer can ask what the theme supplies.
  void set_custom_theme(const ThemeSupplier* theme) { custom_theme_ = theme; }
  const ThemeSupplier* custom_theme() const { return custom_theme_; }

  static constexpr SkColor kPlaceholderColor = 0xFFFF00FF;

 private:
  void GenerateColors() const;

  std::vector<ColorMixer> mixers_;
  mutable std::map<ColorId, SkColor> colors_;
  mutable bool generated_ = false;
  const ThemeSupplier* custom_theme_ = nullptr;
};

// The toolkit's own colours for `mode`.
void AddUiColorMixers(ColorProvider* provider, ColorProvider::ColorMode mode);

}  // namespace ui

#endif  // UI_COLOR_COLOR_PROVIDER_H_

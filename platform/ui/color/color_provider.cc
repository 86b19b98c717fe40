/*
 * Turns recipes into colours lazily. AddMixer and Reset mark the result stale, and the next
 * GetColor or HasColor runs GenerateColors, which goes through the mixers in order and stores each
 * colour as it is made. Recipes are closures that may call GetColor on the same provider while
 * this runs, so what they see depends on mixer order and, within a mixer, on id order.
 */
#include "ui/color/color_provider.h"

namespace ui {

ColorTransform SetColor(SkColor color) {
  return [color](SkColor, const ColorProvider&) { return color; };
}

// The lookup happens when the recipe runs, not here. An id that has no colour by then yields the
// placeholder.
ColorTransform FromId(ColorId id) {
  return [id](SkColor, const ColorProvider& provider) { return provider.GetColor(id); };
}

// Both inner transforms receive the same input, the colour earlier mixers gave to the id being
// set.
ColorTransform Blend(ColorTransform foreground, ColorTransform background, SkAlpha alpha) {
  return [foreground = std::move(foreground), background = std::move(background), alpha](
             SkColor input, const ColorProvider& provider) {
    return color_utils::AlphaBlend(foreground(input, provider), background(input, provider),
                                   alpha);
  };
}

ColorMixer::ColorMixer() = default;
ColorMixer::ColorMixer(ColorMixer&&) = default;
ColorMixer::~ColorMixer() = default;

ColorProvider::ColorProvider() = default;
ColorProvider::~ColorProvider() = default;

void ColorProvider::Reset() {
  mixers_.clear();
  colors_.clear();
  generated_ = false;
}

// The reference holds only until the next AddMixer, which may move the vector's elements. Fill the
// mixer before the next colour lookup: Set does not clear generated_.
ColorMixer& ColorProvider::AddMixer() {
  generated_ = false;
  mixers_.emplace_back();
  return mixers_.back();
}

void ColorProvider::GenerateColors() const {
  colors_.clear();
  // While generating, GetColor reads the colours made so far.
  generated_ = true;
  // generated_ is already true here; otherwise a recipe calling GetColor would start the
  // generation again without end.
  for (const ColorMixer& mixer : mixers_) {
    for (const auto& [id, transform] : mixer.recipes()) {
      auto it = colors_.find(id);
      const SkColor input = it == colors_.end() ? kPlaceholderColor : it->second;
      // The right side is evaluated first, so the entry for a new id does not exist while its
      // transform runs; a recipe that reads its own id gets the earlier mixer's colour or the
      // placeholder.
      colors_[id] = transform(input, *this);
    }
  }
}

SkColor ColorProvider::GetColor(ColorId id) const {
  if (!generated_) {
    GenerateColors();
  }
  auto it = colors_.find(id);
  return it == colors_.end() ? kPlaceholderColor : it->second;
}

// Tells an id without a recipe from one whose colour happens to equal the placeholder.
bool ColorProvider::HasColor(ColorId id) const {
  if (!generated_) {
    GenerateColors();
  }
  return colors_.contains(id);
}

void AddUiColorMixers(ColorProvider* provider, ColorProvider::ColorMode mode) {
  const bool dark = mode == ColorProvider::ColorMode::kDark;
  ColorMixer& base = provider->AddMixer();
  base.Set(kColorAccent, SetColor(dark ? 0xFF8AB4F8 : 0xFF1A73E8));
  base.Set(kColorPrimaryBackground, SetColor(dark ? 0xFF202124 : 0xFFFFFFFF));
  base.Set(kColorPrimaryForeground, SetColor(dark ? 0xFFE8EAED : 0xFF202124));
  base.Set(kColorSecondaryForeground, SetColor(dark ? 0xFF9AA0A6 : 0xFF5F6368));
  // A second mixer, so the four base colours exist before any recipe here reads them. The
  // reference `base` must not be used from this point on.
  ColorMixer& semantic = provider->AddMixer();
  // 0x61 is 97 of 255, so about 38 % foreground over the background.
  semantic.Set(kColorDisabledForeground,
               Blend(FromId(kColorPrimaryForeground), FromId(kColorPrimaryBackground), 0x61));
  semantic.Set(kColorWindowBackground, FromId(kColorPrimaryBackground));
  semantic.Set(kColorDialogBackground, FromId(kColorPrimaryBackground));
  semantic.Set(kColorBubbleBackground, FromId(kColorPrimaryBackground));
  semantic.Set(kColorSeparator, SetColor(dark ? 0xFF3C4043 : 0xFFDADCE0));
  semantic.Set(kColorFocusableBorderFocused, FromId(kColorAccent));
  semantic.Set(kColorFocusableBorderUnfocused, SetColor(dark ? 0xFF5F6368 : 0xFFBDC1C6));
  semantic.Set(kColorButtonBackground, FromId(kColorPrimaryBackground));
  semantic.Set(kColorButtonBorder, FromId(kColorFocusableBorderUnfocused));
  semantic.Set(kColorButtonForeground, FromId(kColorAccent));
  semantic.Set(kColorButtonBackgroundProminent, FromId(kColorAccent));
  semantic.Set(kColorButtonForegroundProminent, FromId(kColorPrimaryBackground));
  semantic.Set(kColorLabelForeground, FromId(kColorPrimaryForeground));
  semantic.Set(kColorLabelForegroundSecondary, FromId(kColorSecondaryForeground));
  semantic.Set(kColorTextfieldBackground, FromId(kColorPrimaryBackground));
  semantic.Set(kColorTextfieldForeground, FromId(kColorPrimaryForeground));
  semantic.Set(kColorTextfieldForegroundPlaceholder, FromId(kColorSecondaryForeground));
  semantic.Set(kColorMenuBackground, SetColor(dark ? 0xFF292A2D : 0xFFFFFFFF));
  semantic.Set(kColorMenuItemForeground, FromId(kColorPrimaryForeground));
  semantic.Set(kColorMenuItemForegroundSecondary, FromId(kColorSecondaryForeground));
  semantic.Set(kColorMenuItemBackgroundHighlighted, SetColor(dark ? 0xFF3C4043 : 0xFFE8F0FE));
  semantic.Set(kColorMenuIcon, FromId(kColorSecondaryForeground));
  semantic.Set(kColorMenuSeparator, FromId(kColorSeparator));
  semantic.Set(kColorScrollbarTrack, SetColor(dark ? 0xFF303134 : 0xFFF1F3F4));
  semantic.Set(kColorScrollbarThumb, SetColor(dark ? 0xFF80868B : 0xFF9AA0A6));
  semantic.Set(kColorToolbarBackground, SetColor(dark ? 0xFF35363A : 0xFFF1F3F4));
}

}  // namespace ui

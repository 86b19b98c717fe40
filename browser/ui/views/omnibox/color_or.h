// A colour of the view's colour provider, or `fallback` where the provider
// does not define `id` (the product's ids that no mixer of this build sets).
#ifndef BROWSER_UI_VIEWS_OMNIBOX_COLOR_OR_H_
#define BROWSER_UI_VIEWS_OMNIBOX_COLOR_OR_H_

#include "ui/color/color_provider.h"
#include "ui/views/view.h"

inline SkColor ColorOr(const views::View* view, ui::ColorId id, SkColor fallback) {
  const ui::ColorProvider* provider = view->GetColorProvider();
  return provider && provider->HasColor(id) ? provider->GetColor(id) : fallback;
}

#endif  // BROWSER_UI_VIEWS_OMNIBOX_COLOR_OR_H_

// A profile's browser theme: the default theme, or a custom one that
// supplies its own colours (an installed theme, a theme the user made).
// The window frames of the profile's regular windows take the custom
// theme's colours; private windows share the theme of the profile they were
// made from (the factory redirects them) and ask only whether it is the
// default one.
//
// UI thread; one per regular profile, made by ThemeServiceFactory.
#ifndef REDOZE_BROWSER_THEMES_THEME_SERVICE_H_
#define REDOZE_BROWSER_THEMES_THEME_SERVICE_H_

#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "ui/color/theme_supplier.h"

class ThemeService : public KeyedService {
 public:
  ThemeService();
  ThemeService(const ThemeService&) = delete;
  ThemeService& operator=(const ThemeService&) = delete;
  ~ThemeService() override;

  // No custom theme is in use.
  bool UsingDefaultTheme() const;
  // The custom theme's colours; null for the default theme.
  scoped_refptr<ui::ThemeSupplier> GetThemeSupplier() const;

  // Puts `theme` in use (null: the default theme). Windows made afterwards
  // take it.
  void SetCustomTheme(scoped_refptr<ui::ThemeSupplier> theme);
  void UseDefaultTheme() { SetCustomTheme(nullptr); }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  scoped_refptr<ui::ThemeSupplier> theme_;
};

#endif  // REDOZE_BROWSER_THEMES_THEME_SERVICE_H_

/*
 * Keeps one reference-counted custom theme, with null meaning the default, so setting null is how
 * a profile goes back; reads and writes check the sequence.
 */
#include "redoze/browser/themes/theme_service.h"

ThemeService::ThemeService() = default;

ThemeService::~ThemeService() = default;

bool ThemeService::UsingDefaultTheme() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !theme_;
}

scoped_refptr<ui::ThemeSupplier> ThemeService::GetThemeSupplier() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return theme_;
}

void ThemeService::SetCustomTheme(scoped_refptr<ui::ThemeSupplier> theme) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  theme_ = std::move(theme);
}

// The custom theme of private and Tor windows: it gives them the product's
// purple window, tab strip and location bar colours, and supplies no colour,
// tint, display property or image of its own. The window view makes one for
// each off-the-record window; `for_private_window` is false for a Tor
// window.
#ifndef BROWSER_THEMES_ZELKO_PRIVATE_WINDOW_THEME_SUPPLIER_H_
#define BROWSER_THEMES_ZELKO_PRIVATE_WINDOW_THEME_SUPPLIER_H_

#include "base/memory/scoped_refptr.h"
#include "ui/color/theme_supplier.h"

class Profile;

class ZelkoPrivateWindowThemeSupplier : public ui::ThemeSupplier {
 public:
  explicit ZelkoPrivateWindowThemeSupplier(bool for_private_window);

  // The supplier a window of `profile` carries: none for a regular profile.
  static scoped_refptr<ZelkoPrivateWindowThemeSupplier> ForProfile(const Profile* profile);

  bool for_private_window() const { return for_private_window_; }

  // ui::ThemeSupplier:
  void AddColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) const override;

 private:
  ~ZelkoPrivateWindowThemeSupplier() override;

  const bool for_private_window_;
};

#endif  // BROWSER_THEMES_ZELKO_PRIVATE_WINDOW_THEME_SUPPLIER_H_

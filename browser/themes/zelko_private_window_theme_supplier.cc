/*
 * Chooses the colour mixers of an off-the-record window. ForProfile decides once, when the
 * supplier is made, whether the window is a Tor one, and AddColorMixers turns that stored flag
 * into the private or the Tor pair of mixers.
 */
#include "browser/themes/zelko_private_window_theme_supplier.h"

#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "redoze/browser/profiles/profile.h"

ZelkoPrivateWindowThemeSupplier::ZelkoPrivateWindowThemeSupplier(bool for_private_window)
    : ui::ThemeSupplier(ThemeType::kCustom), for_private_window_(for_private_window) {}

ZelkoPrivateWindowThemeSupplier::~ZelkoPrivateWindowThemeSupplier() = default;

// static
scoped_refptr<ZelkoPrivateWindowThemeSupplier> ZelkoPrivateWindowThemeSupplier::ForProfile(
    const Profile* profile) {
  if (!profile || !profile->IsOffTheRecord()) {
    return nullptr;
  }
  return base::MakeRefCounted<ZelkoPrivateWindowThemeSupplier>(!zelko::IsTorProfile(profile));
}

void ZelkoPrivateWindowThemeSupplier::AddColorMixers(ui::ColorProvider* provider,
                                                     ui::ColorProvider::ColorMode mode) const {
  if (for_private_window_) {
    // The window mixer goes in before the tab strip's, whose inactive vertical tabs take the
    // window's toolbar colour.
    AddZelkoPrivateWindowMixer(provider, mode);
    AddZelkoTabStripPrivateMixer(provider, mode);
  } else {
    AddZelkoTorWindowMixer(provider, mode);
    AddZelkoTabStripTorMixer(provider, mode);
  }
  // Shared by both kinds of window, and added after their own mixers.
  AddZelkoPrivateOmniboxMixer(provider, mode);
}

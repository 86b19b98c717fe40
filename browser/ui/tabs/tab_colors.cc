#include "browser/ui/tabs/tab_colors.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/color/color_provider.h"

void AddTabColorMixer(ui::ColorProvider* provider, bool dark) {
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorVerticalTabSeparator, ui::SetColor(dark ? 0x19FFFFFF : 0x0C000000));
  mixer.Set(kColorVerticalTabNewTabButtonIcon, ui::SetColor(dark ? 0x99FFFFFF : 0x991D1F25));
  mixer.Set(kColorVerticalTabNewTabButtonText, ui::SetColor(dark ? 0xFF8C90A1 : 0xFF6B7084));
  mixer.Set(kColorVerticalTabNewTabButtonShortcutText, ui::SetColor(dark ? 0xFF686D7D : 0xFF858989));
  mixer.Set(kColorSplitViewTileBackground, ui::SetColor(dark ? 0xFF0D1214 : 0xFFDADFE1));
  mixer.Set(kColorSplitViewInactiveWebViewBorder, ui::SetColor(dark ? 0x66687B85 : 0x66A1B2BA));
}

// The product's localized text `message_id` for the toolbar and omnibox
// views; empty where the process has no resource bundle (views built by
// tests without one).
#ifndef BROWSER_UI_OMNIBOX_OMNIBOX_STRINGS_H_
#define BROWSER_UI_OMNIBOX_OMNIBOX_STRINGS_H_

#include <string>

#include "components/l10n/common/locale_util.h"
#include "ui/base/resource/resource_bundle.h"

namespace omnibox_ui {

inline std::u16string LocalizedString(int message_id) {
  return ui::ResourceBundle::HasSharedInstance()
             ? zelko_l10n::GetLocalizedStringUTF16(message_id)
             : std::u16string();
}

}  // namespace omnibox_ui

#endif  // BROWSER_UI_OMNIBOX_OMNIBOX_STRINGS_H_

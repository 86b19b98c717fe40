/*
 * Looks up toolkit texts in the shared resource bundle and returns the caller's fallback when
 * there is no bundle or the text comes back empty.
 */
#include "ui/strings/ui_strings.h"

#include "ui/base/resource/resource_bundle.h"

namespace views {

std::u16string GetToolkitString(int message_id, const std::u16string& fallback) {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return fallback;
  }
  std::u16string text = ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
  return text.empty() ? fallback : text;
}

std::u16string GetSeparatorAccessibleName() {
  return GetToolkitString(IDS_ACCNAME_SEPARATOR, u"Separator");
}

}  // namespace views

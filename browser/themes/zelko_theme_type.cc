/*
 * Resolves the light or dark choice in steps: the command-line switch, then local state, then,
 * only for the active type, the system's look. Setting a choice writes only the preference, and
 * applying a look to the application is a separate call, so whoever watches the preference has to
 * join the two.
 */
#include "browser/themes/zelko_theme_type.h"

#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/webui/webui_messages.h"
#include "browser/zelko_local_state_prefs.h"
#include "components/prefs/pref_service.h"
#include "mac/app_appearance.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/native_theme/native_theme.h"

namespace zelko_theme {
namespace {

// The label of a choice from the resource packs; English where no pack
// holds it (tests, or a pack without the message).
std::string Label(int message_id, const char* fallback) {
  // A missing bundle and an empty message both end at the fallback, so a settings page never gets
  // an empty name.
  if (ui::ResourceBundle::HasSharedInstance()) {
    std::u16string text = ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
    if (!text.empty()) {
      return base::UTF16ToUTF8(text);
    }
  }
  return fallback;
}

}  // namespace

int GetThemeTypeFromSwitch(const base::CommandLine& command_line) {
  const std::string value = base::ToLowerASCII(command_line.GetSwitchValueASCII(kDarkModeSwitch));
  if (value == "light") {
    return kLight;
  }
  if (value == "dark") {
    return kDark;
  }
  LOG(ERROR) << "GetThemeTypeFromSwitch: unknown \"" << kDarkModeSwitch << "\" value " << value;
  return kLight;
}

int GetThemeTypeFromPrefs(const PrefService* local_state) {
  // 1.
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  // The switch's presence decides, not its value: "blue" yields kLight and the stored choice is
  // not consulted.
  if (command_line.HasSwitch(kDarkModeSwitch)) {
    return GetThemeTypeFromSwitch(command_line);
  }
  // 2. Only tests run without local state.
  if (!local_state) {
    return kLight;
  }
  // 3.
  return local_state->GetInteger(zelko::kDarkMode);
}

int GetActiveThemeType(const PrefService* local_state) {
  const int chosen = GetThemeTypeFromPrefs(local_state);
  // Only 0 is resolved against the system. A stored 7 is returned as 7, so callers can't count on
  // getting 1 or 2.
  if (chosen != kDefault) {
    return chosen;
  }
  // 4.
  return ui::NativeTheme::GetInstanceForNativeUi()->ShouldUseDarkColors() ? kDark : kLight;
}

std::string ThemeTypeToString(int type) {
  switch (type) {
    case kDark:
      return "Dark";
    case kLight:
      return "Light";
    case kDefault:
      return "Default";
    default:
      LOG(ERROR) << "ThemeTypeToString: unknown theme type " << type;
      return "Default";
  }
}

void SetThemeType(PrefService* local_state, const std::string& name) {
  // Case matters here, unlike for the switch: "dark" stores 0, not 1. While the switch is present
  // the stored value changes but the readers above still return the switch's.
  const int type = name == "Light" ? kLight : name == "Dark" ? kDark : kDefault;
  local_state->SetInteger(zelko::kDarkMode, type);
}

base::Value::List GetThemeList() {
  struct Choice {
    int value;
    int message_id;
    const char* fallback;
  } choices[] = {
      {kDefault, talvex_webui::IDS_ZELKO_THEME_TYPE_SYSTEM, "Same as system"},
      {kDark, talvex_webui::IDS_ZELKO_THEME_TYPE_DARK, "Dark"},
      {kLight, talvex_webui::IDS_ZELKO_THEME_TYPE_LIGHT, "Light"},
  };
  base::Value::List list;
  // The list keeps the array's order, in which each entry's position equals its value.
  for (const Choice& choice : choices) {
    base::Value::Dict entry;
    entry.Set("value", choice.value);
    entry.Set("name", Label(choice.message_id, choice.fallback));
    list.Append(std::move(entry));
  }
  return list;
}

void SetAppAppearance(int type) {
  // Expects the choice as made, not the active type: that one is never 0, so passing it would pin
  // the application to one look instead of following the system.
  if (type == kDefault) {
    mac::SetApplicationAppearance(std::nullopt);
    return;
  }
  mac::SetApplicationAppearance(type == kDark ? mac::kNSAppearanceNameDarkAqua
                                              : mac::kNSAppearanceNameAqua);
}

}  // namespace zelko_theme

// The browser's light or dark look, chosen apart from the system's: one
// process-wide integer in local state ("zelko.dark_mode"), overridden for
// the run by the switch "dark-mode". Every reader and writer of that
// choice goes through these functions.
//
// UI thread only (the application's appearance lives there).
#ifndef BROWSER_THEMES_ZELKO_THEME_TYPE_H_
#define BROWSER_THEMES_ZELKO_THEME_TYPE_H_

#include <string>

#include "base/values.h"

namespace base {
class CommandLine;
}

class PrefService;

namespace zelko_theme {

// The numbers are stored; never change them. A stored value outside them
// is kept as it is.
enum ZelkoThemeType : int {
  kDefault = 0,  // follow the system
  kDark = 1,
  kLight = 2,
};

inline constexpr char kDarkModeSwitch[] = "dark-mode";

// The look in effect: the switch's, else the stored choice when it is not
// "follow the system", else the system's (dark 1, light 2). Never 0.
int GetActiveThemeType(const PrefService* local_state);
// The choice as made: the switch's, else the stored value, 0 included.
int GetThemeTypeFromPrefs(const PrefService* local_state);
// "light" 2, "dark" 1 (any ASCII case); anything else 2, reported.
int GetThemeTypeFromSwitch(const base::CommandLine& command_line);
// 1 "Dark", 2 "Light"; anything else (0 included) "Default", reported when
// it is not 0.
std::string ThemeTypeToString(int type);
// Stores a choice by its exact name: "Light" 2, "Dark" 1, anything else 0.
void SetThemeType(PrefService* local_state, const std::string& name);
// The three choices for settings pages: {"value": 0..2, "name": label}.
base::Value::List GetThemeList();
// Sets the application's appearance: 0 follows the system, 1 dark, any
// other value light.
void SetAppAppearance(int type);

}  // namespace zelko_theme

#endif  // BROWSER_THEMES_ZELKO_THEME_TYPE_H_

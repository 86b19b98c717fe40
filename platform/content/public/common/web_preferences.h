// How a tab's pages are set up: what the content layer tells the renderer
// with each document it commits. The content layer fills the defaults, the
// content browser client adjusts them (OverrideWebPreferences, and after
// each navigation OverrideWebPreferencesAfterNavigation).
#ifndef CONTENT_PUBLIC_COMMON_WEB_PREFERENCES_H_
#define CONTENT_PUBLIC_COMMON_WEB_PREFERENCES_H_

namespace content {

struct WebPreferences {
  enum class PreferredColorScheme { kDark, kLight };

  PreferredColorScheme preferred_color_scheme = PreferredColorScheme::kLight;
  // Pages read the real plugin list (else the fixed list of standard PDF
  // viewers).
  bool allow_non_empty_navigator_plugins = false;

  friend bool operator==(const WebPreferences&, const WebPreferences&) = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_WEB_PREFERENCES_H_

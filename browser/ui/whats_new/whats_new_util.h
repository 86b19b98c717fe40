// The what's-new page after a major update: opened once, in the first
// window, when the "WhatsNewStudy" field trial names the running major
// version as the target for the user's channel and the page speaks the
// default locale's language.
#ifndef BROWSER_UI_WHATS_NEW_WHATS_NEW_UTIL_H_
#define BROWSER_UI_WHATS_NEW_WHATS_NEW_UTIL_H_

#include <optional>
#include <string>

class Browser;
class PrefRegistrySimple;
class PrefService;

namespace whats_new {

inline constexpr char kWhatsNewLastVersionPref[] = "zelko.whats_new.last_version";
inline constexpr char kWhatsNewTrial[] = "WhatsNewStudy";

// What the decision reads besides local state.
struct WhatsNewInputs {
  // "profile.created_by_version" of the last used profile; none when no
  // profile is loaded.
  std::optional<std::string> profile_created_by_version;
  std::string running_version;
  std::string language_code;
  std::string channel_name;
};

// For a version w.x.y.z, x.y read as a number ("126.2.0.37" gives 2.0);
// none with fewer than three parts or parts that are not numbers.
std::optional<double> GetMajorVersionNumber(const std::string& version);

// May store the target in "zelko.whats_new.last_version".
bool ShouldShowZelkoWhatsNewForState(PrefService* local_state, const WhatsNewInputs& inputs);
// The same, with the running browser's inputs.
bool ShouldShowZelkoWhatsNewForState(PrefService* local_state);

// Opens the page after the pinned tabs and activates it.
void ShowWhatsNewPage(Browser* browser);

void RegisterWhatsNewLocalStatePrefs(PrefRegistrySimple* registry);

}  // namespace whats_new

#endif  // BROWSER_UI_WHATS_NEW_WHATS_NEW_UTIL_H_

#include "browser/extensions/api/zelko_theme_api.h"

#include <string>

#include "base/json/json_writer.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/themes/zelko_theme_type.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions::api {

ExtensionFunction::ResponseAction ZelkoTalkIsSupportedFunction::Run() {
  if (zelko::IsTorProfile(Profile::FromBrowserContext(browser_context()))) {
    return RespondNow(Error("Not available in Tor profile"));
  }
  return RespondNow(WithArguments(true));
}

ExtensionFunction::ResponseAction ZelkoThemeGetZelkoThemeListFunction::Run() {
  std::string json;
  if (!base::JSONWriter::Write(zelko_theme::GetThemeList(), &json)) {
    return RespondNow(Error("Unable to write the theme list"));
  }
  return RespondNow(WithArguments(json));
}

ExtensionFunction::ResponseAction ZelkoThemeGetZelkoThemeTypeFunction::Run() {
  return RespondNow(WithArguments(zelko_theme::ThemeTypeToString(
      zelko_theme::GetActiveThemeType(g_browser_process->local_state()))));
}

ExtensionFunction::ResponseAction ZelkoThemeSetZelkoThemeTypeFunction::Run() {
  // The dispatcher has checked the one string argument against the schema.
  EXTENSION_FUNCTION_VALIDATE(args().size() == 1 && args()[0].is_string());
  zelko_theme::SetThemeType(g_browser_process->local_state(), args()[0].GetString());
  return RespondNow(NoArguments());
}

}  // namespace extensions::api

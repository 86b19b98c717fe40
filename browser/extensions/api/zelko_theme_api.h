// zelkoTalk, zelkoTheme and talvexTheme: whether the talk feature is
// offered, and the theme type's list, current name and setter. The
// talvexTheme functions run the zelkoTheme handlers. Each answers at once.
#ifndef BROWSER_EXTENSIONS_API_ZELKO_THEME_API_H_
#define BROWSER_EXTENSIONS_API_ZELKO_THEME_API_H_

#include "extensions/browser/extension_function.h"

namespace extensions::api {

class ZelkoTalkIsSupportedFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoTalk.isSupported", 0)
 protected:
  ~ZelkoTalkIsSupportedFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoThemeGetZelkoThemeListFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoTheme.getZelkoThemeList", 0)
 protected:
  ~ZelkoThemeGetZelkoThemeListFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoThemeGetZelkoThemeTypeFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoTheme.getZelkoThemeType", 0)
 protected:
  ~ZelkoThemeGetZelkoThemeTypeFunction() override = default;
  ResponseAction Run() override;
};

class ZelkoThemeSetZelkoThemeTypeFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("zelkoTheme.setZelkoThemeType", 0)
 protected:
  ~ZelkoThemeSetZelkoThemeTypeFunction() override = default;
  ResponseAction Run() override;
};

class TalvexThemeGetTalvexThemeListFunction : public ZelkoThemeGetZelkoThemeListFunction {
  DECLARE_EXTENSION_FUNCTION("talvexTheme.getTalvexThemeList", 0)
 protected:
  ~TalvexThemeGetTalvexThemeListFunction() override = default;
};

class TalvexThemeGetTalvexThemeTypeFunction : public ZelkoThemeGetZelkoThemeTypeFunction {
  DECLARE_EXTENSION_FUNCTION("talvexTheme.getTalvexThemeType", 0)
 protected:
  ~TalvexThemeGetTalvexThemeTypeFunction() override = default;
};

class TalvexThemeSetTalvexThemeTypeFunction : public ZelkoThemeSetZelkoThemeTypeFunction {
  DECLARE_EXTENSION_FUNCTION("talvexTheme.setTalvexThemeType", 0)
 protected:
  ~TalvexThemeSetTalvexThemeTypeFunction() override = default;
};

}  // namespace extensions::api

#endif  // BROWSER_EXTENSIONS_API_ZELKO_THEME_API_H_

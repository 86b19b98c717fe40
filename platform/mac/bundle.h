// Where this process sits in its application bundle, for Linux: the bundle
// layout is a directory tree laid out as on macOS
// ("X.app/Contents/MacOS/X", "X.app/Contents/Info.plist").
#ifndef MAC_BUNDLE_H_
#define MAC_BUNDLE_H_

#include <string>
#include <string_view>

namespace mac {

// The running executable's absolute path, or "" when it cannot be read.
std::string ExecutablePath();

// The bundle that holds the executable at `executable_path`:
// ".../X.app" for ".../X.app/Contents/MacOS/X".
std::string MainBundlePathFor(std::string_view executable_path);

// The outermost ".app" directory among the executable's ancestors (the
// application a nested helper belongs to); the main bundle when there is
// none.
std::string OuterBundlePathFor(std::string_view executable_path);

// Whether the bundle at `bundle_path` marks itself as an agent without a
// user interface of its own (LSUIElement): a background-only process.
bool IsBackgroundOnlyBundle(const std::string& bundle_path);

// The bundle identifier (CFBundleIdentifier) of the bundle at
// `bundle_path`, or "" when it has none.
std::string BundleIdentifier(const std::string& bundle_path);

}  // namespace mac

#endif  // MAC_BUNDLE_H_

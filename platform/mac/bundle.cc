/*
 * Locates the application by cutting the executable's path at its slashes, and answers questions
 * about a bundle from its Info.plist. The path functions work on text alone, without looking at
 * the disk, so they give a result even for a path outside a bundle. Both property queries read and
 * parse the plist anew on each call and treat an unreadable one like one without the entry.
 */
#include "mac/bundle.h"

#include <cstdint>
#include <optional>

#include "mac/dyld.h"
#include "mac/info_plist.h"

namespace mac {
namespace {

// Returns a view into `path`, so the caller's text must outlive it. The root is its own parent,
// which lets repeated calls stop at "/"; a name without a slash gives "".
std::string_view ParentOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) {
    return std::string_view();
  }
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::optional<InfoPlist> ReadBundleInfo(const std::string& bundle_path) {
  return InfoPlist::Read(bundle_path + "/Contents/Info.plist");
}

}  // namespace

std::string ExecutablePath() {
  uint32_t size = 0;
  if (_NSGetExecutablePath(nullptr, &size) != -1) {
    return std::string();
  }
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) {
    return std::string();
  }
  // The size counts the terminating NUL, which std::string must not hold as a character.
  path.resize(size - 1);
  return path;
}

std::string MainBundlePathFor(std::string_view executable_path) {
  return std::string(ParentOf(ParentOf(ParentOf(executable_path))));
}

std::string OuterBundlePathFor(std::string_view executable_path) {
  constexpr std::string_view kAppSuffix = ".app";
  // The first ".app" component from the root down is the outermost.
  size_t start = 0;
  while (start < executable_path.size()) {
    size_t end = executable_path.find('/', start);
    if (end == std::string_view::npos) {
      break;  // The last component is the executable itself.
    }
    std::string_view component = executable_path.substr(start, end - start);
    // Strictly longer, so a directory named just ".app" does not count.
    if (component.size() > kAppSuffix.size() &&
        component.substr(component.size() - kAppSuffix.size()) == kAppSuffix) {
      return std::string(executable_path.substr(0, end));
    }
    start = end + 1;
  }
  return MainBundlePathFor(executable_path);
}

bool IsBackgroundOnlyBundle(const std::string& bundle_path) {
  std::optional<InfoPlist> info = ReadBundleInfo(bundle_path);
  return info && info->GetBool("LSUIElement").value_or(false);
}

std::string BundleIdentifier(const std::string& bundle_path) {
  std::optional<InfoPlist> info = ReadBundleInfo(bundle_path);
  if (!info) {
    return std::string();
  }
  return info->GetString("CFBundleIdentifier").value_or(std::string());
}

}  // namespace mac

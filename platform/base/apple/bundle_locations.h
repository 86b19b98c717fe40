// Where the process's bundles are. The embedder's entry point sets these once
// at start-up, on the main thread, before other threads exist; everything
// else reads them.
#ifndef BASE_APPLE_BUNDLE_LOCATIONS_H_
#define BASE_APPLE_BUNDLE_LOCATIONS_H_

#include <string>

#include "base/files/file_path.h"

namespace base::apple {

// The framework bundle's versioned directory, which holds the framework's
// resources and its helper applications. Empty until set.
FilePath FrameworkBundlePath();
void SetOverrideFrameworkBundlePath(const FilePath& path);

// The outer application bundle (".../X.app") the process belongs to. Empty
// until set.
FilePath OuterBundlePath();
void SetOverrideOuterBundlePath(const FilePath& path);

// The identifier the process's bundles are named after (the outer
// application's identifier). Empty until set; setting replaces the old one.
std::string BaseBundleID();
void SetBaseBundleID(std::string bundle_id);

}  // namespace base::apple

#endif  // BASE_APPLE_BUNDLE_LOCATIONS_H_

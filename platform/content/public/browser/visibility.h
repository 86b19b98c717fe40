// How much of a tab the user can see.
#ifndef CONTENT_PUBLIC_BROWSER_VISIBILITY_H_
#define CONTENT_PUBLIC_BROWSER_VISIBILITY_H_

namespace content {

enum class Visibility { kHidden = 0, kOccluded = 1, kVisible = 2 };

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_VISIBILITY_H_

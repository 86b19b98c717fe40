// What the embedder keeps about one navigation for its own use (made by
// ContentBrowserClient::GetNavigationUIData when the navigation starts);
// the navigation owns it, and hands it to the URL-loader throttles of its
// document loads. The content layer never looks inside.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_UI_DATA_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_UI_DATA_H_

namespace content {

class NavigationUIData {
 public:
  virtual ~NavigationUIData() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_UI_DATA_H_

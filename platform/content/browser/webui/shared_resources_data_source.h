// "redoze://resources/...": the style sheets every internal page may share,
// read through the content client (so an embedder may extend one). Serves
// internal pages only; one for the process.
#ifndef CONTENT_BROWSER_WEBUI_SHARED_RESOURCES_DATA_SOURCE_H_
#define CONTENT_BROWSER_WEBUI_SHARED_RESOURCES_DATA_SOURCE_H_

#include <optional>
#include <string>
#include <string_view>

#include "content/public/browser/url_data_source.h"

namespace content {

class SharedResourcesDataSource : public URLDataSource {
 public:
  static constexpr char kHost[] = "resources";
  // The internal pages' default text style.
  static constexpr char kTextDefaultsPath[] = "css/text_defaults.css";
  static constexpr int kTextDefaultsResourceId = 24012;

  // The process's source.
  static SharedResourcesDataSource* Get();

  // The resource behind `path` (no leading slash); none for other paths.
  static std::optional<int> ResourceIdForPath(std::string_view path);

  // URLDataSource:
  std::string GetSource() const override;
  void StartDataRequest(const GURL& url, GotDataCallback callback) override;
  std::string GetMimeType(const GURL& url) const override;
  bool ShouldServeToOtherInternalPages() const override;
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEBUI_SHARED_RESOURCES_DATA_SOURCE_H_

/*
 * Serves one known style sheet by turning the URL's path into a resource id and asking the content
 * client for that resource's bytes. Whether or not the sheet is found, the callback runs exactly
 * once, before StartDataRequest returns.
 */
#include "content/browser/webui/shared_resources_data_source.h"

#include <utility>

#include "content/public/common/content_client.h"
#include "url/gurl.h"

namespace content {

// static
SharedResourcesDataSource* SharedResourcesDataSource::Get() {
  // Never destroyed: loaders may answer through it until the process ends.
  static SharedResourcesDataSource* const source = new SharedResourcesDataSource();
  return source;
}

// static
std::optional<int> SharedResourcesDataSource::ResourceIdForPath(std::string_view path) {
  if (path == kTextDefaultsPath) {
    return kTextDefaultsResourceId;
  }
  return std::nullopt;
}

std::string SharedResourcesDataSource::GetSource() const {
  return kHost;
}

void SharedResourcesDataSource::StartDataRequest(const GURL& url, GotDataCallback callback) {
  // A path of "/css/text_defaults.css" loses its first slash here, because ResourceIdForPath
  // compares against a path without one.
  std::string path = url.path();
  if (!path.empty() && path.front() == '/') {
    path.erase(0, 1);
  }
  const std::optional<int> id = ResourceIdForPath(path);
  if (!id || !GetContentClient()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  // Empty bytes are reported as no resource, so a sheet of zero length ends as not found.
  std::string bytes = GetContentClient()->GetDataResourceBytes(*id);
  std::move(callback).Run(bytes.empty() ? std::nullopt : std::optional<std::string>(bytes));
}

std::string SharedResourcesDataSource::GetMimeType(const GURL& url) const {
  return "text/css";
}

bool SharedResourcesDataSource::ShouldServeToOtherInternalPages() const {
  return true;
}

}  // namespace content

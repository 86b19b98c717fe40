// Serves "redoze-extension://<id>/<path>" from the files of the enabled
// extension <id> of the tab's browser context, and hands every other
// request to the factory behind it. A background page named by the
// manifest's "background.scripts" is made here as
// "_generated_background_page.html". Only the browser's own navigations,
// and loads and navigations by a document of the same extension, may read
// an extension's files (a web page can neither open nor embed one); a
// path that leaves the extension's directory, an unknown extension and a
// missing file are not found. Files larger than kMaxFileSize are refused.
//
// Files are read on the thread pool; responses come back on the sequence
// that asked and are dropped once the loader is gone. Used on the UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_URL_LOADER_FACTORY_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_URL_LOADER_FACTORY_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace extensions {

// Makes "redoze-extension" a standard scheme (host and path; a tuple
// origin per extension), once; before such URLs are parsed.
void EnsureExtensionSchemeRegistered();

// The page a manifest's "background" names: its own "page", or the
// generated page of its "scripts"; none without a background.
std::optional<std::string> BackgroundPagePath(const base::Value::Dict& manifest);
// The generated page's markup for the manifest's "background.scripts".
std::string GeneratedBackgroundPage(const base::Value::Dict& manifest);
// `path` (a URL path, "/" first) inside `root`, or none when it would
// leave it (a ".." part, a backslash, an empty part name).
std::optional<base::FilePath> ResolveExtensionResourcePath(const base::FilePath& root,
                                                           const std::string& path);

class ExtensionURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  static constexpr char kGeneratedBackgroundPage[] = "_generated_background_page.html";
  static constexpr int64_t kMaxFileSize = 8 << 20;

  // Loads of the frame `frame_tree_node_id`; its tab gives the context.
  ExtensionURLLoaderFactory(int frame_tree_node_id,
                            scoped_refptr<network::SharedURLLoaderFactory> next);

  // network::mojom::URLLoaderFactory:
  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  ~ExtensionURLLoaderFactory() override;

  const int frame_tree_node_id_;
  const scoped_refptr<network::SharedURLLoaderFactory> next_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_URL_LOADER_FACTORY_H_

// Serves "redoze://<host>/<path>" (and "redoze-untrusted://<host>/<path>")
// from the data source the tab's browser context keeps for the host, and
// hands every other request to the factory behind it. Only a frame's navigation, or a load by a document of the same
// internal host, may read an internal page: a web page's request for one is
// refused. An unknown host or path is not found.
//
// Responses are delivered in posted tasks on the sequence that asked, and
// dropped once the loader is gone. Used on the UI thread.
#ifndef CONTENT_BROWSER_WEBUI_WEB_UI_URL_LOADER_FACTORY_H_
#define CONTENT_BROWSER_WEBUI_WEB_UI_URL_LOADER_FACTORY_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

class WebUIURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  // The internal scheme's name.
  static constexpr char kScheme[] = "redoze";
  // The browser's pages that hold outside code or data: no bindings, a
  // source named by its whole origin, shown only in the frames of the
  // documents its source names as ancestors (never at a tab's top).
  static constexpr char kUntrustedScheme[] = "redoze-untrusted";

  // Loads of the frame `frame_tree_node_id`; its tab gives the context.
  WebUIURLLoaderFactory(int frame_tree_node_id,
                        scoped_refptr<network::SharedURLLoaderFactory> next);

  // network::mojom::URLLoaderFactory:
  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override;

 private:
  ~WebUIURLLoaderFactory() override;

  const int frame_tree_node_id_;
  const scoped_refptr<network::SharedURLLoaderFactory> next_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEBUI_WEB_UI_URL_LOADER_FACTORY_H_

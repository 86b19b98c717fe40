/*
 * Holds the process-wide pointer to the content client and reads resource bytes from the shared
 * resource bundle.
 */
#include "content/public/common/content_client.h"

#include "ui/base/resource/resource_bundle.h"

namespace content {
namespace {
ContentClient* g_client = nullptr;
}  // namespace

std::string ContentClient::GetDataResourceBytes(int resource_id) const {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::string();
  }
  return std::string(ui::ResourceBundle::GetSharedInstance().GetRawDataResource(resource_id));
}

ContentClient* GetContentClient() {
  return g_client;
}

// Only the pointer is stored; the caller keeps ownership and must keep `client` alive while it is
// set.
void SetContentClient(ContentClient* client) {
  g_client = client;
}

ContentBrowserClient* SetBrowserClientForTesting(ContentBrowserClient* browser) {
  // Without a client nothing is swapped and null is returned.
  ContentBrowserClient* old = g_client ? g_client->browser_ : nullptr;
  if (g_client) {
    g_client->browser_ = browser;
  }
  return old;
}

}  // namespace content

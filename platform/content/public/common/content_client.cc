#include "content/public/common/content_client.h"

namespace content {
namespace {
ContentClient* g_client = nullptr;
}  // namespace

ContentClient* GetContentClient() {
  return g_client;
}

void SetContentClient(ContentClient* client) {
  g_client = client;
}

ContentBrowserClient* SetBrowserClientForTesting(ContentBrowserClient* browser) {
  ContentBrowserClient* old = g_client ? g_client->browser_ : nullptr;
  if (g_client) {
    g_client->browser_ = browser;
  }
  return old;
}

}  // namespace content

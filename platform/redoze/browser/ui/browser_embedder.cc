#include "redoze/browser/ui/browser_embedder.h"

namespace {
BrowserEmbedder* g_embedder = nullptr;
}  // namespace

BrowserEmbedder* SetBrowserEmbedder(BrowserEmbedder* embedder) {
  BrowserEmbedder* previous = g_embedder;
  g_embedder = embedder;
  return previous;
}

BrowserEmbedder* GetBrowserEmbedder() {
  return g_embedder;
}

#include "redoze/browser/ui/browser_embedder.h"

#include "redoze/browser/ui/views/session_crashed_bubble_view.h"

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

void BrowserEmbedder::ShowSessionCrashedPrompt(Browser* browser, bool skip_tab_checking) {
  SessionCrashedBubbleView::ShowIfNotOffTheRecordProfile(browser, skip_tab_checking);
}

/*
 * Keeps one process-wide list of handler pairs and runs a URL through it in either direction.
 * GetInstance() makes the list's owner and lets the browser client fill it; navigation code then
 * calls the rewrite methods.
 */
#include "content/public/browser/browser_url_handler.h"

#include <memory>

#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"

namespace content {
namespace {

std::unique_ptr<BrowserURLHandler>& Instance() {
  // The holder is allocated once and never freed, so no destructor runs at exit; resetting empties
  // the pointer inside it.
  static auto* instance = new std::unique_ptr<BrowserURLHandler>();
  return *instance;
}

}  // namespace

BrowserURLHandler::BrowserURLHandler() = default;
BrowserURLHandler::~BrowserURLHandler() = default;

// static
BrowserURLHandler* BrowserURLHandler::GetInstance() {
  std::unique_ptr<BrowserURLHandler>& instance = Instance();
  if (!instance) {
    // Stored before the client is called, so a GetInstance() call from within
    // BrowserURLHandlerCreated() gets this object and does not make another.
    instance = std::make_unique<BrowserURLHandler>();
    ContentClient* client = GetContentClient();
    if (client && client->browser()) {
      client->browser()->BrowserURLHandlerCreated(instance.get());
    }
  }
  return instance.get();
}

// static
void BrowserURLHandler::ResetForTesting() {
  Instance().reset();
}

void BrowserURLHandler::AddHandlerPair(URLHandler handler, URLHandler reverse) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  handlers_.emplace_back(handler, reverse);
}

void BrowserURLHandler::RewriteURLIfNecessary(GURL* url, BrowserContext* browser_context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A handler that changes the URL but returns false passes its change on to the next one.
  for (const auto& [handler, reverse] : handlers_) {
    if (handler && handler(url, browser_context)) {
      return;
    }
  }
}

bool BrowserURLHandler::ReverseURLRewrite(GURL* url, BrowserContext* browser_context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const auto& [handler, reverse] : handlers_) {
    if (!reverse) {
      continue;
    }
    // Each reverse handler works on a fresh copy, so edits by one that returns false are
    // discarded.
    GURL candidate = *url;
    if (reverse(&candidate, browser_context) && candidate != *url) {
      *url = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace content

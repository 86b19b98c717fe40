/*
 * Puts itself in g_browser_process for its lifetime, so it must outlive code that reads that
 * global.
 */
#include "redoze/browser/test/base/testing_browser_process.h"

#include "base/logging.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

TestingBrowserProcess::TestingBrowserProcess() : previous_(g_browser_process) {
  CHECK(!previous_) << "one browser process at a time";
  g_browser_process = this;
}

TestingBrowserProcess::~TestingBrowserProcess() {
  // Null here, since the constructor CHECKs it.
  g_browser_process = previous_;
}

scoped_refptr<network::SharedURLLoaderFactory>
TestingBrowserProcess::system_shared_url_loader_factory() {
  return nullptr;
}

// A browsing context: the state one set of windows shares (preferences,
// storage, keyed services). The browser layer's Profile is the one kind the
// product uses; off-the-record contexts belong to a regular one.
//
// Lives on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include "base/files/file_path.h"

namespace content {

class BrowserContext {
 public:
  BrowserContext();
  BrowserContext(const BrowserContext&) = delete;
  BrowserContext& operator=(const BrowserContext&) = delete;
  virtual ~BrowserContext();

  virtual base::FilePath GetPath() const = 0;
  virtual bool IsOffTheRecord() const = 0;

  // Runs the keyed services' shutdown and destruction for this context; the
  // owner calls it before the context's own state goes away.
  void ShutdownStoragePartitions() {}
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

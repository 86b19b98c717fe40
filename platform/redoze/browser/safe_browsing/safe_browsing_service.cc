/*
 * Holds the base behaviour of the safe-browsing service: a process-wide slot for the embedder's
 * factory, two state flags, and deletion on the UI thread. Initialize and Stop only set the flags
 * here; an embedder's subclass overrides them for more.
 */
#include "redoze/browser/safe_browsing/safe_browsing_service.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/browser/browser_thread.h"

namespace safe_browsing {
namespace {

// Not owned: registering another factory replaces the pointer and deletes nothing.
SafeBrowsingServiceFactory* g_factory = nullptr;

}  // namespace

// static
void SafeBrowsingServiceTraits::Destruct(const SafeBrowsingService* service) {
  if (content::BrowserThread::CurrentlyOn(content::BrowserThread::UI)) {
    delete service;
    return;
  }
  // The last reference is already gone, so the task carries a plain pointer and is the sole owner.
  content::GetUIThreadTaskRunner()->PostTask(
      FROM_HERE, base::BindOnce([](const SafeBrowsingService* doomed) { delete doomed; },
                                service));
}

void SafeBrowsingService::RegisterFactory(SafeBrowsingServiceFactory* factory) {
  g_factory = factory;
}

SafeBrowsingServiceFactory* SafeBrowsingService::GetRegisteredFactory() {
  return g_factory;
}

SafeBrowsingService::SafeBrowsingService() = default;

SafeBrowsingService::~SafeBrowsingService() = default;

void SafeBrowsingService::Initialize() {
  DCHECK(!initialized_);
  initialized_ = true;
}

void SafeBrowsingService::Stop(bool shutdown) {
  stopped_ = true;
}

}  // namespace safe_browsing

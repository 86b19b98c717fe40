// Each profile's bookmark model; an off-the-record profile uses its regular
// profile's. Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_BOOKMARKS_BOOKMARK_MODEL_FACTORY_H_
#define REDOZE_BROWSER_BOOKMARKS_BOOKMARK_MODEL_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;

namespace bookmarks {
class BookmarkModel;
}

class BookmarkModelFactory : public ProfileKeyedServiceFactory {
 public:
  static BookmarkModelFactory* GetInstance();
  // Made on first request; null for profiles that get none.
  static bookmarks::BookmarkModel* GetForProfile(Profile* profile);

 private:
  BookmarkModelFactory();
  ~BookmarkModelFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_BOOKMARKS_BOOKMARK_MODEL_FACTORY_H_

/*
 * Hands out one bookmark model per regular profile, with private profiles redirected to their
 * original by the selection in the constructor.
 */
#include "redoze/browser/bookmarks/bookmark_model_factory.h"

#include "components/bookmarks/browser/bookmark_model.h"
#include "redoze/browser/profiles/profile.h"

// static
BookmarkModelFactory* BookmarkModelFactory::GetInstance() {
  // Registered with the dependency manager for the whole process.
  static BookmarkModelFactory* const instance = new BookmarkModelFactory();
  return instance;
}

// static
bookmarks::BookmarkModel* BookmarkModelFactory::GetForProfile(Profile* profile) {
  return static_cast<bookmarks::BookmarkModel*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

BookmarkModelFactory::BookmarkModelFactory()
    : ProfileKeyedServiceFactory("BookmarkModel",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

BookmarkModelFactory::~BookmarkModelFactory() = default;

// The context arrives already redirected, so the path given to the model is the regular profile's
// directory even when a private window asked first.
std::unique_ptr<KeyedService> BookmarkModelFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<bookmarks::BookmarkModel>(context->GetPath());
}

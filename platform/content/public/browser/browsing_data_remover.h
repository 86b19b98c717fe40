// Removes a browser context's browsing data: the data types of a removal mask,
// for the origin kinds of an origin mask, within a time range. Removals run one
// after another; each reports to the observer it was started with, provided
// that observer is still registered with AddObserver.
//
// Lives on the UI thread; owned by its browser context.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSING_DATA_REMOVER_H_
#define CONTENT_PUBLIC_BROWSER_BROWSING_DATA_REMOVER_H_

#include <cstdint>
#include <memory>

#include "base/functional/callback.h"
#include "base/time/time.h"

namespace content {

class BrowsingDataFilterBuilder;

class BrowsingDataRemover {
 public:
  // Data types the content layer removes itself; embedders add theirs from
  // bit 24 upwards (DATA_TYPE_CONTENT_END is the first free bit).
  enum DataType : uint64_t {
    DATA_TYPE_COOKIES = 1ull << 0,
    DATA_TYPE_LOCAL_STORAGE = 1ull << 1,
    DATA_TYPE_INDEXED_DB = 1ull << 2,
    DATA_TYPE_SERVICE_WORKERS = 1ull << 3,
    DATA_TYPE_CACHE_STORAGE = 1ull << 4,
    DATA_TYPE_FILE_SYSTEMS = 1ull << 5,
    DATA_TYPE_MEDIA_LICENSES = 1ull << 6,
    DATA_TYPE_BACKGROUND_FETCH = 1ull << 7,
    DATA_TYPE_TRUST_TOKENS = 1ull << 8,
    DATA_TYPE_SHARED_STORAGE = 1ull << 9,
    DATA_TYPE_CACHE = 1ull << 10,
    DATA_TYPE_DOWNLOADS = 1ull << 11,
    DATA_TYPE_CONTENT_END = 1ull << 24,
  };

  enum OriginType : uint64_t {
    ORIGIN_TYPE_UNPROTECTED_WEB = 1ull << 0,
    ORIGIN_TYPE_PROTECTED_WEB = 1ull << 1,
  };

  class Observer {
   public:
    // `failed_data_types`: the types that could not be removed (0 when all
    // were). A failed removal still finishes.
    virtual void OnBrowsingDataRemoverDone(uint64_t failed_data_types) = 0;

   protected:
    virtual ~Observer() = default;
  };

  virtual ~BrowsingDataRemover() = default;

  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;

  // Starts a removal of every site's data; `observer` (may be null) hears
  // when it is done.
  virtual void RemoveAndReply(base::Time delete_begin, base::Time delete_end,
                              uint64_t remove_mask, uint64_t origin_type_mask,
                              Observer* observer) = 0;
  // The same, restricted to the sites `filter_builder` selects.
  virtual void RemoveWithFilterAndReply(
      base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
      uint64_t origin_type_mask, std::unique_ptr<BrowsingDataFilterBuilder> filter_builder,
      Observer* observer) = 0;

  // What the last removal was asked to remove (tests).
  virtual uint64_t GetLastUsedRemovalMaskForTesting() const = 0;
  virtual uint64_t GetLastUsedOriginTypeMaskForTesting() const = 0;
  virtual base::Time GetLastUsedBeginTimeForTesting() const = 0;
};

// The embedder's part of a removal: its own data types. Owned by the browser
// context that the embedder provides.
class BrowsingDataRemoverDelegate {
 public:
  virtual ~BrowsingDataRemoverDelegate() = default;

  // Removes the embedder's types of `remove_mask` for the sites
  // `filter_builder` selects (never null; it lives until `done` has run),
  // then runs `done` with the types that failed. May finish asynchronously.
  virtual void RemoveEmbedderData(
      base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
      BrowsingDataFilterBuilder* filter_builder, uint64_t origin_type_mask,
      base::OnceCallback<void(uint64_t failed_data_types)> done) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSING_DATA_REMOVER_H_

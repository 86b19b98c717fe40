// One source of omnibox suggestions. The controller starts every provider
// with the same input; a provider fills its matches within Start, or, when
// it keeps working afterwards, reports each later change to its listeners
// while it is not done.
//
// Shared by the controller (and by the matches' provider pointers, which
// the controller keeps alive). Lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_

#include <vector>

#include "base/memory/ref_counted.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"

class AutocompleteProvider;

class AutocompleteProviderListener {
 public:
  virtual ~AutocompleteProviderListener() = default;
  // `updated_matches`: the provider's matches changed.
  virtual void OnProviderUpdate(bool updated_matches, const AutocompleteProvider* provider) = 0;
};

class AutocompleteProvider : public base::RefCounted<AutocompleteProvider> {
 public:
  // Provider kinds, combined as bits in a request.
  enum Type {
    TYPE_BOOKMARK = 1 << 0,
    TYPE_HISTORY_QUICK = 1 << 1,
    TYPE_HISTORY_URL = 1 << 2,
    TYPE_SEARCH = 1 << 3,
    TYPE_SHORTCUTS = 1 << 4,
    TYPE_ZERO_SUGGEST_LOCAL_HISTORY = 1 << 5,
  };
  // The most matches one provider offers unless its kind says otherwise.
  static constexpr size_t kDefaultMaxMatches = 3;

  explicit AutocompleteProvider(int type);
  AutocompleteProvider(const AutocompleteProvider&) = delete;
  AutocompleteProvider& operator=(const AutocompleteProvider&) = delete;

  // The per-provider limit of a kind.
  static size_t GetProviderMaxMatches(int type);

  // `minimal_changes`: the input changed only in ways that keep the
  // previous matches valid (the provider may keep them).
  virtual void Start(const AutocompleteInput& input, bool minimal_changes) = 0;
  // Ends any work still running; `clear_cached_results` drops the matches
  // too.
  virtual void Stop(bool clear_cached_results, bool due_to_user_inactivity);

  void AddListener(AutocompleteProviderListener* listener);
  void NotifyListeners(bool updated_matches) const;

  int type() const { return type_; }
  bool done() const { return done_; }
  const std::vector<AutocompleteMatch>& matches() const { return matches_; }
  size_t provider_max_matches() const { return provider_max_matches_; }

 protected:
  friend class base::RefCounted<AutocompleteProvider>;
  virtual ~AutocompleteProvider();

  std::vector<AutocompleteMatch> matches_;
  bool done_ = true;
  size_t provider_max_matches_;

 private:
  const int type_;
  std::vector<AutocompleteProviderListener*> listeners_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_H_

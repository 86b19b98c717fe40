// The platform's bookmark, history and shortcut providers behind the user's
// suggestion switches: with its switch off a provider offers nothing. The
// history URL provider still offers the typed address; only its pass over
// the whole history is skipped.
#ifndef COMPONENTS_OMNIBOX_BROWSER_ZELKO_GATED_PROVIDERS_H_
#define COMPONENTS_OMNIBOX_BROWSER_ZELKO_GATED_PROVIDERS_H_

#include "components/omnibox/browser/bookmark_provider.h"
#include "components/omnibox/browser/history_quick_provider.h"
#include "components/omnibox/browser/history_url_provider.h"
#include "components/omnibox/browser/local_history_zero_suggest_provider.h"
#include "components/omnibox/browser/shortcuts_provider.h"

// Follows the bookmark switch alone; the history switch has no effect on it.
class ZelkoBookmarkProvider : public BookmarkProvider {
 public:
  explicit ZelkoBookmarkProvider(AutocompleteProviderClient* client)
      : BookmarkProvider(client), client_(client) {}
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  // Private because providers are reference-counted: dropping the last reference destroys them,
  // not a delete by the caller.
  ~ZelkoBookmarkProvider() override = default;
  // Not owned. Start reads the preferences through it, so it must stay valid for as long as Start
  // can be called.
  AutocompleteProviderClient* const client_;
};

// Shares one history switch with the URL, shortcuts and local history providers below, so a change
// to that switch's meaning affects all four.
class ZelkoHistoryQuickProvider : public HistoryQuickProvider {
 public:
  explicit ZelkoHistoryQuickProvider(AutocompleteProviderClient* client)
      : HistoryQuickProvider(client), client_(client) {}
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~ZelkoHistoryQuickProvider() override = default;
  AutocompleteProviderClient* const client_;
};

// The only class here whose Start always reaches the base class. The switch is passed on as a
// setting instead of ending the call, so do not give it the early return the others use.
class ZelkoHistoryURLProvider : public HistoryURLProvider {
 public:
  ZelkoHistoryURLProvider(AutocompleteProviderClient* client,
                          AutocompleteProviderListener* listener)
      : HistoryURLProvider(client, listener), client_(client) {}
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~ZelkoHistoryURLProvider() override = default;
  AutocompleteProviderClient* const client_;
};

// Has no switch of its own: shortcuts count as history, so turning history suggestions off
// silences them too.
class ZelkoShortcutsProvider : public ShortcutsProvider {
 public:
  explicit ZelkoShortcutsProvider(AutocompleteProviderClient* client)
      : ShortcutsProvider(client), client_(client) {}
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~ZelkoShortcutsProvider() override = default;
  AutocompleteProviderClient* const client_;
};

// The one provider here with two conditions: it needs the history switch and the general
// autocomplete switch. With history on but autocomplete off it offers nothing, while the history
// quick provider still runs.
class ZelkoLocalHistoryZeroSuggestProvider : public LocalHistoryZeroSuggestProvider {
 public:
  ZelkoLocalHistoryZeroSuggestProvider(AutocompleteProviderClient* client,
                                       AutocompleteProviderListener* listener)
      : LocalHistoryZeroSuggestProvider(client, listener), client_(client) {}
  void Start(const AutocompleteInput& input, bool minimal_changes) override;

 private:
  ~ZelkoLocalHistoryZeroSuggestProvider() override = default;
  AutocompleteProviderClient* const client_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_ZELKO_GATED_PROVIDERS_H_

// The lines a profile's user opened from the omnibox, with the text typed
// for them: typing the start of that text again offers the same line. Kept
// for the browser session, at most kMaxShortcuts (the oldest go first).
//
// A keyed service; lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_SHORTCUTS_BACKEND_H_
#define COMPONENTS_OMNIBOX_BROWSER_SHORTCUTS_BACKEND_H_

#include <deque>
#include <string>

#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/omnibox/browser/autocomplete_match.h"

class ShortcutsBackend : public KeyedService {
 public:
  static constexpr size_t kMaxShortcuts = 200;

  struct Shortcut {
    std::u16string text;
    GURL destination_url;
    std::u16string contents;
    std::u16string description;
    AutocompleteMatchType::Type type;
    int hits = 0;
  };

  ShortcutsBackend();
  ShortcutsBackend(const ShortcutsBackend&) = delete;
  ShortcutsBackend& operator=(const ShortcutsBackend&) = delete;
  ~ShortcutsBackend() override;

  // `text` typed, `match` opened. Empty text or a match without a
  // destination keeps nothing.
  void AddOrUpdateShortcut(const std::u16string& text, const AutocompleteMatch& match);
  // Newest first.
  const std::deque<Shortcut>& shortcuts() const { return shortcuts_; }
  void DeleteAll() { shortcuts_.clear(); }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::deque<Shortcut> shortcuts_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_SHORTCUTS_BACKEND_H_

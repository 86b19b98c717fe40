/*
 * Records opened lines newest first, one entry per pair of normalized text and destination;
 * reopening a line moves it to the front with a higher hit count.
 */
#include "components/omnibox/browser/shortcuts_backend.h"

#include "base/strings/string_util.h"

ShortcutsBackend::ShortcutsBackend() = default;
ShortcutsBackend::~ShortcutsBackend() = default;

void ShortcutsBackend::AddOrUpdateShortcut(const std::u16string& text,
                                           const AutocompleteMatch& match) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // " News " and "news" share the key "news"; only ASCII letters are folded.
  const std::u16string key = base::ToLowerASCII(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
  if (key.empty() || !match.destination_url.is_valid()) {
    return;
  }
  int hits = 0;
  for (auto it = shortcuts_.begin(); it != shortcuts_.end(); ++it) {
    if (it->text == key && it->destination_url == match.destination_url) {
      hits = it->hits;
      shortcuts_.erase(it);
      break;
    }
  }
  shortcuts_.push_front(Shortcut{key, match.destination_url, match.contents, match.description,
                                 match.type, hits + 1});
  // A call adds at most one entry, so one pop restores the limit.
  if (shortcuts_.size() > kMaxShortcuts) {
    shortcuts_.pop_back();
  }
}

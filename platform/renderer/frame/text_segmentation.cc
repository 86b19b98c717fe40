/*
 * Picks one of ICU's break iterators by granularity, walks it from the start of the text to its
 * end and packs each boundary into one integer with its word flag.
 */
#include "renderer/frame/text_segmentation.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>

#include <memory>

namespace content {

std::optional<std::vector<uint32_t>> SegmentBoundaries(std::u16string_view text,
                                                       TextGranularity granularity,
                                                       std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale icu_locale = icu::Locale::forLanguageTag(icu::StringPiece(locale.data(), locale.size()),
                                                       status);
  if (U_FAILURE(status)) {
    // ICU's calls do nothing when handed a status that already holds a failure, so without this
    // reset an unreadable tag would end in nullopt instead of the root locale's rules.
    status = U_ZERO_ERROR;
    icu_locale = icu::Locale::getRoot();
  }
  std::unique_ptr<icu::BreakIterator> iterator;
  switch (granularity) {
    case TextGranularity::kGrapheme:
      iterator.reset(icu::BreakIterator::createCharacterInstance(icu_locale, status));
      break;
    case TextGranularity::kWord:
      iterator.reset(icu::BreakIterator::createWordInstance(icu_locale, status));
      break;
    case TextGranularity::kSentence:
      iterator.reset(icu::BreakIterator::createSentenceInstance(icu_locale, status));
      break;
  }
  if (U_FAILURE(status) || !iterator) {
    return std::nullopt;
  }
  // A read-only alias of the text: nothing is copied.
  const icu::UnicodeString unicode(false, text.data(), static_cast<int32_t>(text.size()));
  iterator->setText(unicode);
  std::vector<uint32_t> boundaries;
  for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
    // The rule status is that of the segment before the boundary: words
    // are the statuses from UBRK_WORD_NONE_LIMIT on.
    const bool word_like = granularity == TextGranularity::kWord && at > 0 &&
                           iterator->getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
    // Read back with value / 2 and value % 2: for "Hi!" by words the boundaries 0, 2 and 3 become
    // 0, 5 and 6. An empty text gives the single value 0.
    boundaries.push_back(static_cast<uint32_t>(at) * 2 + (word_like ? 1 : 0));
  }
  return boundaries;
}

}  // namespace content

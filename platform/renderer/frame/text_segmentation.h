// Text segmentation by ICU's break iterators: the boundaries of grapheme
// clusters, words and sentences that Intl.Segmenter (js/builtins.js) hands
// out. Apart from the script engine, whose headers carry an ICU of their
// own.
//
// A function of its arguments; any thread.
#ifndef RENDERER_FRAME_TEXT_SEGMENTATION_H_
#define RENDERER_FRAME_TEXT_SEGMENTATION_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace content {

enum class TextGranularity { kGrapheme = 0, kWord = 1, kSentence = 2 };

// The boundaries ICU's break iterator of `granularity` (for `locale`, a
// BCP 47 tag; one ICU cannot read is its root locale) finds in `text`, as
// UTF-16 indices from 0 to text.size(), each as 2 * index, plus 1 where the
// segment it ends is word-like (word granularity only). Nothing when ICU
// cannot make the iterator.
[[nodiscard]] std::optional<std::vector<uint32_t>> SegmentBoundaries(
    std::u16string_view text, TextGranularity granularity, std::string_view locale);

}  // namespace content

#endif  // RENDERER_FRAME_TEXT_SEGMENTATION_H_

// The user-interface texts of the shared resource bundle, in the locale it
// loaded: plain texts, texts with "$1".."$9" placeholders, and plural texts
// written as ICU message patterns over a number, e.g.
//
//   {COUNT, plural, =0 {Nothing blocked} =1 {One item blocked on $1}
//                   other {# items blocked on $1}}
//
// where "#" is the number as the locale writes it ("1,234" in en-US,
// "1.234" in de) and the plural categories are the locale's.
//
// Main thread, like the bundle.
#ifndef UI_BASE_L10N_L10N_UTIL_H_
#define UI_BASE_L10N_L10N_UTIL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace l10n_util {

// The text `message_id`; empty when no pack has it.
std::u16string GetStringUTF16(int message_id);
std::string GetStringUTF8(int message_id);

// The text `message_id` with its placeholders replaced (see
// ReplaceStringPlaceholders).
std::u16string GetStringFUTF16(int message_id, const std::vector<std::u16string>& replacements);
std::u16string GetStringFUTF16(int message_id, const std::u16string& a);

// The plural text `message_id` for `number`, in the bundle's locale (en-US
// without a bundle). Empty when no pack has it or it is no message pattern
// with one numeric argument.
std::u16string GetPluralStringFUTF16(int message_id, int number);

// `pattern` for `number` in `locale`: what GetPluralStringFUTF16 does with
// the text it looked up.
std::u16string FormatPluralMessage(std::u16string_view pattern, int number,
                                   const std::string& locale);

// `number` as the bundle's locale writes it, digits grouped ("12,345" in
// en-US, "12.345" in de, "12 345" in fr); plain ASCII digits when ICU
// cannot format it.
std::u16string FormatNumber(int64_t number);
std::u16string FormatNumber(int64_t number, const std::string& locale);

// "$1".."$9" become replacements[0..8]; "$$" is a "$"; a placeholder with no
// replacement, or "$" before anything else, stays as written. When `offsets`
// is given it receives where each replacement starts in the result, in the
// order they appear.
std::u16string ReplaceStringPlaceholders(std::u16string_view format,
                                         const std::vector<std::u16string>& replacements,
                                         std::vector<size_t>* offsets = nullptr);

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_H_

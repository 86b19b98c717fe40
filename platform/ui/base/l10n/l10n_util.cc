/*
 * Looks texts up by id in the shared resource bundle and turns them into what the user reads.
 * Plural texts and numbers go through ICU, while "$1" placeholders are replaced by a scanner of
 * its own. The two steps are separate: a plural text comes back with its placeholders still in it,
 * and the caller replaces them afterwards. Failures come back as empty text or plain digits.
 */
#include "ui/base/l10n/l10n_util.h"

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/numfmt.h>
#include <unicode/strenum.h>
#include <unicode/unistr.h>

#include <memory>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace l10n_util {
namespace {

constexpr char kFallbackLocale[] = "en-US";

// The locale the bundle loaded, so that plural rules and digits match the language of the texts;
// the fallback serves when there is no bundle or it has loaded no locale.
std::string BundleLocale() {
  if (ui::ResourceBundle::HasSharedInstance()) {
    const std::string& loaded = ui::ResourceBundle::GetSharedInstance().loaded_locale();
    if (!loaded.empty()) {
      return loaded;
    }
  }
  return kFallbackLocale;
}

icu::UnicodeString ToIcu(std::u16string_view text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string FromIcu(const icu::UnicodeString& text) {
  return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

}  // namespace

std::u16string GetStringUTF16(int message_id) {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::u16string();
  }
  return ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
}

std::string GetStringUTF8(int message_id) {
  return base::UTF16ToUTF8(GetStringUTF16(message_id));
}

std::u16string GetStringFUTF16(int message_id, const std::vector<std::u16string>& replacements) {
  return ReplaceStringPlaceholders(GetStringUTF16(message_id), replacements);
}

std::u16string GetStringFUTF16(int message_id, const std::u16string& a) {
  return GetStringFUTF16(message_id, std::vector<std::u16string>{a});
}

std::u16string GetPluralStringFUTF16(int message_id, int number) {
  const std::u16string pattern = GetStringUTF16(message_id);
  // A missing text returns here, so the error below is logged only for a text that was found but
  // gave no output.
  if (pattern.empty()) {
    return pattern;
  }
  std::u16string text = FormatPluralMessage(pattern, number, BundleLocale());
  if (text.empty()) {
    LOG(ERROR) << "Message " << message_id << " is no plural pattern";
  }
  return text;
}

std::u16string FormatPluralMessage(std::u16string_view pattern, int number,
                                   const std::string& locale) {
  // ICU calls do nothing once status holds a failure, so several can run in a row before one
  // check.
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale icu_locale = icu::Locale::createCanonical(locale.c_str());
  icu::MessageFormat format(ToIcu(pattern), icu_locale, status);
  if (U_FAILURE(status)) {
    return std::u16string();
  }
  icu::Formattable argument(static_cast<int32_t>(number));
  icu::UnicodeString result;
  if (format.usesNamedArguments()) {
    // Patterns name their one argument ({COUNT, plural, ...}).
    std::unique_ptr<icu::StringEnumeration> names(format.getFormatNames(status));
    // Takes the first argument name and requires that there is no second: "{COUNT, plural, ...}
    // {OTHER, plural, ...}" gives empty text, since there is only one number to fill in.
    const icu::UnicodeString* name = names ? names->snext(status) : nullptr;
    if (U_FAILURE(status) || !name || names->snext(status) != nullptr) {
      return std::u16string();
    }
    format.format(name, &argument, 1, result, status);
  } else {
    // Numbered patterns ({0, plural, ...}) and texts with no argument at all come here; the latter
    // ignore the number.
    icu::FieldPosition ignored;
    format.format(&argument, 1, result, ignored, status);
  }
  if (U_FAILURE(status)) {
    return std::u16string();
  }
  return FromIcu(result);
}

std::u16string FormatNumber(int64_t number) {
  return FormatNumber(number, BundleLocale());
}

std::u16string FormatNumber(int64_t number, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createInstance(icu::Locale::createCanonical(locale.c_str()), status));
  // Without a formatter the number is still shown, ungrouped: 12345 becomes "12345".
  if (U_FAILURE(status) || !format) {
    return base::UTF8ToUTF16(std::to_string(number));
  }
  icu::UnicodeString result;
  format->format(static_cast<int64_t>(number), result);
  return FromIcu(result);
}

std::u16string ReplaceStringPlaceholders(std::u16string_view format,
                                         const std::vector<std::u16string>& replacements,
                                         std::vector<size_t>* offsets) {
  std::u16string result;
  result.reserve(format.size());
  if (offsets) {
    offsets->clear();
  }
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    // A "$" at the very end has nothing after it to read, so it is copied like any other
    // character.
    if (c != u'$' || i + 1 == format.size()) {
      result.push_back(c);
      continue;
    }
    const char16_t next = format[i + 1];
    if (next == u'$') {
      result.push_back(u'$');
      ++i;
      continue;
    }
    // The range check comes first, so the subtraction cannot go below zero. With one replacement,
    // "$1" gives index 0 and passes; "$3" gives 2, so the "$" is copied and the "3" follows on the
    // next round.
    if (next < u'1' || next > u'9' || static_cast<size_t>(next - u'1') >= replacements.size()) {
      result.push_back(c);
      continue;
    }
    // Taken before the append, so it is the replacement's start in UTF-16 units of the result, not
    // of the format.
    if (offsets) {
      offsets->push_back(result.size());
    }
    // The replacement goes straight to the result and is not scanned again, so a "$1" inside it
    // stays as text.
    result += replacements[next - u'1'];
    ++i;
  }
  return result;
}

}  // namespace l10n_util

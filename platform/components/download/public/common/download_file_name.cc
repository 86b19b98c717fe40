/*
 * Turns the names offered by a response header, a page and an address into one file name, and then
 * into a path not in use. GenerateFileName parses the header, lines up the candidates by
 * preference and returns the first that SanitizeFileName does not leave empty. Parsing brings
 * header names to UTF-8 first, because the sanitizer works character by character on UTF-8.
 * UniqueDownloadPath is a separate step that appends the name as given, so callers sanitize before
 * it.
 */
#include "components/download/public/common/download_file_name.h"

#include <optional>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace download {
namespace {

// RFC 7230's token characters.
bool IsTokenChar(char c) {
  if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
    return false;
  }
  return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

void SkipSpaces(std::string_view text, size_t* pos) {
  while (*pos < text.size() && (text[*pos] == ' ' || text[*pos] == '\t')) {
    ++*pos;
  }
}

// A token or a quoted string at `pos`; the quotes and escapes removed.
std::string ReadValue(std::string_view text, size_t* pos) {
  // Leaves `pos` after the closing quote, or on the ';' that ends an unquoted value, so the
  // caller's loop goes on from there. A ';' inside quotes is part of the value.
  std::string value;
  if (*pos < text.size() && text[*pos] == '"') {
    ++*pos;
    while (*pos < text.size() && text[*pos] != '"') {
      if (text[*pos] == '\\' && *pos + 1 < text.size()) {
        ++*pos;
      }
      value += text[(*pos)++];
    }
    if (*pos < text.size()) {
      ++*pos;  // The closing quote.
    }
    return value;
  }
  while (*pos < text.size() && text[*pos] != ';') {
    value += text[(*pos)++];
  }
  return std::string(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
}

// Each Latin-1 byte equals its code point, so no table is needed: 0xE9 becomes U+00E9, written as
// the bytes C3 A9.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    base::WriteUnicodeCharacter(static_cast<unsigned char>(c), &out);
  }
  return out;
}

// RFC 5987's charset'language'value, decoded; none for another charset or
// a malformed value.
std::optional<std::string> DecodeExtendedValue(std::string_view value) {
  const size_t first = value.find('\'');
  const size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
  if (second == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view charset = value.substr(0, first);
  const std::string_view encoded = value.substr(second + 1);
  std::string bytes;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%') {
      // Both digits must lie inside the text before they are read, so "%4" at the end fails the
      // whole value. "%E9" gives 14 * 16 + 9 = 233.
      if (i + 2 >= encoded.size() || !base::IsHexDigit(encoded[i + 1]) ||
          !base::IsHexDigit(encoded[i + 2])) {
        return std::nullopt;
      }
      bytes += static_cast<char>(base::HexDigitToInt(encoded[i + 1]) * 16 +
                                 base::HexDigitToInt(encoded[i + 2]));
      i += 2;
    } else {
      bytes += encoded[i];
    }
  }
  if (base::EqualsCaseInsensitiveASCII(charset, "utf-8")) {
    return base::IsStringUTF8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
  }
  if (base::EqualsCaseInsensitiveASCII(charset, "iso-8859-1")) {
    return Latin1ToUtf8(bytes);
  }
  return std::nullopt;
}

// Characters that reorder the text around them: "evil\u202Efdp.exe" shows
// as "evilexe.pdf".
bool IsDirectionControl(uint32_t c) {
  return (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

bool IsForbiddenAscii(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
         std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

// The end of the longest prefix of `text` of at most `max` bytes that
// ends on a character boundary.
size_t Utf8Cut(std::string_view text, size_t max) {
  if (text.size() <= max) {
    return text.size();
  }
  size_t cut = max;
  // text[cut] is the first byte dropped; while it is a continuation byte (10xxxxxx) the cut lies
  // inside a character and moves back. With 100 three-byte characters and a `max` of 200, bytes
  // 200 and 199 are continuations, so the cut is 198.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return cut;
}

}  // namespace

ContentDisposition ParseContentDisposition(std::string_view header) {
  ContentDisposition result;
  size_t pos = 0;
  SkipSpaces(header, &pos);
  std::string type;
  while (pos < header.size() && IsTokenChar(header[pos])) {
    type += header[pos++];
  }
  SkipSpaces(header, &pos);
  // "filename=x" alone: no type, so nothing says it is to be saved.
  if (type.empty() || (pos < header.size() && header[pos] == '=')) {
    return result;
  }
  result.is_attachment = !base::EqualsCaseInsensitiveASCII(type, "inline");
  std::optional<std::string> plain;
  std::optional<std::string> extended;
  while (pos < header.size()) {
    if (header[pos] != ';') {
      ++pos;
      continue;
    }
    ++pos;
    SkipSpaces(header, &pos);
    std::string name;
    while (pos < header.size() && IsTokenChar(header[pos])) {
      name += header[pos++];
    }
    SkipSpaces(header, &pos);
    if (pos >= header.size() || header[pos] != '=') {
      continue;
    }
    ++pos;
    SkipSpaces(header, &pos);
    // Read even for parameters that are not used, so a ';' in a quoted value does not start a new
    // parameter.
    const std::string value = ReadValue(header, &pos);
    // A filename* that fails to decode leaves `extended` unset, so a later one may still fill it;
    // otherwise the first of repeated parameters counts.
    if (base::EqualsCaseInsensitiveASCII(name, "filename*") && !extended) {
      extended = DecodeExtendedValue(value);
    } else if (base::EqualsCaseInsensitiveASCII(name, "filename") && !plain) {
      plain = base::IsStringUTF8(value) ? value : Latin1ToUtf8(value);
    }
  }
  if (extended) {
    result.filename = *extended;
  } else if (plain) {
    result.filename = *plain;
  }
  return result;
}

std::string SanitizeFileName(std::string_view name) {
  std::string clean;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      clean += IsForbiddenAscii(name[i]) ? '_' : name[i];
      continue;
    }
    const size_t start = i;
    uint32_t code_point = 0;
    // ReadUnicodeCharacter leaves `i` on the last byte it read, hence `start` and the + 1 below;
    // the loop's ++i then steps to the next character. 0x80 to 0x9F are control characters too,
    // but take two bytes in UTF-8 and so pass by the ASCII check.
    if (!base::ReadUnicodeCharacter(name.data(), name.size(), &i, &code_point) ||
        !base::IsValidCharacter(code_point) || IsDirectionControl(code_point) ||
        (code_point >= 0x80 && code_point < 0xA0)) {
      clean += '_';
      continue;
    }
    clean.append(name.substr(start, i - start + 1));
  }
  // No hidden file, no "." or "..", and no trailing dots or spaces (which
  // some file systems drop, changing the name shown from the name saved).
  const size_t first = clean.find_first_not_of(". \t");
  if (first == std::string::npos) {
    return std::string();
  }
  clean.erase(0, first);
  clean.erase(clean.find_last_not_of(". \t") + 1);
  if (clean.size() > kMaxFileNameBytes) {
    // The extension stays (when it is short), the stem is cut.
    const size_t dot = clean.rfind('.');
    // An extension is short up to 16 bytes, dot included; a longer tail is cut with the stem. 300
    // letters plus ".tar" keep 200 - 4 = 196 letters, giving exactly 200 bytes.
    const std::string extension =
        dot != std::string::npos && clean.size() - dot <= 16 ? clean.substr(dot) : std::string();
    const std::string_view stem = std::string_view(clean).substr(0, clean.size() - extension.size());
    // The new string is complete before it is assigned, which matters because `stem` points into
    // `clean`.
    clean = std::string(stem.substr(0, Utf8Cut(stem, kMaxFileNameBytes - extension.size()))) +
            extension;
    // The cut may have left a trailing dot or space.
    clean.erase(clean.find_last_not_of(". \t") + 1);
  }
  return clean;
}

std::string GenerateFileName(const GURL& url, std::string_view content_disposition,
                             std::string_view suggested_name) {
  std::vector<std::string> candidates;
  candidates.push_back(ParseContentDisposition(content_disposition).filename);
  candidates.emplace_back(suggested_name);
  if (url.is_valid()) {
    // "%20" becomes a space but "%2F" stays escaped, so unescaping adds no slash to the segment.
    candidates.push_back(
        base::UnescapeURLComponent(url.ExtractFileName(), base::UnescapeRule::SPACES));
    candidates.push_back(url.host());
  }
  for (const std::string& candidate : candidates) {
    std::string name = SanitizeFileName(candidate);
    if (!name.empty()) {
      return name;
    }
  }
  return kDefaultFileName;
}

base::FilePath UniqueDownloadPath(const base::FilePath& directory, const std::string& name,
                                  const std::set<base::FilePath>& taken) {
  const base::FilePath first = directory.Append(name);
  // Nothing is created here: a path given out but not yet on disk counts as used only through
  // `taken`.
  if (!taken.count(first) && !base::PathExists(first)) {
    return first;
  }
  const size_t dot = name.rfind('.');
  // Only the last dot splits, so "a.tar.gz" becomes "a.tar (1).gz". A leading dot starts no
  // extension; otherwise the stem would be empty and the number would come first.
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : std::string();
  for (int i = 1; i < 100; ++i) {
    const base::FilePath path =
        directory.Append(stem + " (" + base::NumberToString(i) + ")" + extension);
    if (!taken.count(path) && !base::PathExists(path)) {
      return path;
    }
  }
  return base::FilePath();
}

}  // namespace download

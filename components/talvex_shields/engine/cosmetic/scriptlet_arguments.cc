#include "components/talvex_shields/engine/cosmetic/scriptlet_arguments.h"

#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

namespace {

bool IsQuote(char c) { return c == '"' || c == '\'' || c == '`'; }

std::string_view TrimStart(std::string_view text) {
  std::string_view trimmed = trim_white_space(text);
  // trim_white_space trims both ends; keep the end of `text` as it is.
  return text.substr(trimmed.empty() ? text.size()
                                     : static_cast<size_t>(trimmed.data() -
                                                           text.data()));
}

std::string_view TrimEnd(std::string_view text) {
  std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return text.substr(0, 0);
  return text.substr(0, static_cast<size_t>(trimmed.data() - text.data()) +
                            trimmed.size());
}

// An item in which an escaped terminator was passed loses the backslash in
// front of every comma; a pair of backslashes stays as it is, and a single
// backslash at the very end is dropped.
std::string Unescape(std::string_view item) {
  std::string out;
  out.reserve(item.size());
  for (size_t i = 0; i < item.size(); ++i) {
    char c = item[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 == item.size()) break;
    char next = item[i + 1];
    if (next == ',') {
      out.push_back(',');
      ++i;
    } else if (next == '\\') {
      out += "\\\\";
      ++i;
    } else {
      out.push_back('\\');
    }
  }
  return out;
}

}  // namespace

UnescapedSearch find_unescaped(std::string_view text, char terminator) {
  UnescapedSearch result;
  size_t from = 0;
  while (true) {
    size_t at = text.find(terminator, from);
    if (at == std::string_view::npos) return result;
    size_t backslashes = 0;
    while (backslashes < at && text[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 1) {
      result.skipped_escaped = true;
      from = at + 1;
      continue;
    }
    result.found = true;
    result.offset = at;
    return result;
  }
}

std::optional<std::vector<std::string>> split_scriptlet_arguments(
    std::string_view text) {
  std::vector<std::string> items;
  std::string_view rest = text;
  while (true) {
    // 1. Leading white space; nothing left ends the list.
    rest = TrimStart(rest);
    if (rest.empty()) return items;
    std::string_view item;
    UnescapedSearch search;
    bool last = false;
    if (IsQuote(rest[0])) {
      // 2. A quoted item runs to the unescaped closing quote.
      const char quote = rest[0];
      search = find_unescaped(rest.substr(1), quote);
      if (!search.found) return std::nullopt;
      item = rest.substr(1, search.offset);
      rest = TrimStart(rest.substr(search.offset + 2));
      if (rest.empty()) {
        last = true;
      } else if (rest[0] != ',') {
        return std::nullopt;
      } else {
        rest = rest.substr(1);
      }
    } else {
      // 3. An unquoted item runs to the next unescaped comma.
      search = find_unescaped(rest, ',');
      if (search.found) {
        item = TrimEnd(rest.substr(0, search.offset));
        rest = rest.substr(search.offset + 1);
      } else {
        item = TrimEnd(rest);
        last = true;
      }
    }
    // 4. Escapes are resolved only where one was passed.
    items.push_back(search.skipped_escaped ? Unescape(item) : std::string(item));
    if (last) return items;
  }
}

}  // namespace adblock

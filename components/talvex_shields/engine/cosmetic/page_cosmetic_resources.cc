/*
 * Writes a page's cosmetic resources as one JSON object, appending straight to a single output
 * string. Two entry points differ only in how generic hide selectors join the "hide_selectors"
 * array: as a set that is filtered and escaped here, or as ready-made JSON text that is spliced
 * in. Both then share WriteRest for the remaining keys and the closing brace. Sets and maps are
 * walked in hash order, so equal resources may give differently ordered text.
 */
#include "components/talvex_shields/engine/cosmetic/page_cosmetic_resources.h"

namespace adblock {

namespace {

// Writes the texts of `set` as comma-separated string literals, after a
// comma unless `*first`; clears `*first` when it writes one.
void WriteItems(const PageCosmeticResources::StringSet& set, std::string& out,
                bool* first) {
  for (const std::string& text : set) {
    if (!*first) out.push_back(',');
    *first = false;
    json_write_quoted(text, out);
  }
}

void WriteSet(const PageCosmeticResources::StringSet& set, std::string& out) {
  out.push_back('[');
  bool first = true;
  WriteItems(set, out, &first);
  out.push_back(']');
}

void WriteMap(const PageCosmeticResources::StringListMap& map,
              std::string& out) {
  out.push_back('{');
  bool first = true;
  for (const auto& [key, list] : map) {
    if (!first) out.push_back(',');
    // Cleared after the first key so that commas go between entries only; an empty map gives "{}".
    first = false;
    json_write_quoted(key, out);
    out += ":[";
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out.push_back(',');
      json_write_quoted(list[i], out);
    }
    out.push_back(']');
  }
  out.push_back('}');
}

}  // namespace

void json_write_escaped(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t run_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up pass the test below and are copied as they are,
    // where a signed char would be negative and count as a control.
    const unsigned char u = static_cast<unsigned char>(text[i]);
    if (u >= 0x20 && u != '"' && u != '\\') continue;
    // Plain characters are copied in runs.
    out.append(text.data() + run_start, i - run_start);
    // The next run starts after the escaped character; otherwise it would be written twice.
    run_start = i + 1;
    switch (u) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(kHex[u >> 4]);
        out.push_back(kHex[u & 0xf]);
    }
  }
  // Copies what follows the last escape, or the whole text when nothing needed one.
  out.append(text.data() + run_start, text.size() - run_start);
}

void json_write_quoted(std::string_view text, std::string& out) {
  out.push_back('"');
  json_write_escaped(text, out);
  out.push_back('"');
}

namespace {

// Everything after the hide selectors, with the closing brace.
void WriteRest(const PageCosmeticResources& r, std::string& out) {
  // The leading comma means that the hide selectors array must already be in `out`.
  out += ",\"style_selectors\":";
  WriteMap(r.style_selectors, out);
  out += ",\"remove_selectors\":";
  WriteSet(r.remove_selectors, out);
  out += ",\"remove_attrs\":";
  WriteMap(r.remove_attrs, out);
  out += ",\"remove_classes\":";
  WriteMap(r.remove_classes, out);
  out += ",\"exceptions\":";
  WriteSet(r.exceptions, out);
  out += ",\"injected_script\":";
  json_write_quoted(r.injected_script, out);
  out += ",\"generichide\":";
  out += r.generichide ? "true" : "false";
  out.push_back('}');
}

}  // namespace

std::string page_cosmetic_resources_json(
    const PageCosmeticResources& r,
    const PageCosmeticResources::StringSet* extra_hide_selectors) {
  std::string out;
  out.reserve(128);
  out += "{\"hide_selectors\":";
  if (!extra_hide_selectors) {
    WriteSet(r.hide_selectors, out);
  } else {
    out.push_back('[');
    bool first = true;
    WriteItems(r.hide_selectors, out, &first);
    for (const std::string& text : *extra_hide_selectors) {
      // A selector in both sets was already written by WriteItems, so it is skipped here.
      if (r.hide_selectors.count(text)) continue;
      if (!first) out.push_back(',');
      first = false;
      json_write_quoted(text, out);
    }
    out.push_back(']');
  }
  WriteRest(r, out);
  return out;
}

std::string page_cosmetic_resources_json_with_written(
    const PageCosmeticResources& r, std::string_view written_hide_selectors) {
  std::string out;
  // The written selectors are most of the answer: one allocation.
  out.reserve(written_hide_selectors.size() + 1024);
  out += "{\"hide_selectors\":";
  out.push_back('[');
  bool first = true;
  WriteItems(r.hide_selectors, out, &first);
  // Empty text must add no comma, as "[\"a\",]" is not valid JSON.
  if (!written_hide_selectors.empty()) {
    if (!first) out.push_back(',');
    // Spliced in without escaping or a duplicate check; both are up to the caller.
    out += written_hide_selectors;
  }
  out.push_back(']');
  WriteRest(r, out);
  return out;
}

}  // namespace adblock

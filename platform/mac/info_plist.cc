/*
 * Turns property-list XML into two maps, one of strings and one of booleans, which the getters
 * then search. Read() loads a file of limited size and hands the text to Parse(), which walks the
 * top dictionary's children as key and value pairs. A break in that pairing fails the whole parse,
 * while a value of another type is merely passed over. The libxml tree lives only during Parse(),
 * since the maps hold copies.
 */
#include "mac/info_plist.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace mac {
namespace {

// Info.plist files are small; anything far larger is not one.
constexpr size_t kMaxPlistSize = 1 << 20;

struct XmlDocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool IsElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Returns `node` itself when it is already an element, so callers pass `->next` or `->children` to
// move on. This skips the whitespace and comments between entries.
const xmlNode* NextElement(const xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) {
    node = node->next;
  }
  return node;
}

// Joins the direct text and CDATA children only. An entity reference left unexpanded in the tree
// is a node of another type and adds nothing.
std::string TextOf(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child; child = child->next) {
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
        child->content) {
      text += reinterpret_cast<const char*>(child->content);
    }
  }
  return text;
}

}  // namespace

// static
std::optional<InfoPlist> InfoPlist::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  // One byte more than the limit tells a file of exactly 1048576 bytes, which is accepted, from a
  // longer one, without reading the rest.
  std::string contents(kMaxPlistSize + 1, '\0');
  in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A shorter file leaves the stream in a failed state, so the count decides, not the stream.
  size_t size = static_cast<size_t>(in.gcount());
  if (size > kMaxPlistSize) {
    return std::nullopt;
  }
  contents.resize(size);
  return Parse(contents);
}

// static
std::optional<InfoPlist> InfoPlist::Parse(std::string_view xml) {
  // Text can arrive here without Read(), and the limit also keeps the size within the int that
  // libxml takes.
  if (xml.size() > kMaxPlistSize) {
    return std::nullopt;
  }
  // No network, no external entities, no entity expansion, no error output.
  std::unique_ptr<xmlDoc, XmlDocDeleter> doc(xmlReadMemory(
      xml.data(), static_cast<int>(xml.size()), "Info.plist", nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    return std::nullopt;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!IsElement(root, "plist")) {
    return std::nullopt;
  }
  const xmlNode* dict = NextElement(root->children);
  if (!IsElement(dict, "dict")) {
    return std::nullopt;
  }

  InfoPlist plist;
  // The dictionary alternates <key> elements and their values.
  const xmlNode* node = NextElement(dict->children);
  while (node) {
    if (!IsElement(node, "key")) {
      return std::nullopt;
    }
    std::string key = TextOf(node);
    const xmlNode* value = NextElement(node->next);
    if (!value) {
      return std::nullopt;
    }
    // A repeated key keeps its last value of each type. Nested dictionaries are never entered, so
    // their keys cannot appear among the top-level ones.
    if (IsElement(value, "string")) {
      plist.strings_.insert_or_assign(key, TextOf(value));
    } else if (IsElement(value, "true") || IsElement(value, "false")) {
      plist.booleans_.insert_or_assign(key, IsElement(value, "true"));
    }
    node = NextElement(value->next);
  }
  return plist;
}

std::optional<std::string> InfoPlist::GetString(std::string_view key) const {
  auto it = strings_.find(key);
  if (it == strings_.end()) {
    return std::nullopt;
  }
  return it->second;
}

std::optional<bool> InfoPlist::GetBool(std::string_view key) const {
  // A real boolean wins over a string stored under the same key.
  if (auto it = booleans_.find(key); it != booleans_.end()) {
    return it->second;
  }
  std::optional<std::string> text = GetString(key);
  if (!text) {
    return std::nullopt;
  }
  if (*text == "1" || *text == "YES" || *text == "true") {
    return true;
  }
  if (*text == "0" || *text == "NO" || *text == "false") {
    return false;
  }
  return std::nullopt;
}

}  // namespace mac

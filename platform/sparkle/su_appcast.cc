/*
 * Turns the XML of an update feed into a list of items and picks the one to offer. Parse walks the
 * libxml2 tree from the root to the first channel and hands each item element to ParseItem, which
 * copies out the strings and drops items that could not be used. BestItemNewerThan then compares
 * versions over the kept items, relying on ParseItem having let through only valid ones.
 */
#include "sparkle/su_appcast.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "base/strings/string_number_conversions.h"
#include "base/version.h"

namespace sparkle {
namespace {

// Frees the whole tree, so node pointers are good only while the document's owner lives; what
// ParseItem returns holds copies.
struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// libxml2 keeps a declared prefix apart from the name, so an element matches here whatever its
// namespace.
bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string TextOf(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child; child = child->next) {
    // Only direct text and CDATA children are joined. Nested elements and unexpanded entity
    // references add nothing.
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      text += reinterpret_cast<const char*>(child->content);
    }
  }
  return text;
}

// An attribute by its local name, whatever namespace it is written in.
std::string AttributeOf(const xmlNode* node, const char* local_name) {
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (xmlStrcmp(attr->name, reinterpret_cast<const xmlChar*>(local_name)) == 0 &&
        attr->children && attr->children->content) {
      return reinterpret_cast<const char*>(attr->children->content);
    }
  }
  // A missing attribute and an empty one both end up as an empty string.
  return std::string();
}

std::optional<SUAppcastItem> ParseItem(const xmlNode* item) {
  SUAppcastItem result;
  for (const xmlNode* child = item->children; child; child = child->next) {
    if (IsElement(child, "title")) {
      result.title = TextOf(child);
    } else if (IsElement(child, "pubDate")) {
      result.date_string = TextOf(child);
    } else if (IsElement(child, "criticalUpdate")) {
      // <sparkle:criticalUpdate/>: the relaunch into it should not wait.
      result.critical_update = true;
    } else if (IsElement(child, "enclosure")) {
      result.file_url = GURL(AttributeOf(child, "url"));
      result.version_string = AttributeOf(child, "version");
      result.display_version_string = AttributeOf(child, "shortVersionString");
      result.ed_signature = AttributeOf(child, "edSignature");
      int64_t length = 0;
      // A length that is missing, malformed, zero or negative leaves 0, which stands for not
      // given.
      if (base::StringToInt64(AttributeOf(child, "length"), &length) && length > 0) {
        result.content_length = length;
      }
    }
  }
  // Checked after the loop because the children may come in any order. The scheme test drops
  // addresses such as "javascript:", and the version test lets later comparisons assume a valid
  // version.
  if (!result.file_url.is_valid() || !result.file_url.SchemeIsHTTPOrHTTPS() ||
      !base::Version(result.version_string).IsValid()) {
    return std::nullopt;
  }
  if (result.display_version_string.empty()) {
    result.display_version_string = result.version_string;
  }
  return result;
}

}  // namespace

SUAppcastItem::SUAppcastItem() = default;
SUAppcastItem::SUAppcastItem(const SUAppcastItem&) = default;
SUAppcastItem& SUAppcastItem::operator=(const SUAppcastItem&) = default;
SUAppcastItem::~SUAppcastItem() = default;

SUAppcast::SUAppcast() = default;
SUAppcast::SUAppcast(const SUAppcast&) = default;
SUAppcast& SUAppcast::operator=(const SUAppcast&) = default;
SUAppcast::~SUAppcast() = default;

// static
std::optional<SUAppcast> SUAppcast::Parse(std::string_view xml) {
  // The size bound also keeps the cast to int below from overflowing.
  if (xml.empty() || xml.size() > kMaxDocumentSize) {
    return std::nullopt;
  }
  // No network, no entity expansion, no DTD loading.
  std::unique_ptr<xmlDoc, XmlDocFree> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "appcast.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    return std::nullopt;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || !IsElement(root, "rss")) {
    return std::nullopt;
  }
  const xmlNode* channel = nullptr;
  for (const xmlNode* child = root->children; child && !channel; child = child->next) {
    if (IsElement(child, "channel")) {
      channel = child;
    }
  }
  if (!channel) {
    return std::nullopt;
  }
  SUAppcast appcast;
  for (const xmlNode* child = channel->children; child; child = child->next) {
    if (IsElement(child, "item")) {
      // An unusable item is skipped without failing the rest of the feed.
      if (std::optional<SUAppcastItem> item = ParseItem(child)) {
        appcast.items_.push_back(std::move(*item));
      }
    }
  }
  return appcast;
}

std::optional<SUAppcastItem> SUAppcast::BestItemNewerThan(const std::string& host_version) const {
  const base::Version host(host_version);
  const SUAppcastItem* best = nullptr;
  for (const SUAppcastItem& item : items_) {
    const base::Version version(item.version_string);
    // A host version that does not parse filters nothing, so the newest item wins. For a valid
    // host, an equal version is not newer.
    if (host.IsValid() && version.CompareTo(host) <= 0) {
      continue;
    }
    // Strictly greater, so among equal versions the one listed first stays. The result is copied
    // out, as `best` points into items_.
    if (!best || version.CompareTo(base::Version(best->version_string)) > 0) {
      best = &item;
    }
  }
  return best ? std::optional<SUAppcastItem>(*best) : std::nullopt;
}

}  // namespace sparkle

// The GraphML side of the page graph: the fixed table of keys every node
// and edge attribute is declared with, and the writers of one value as a
// "data" element. Text is made safe for the document before libxml2 sees
// it: unpaired or malformed sequences are repaired or cut, an embedded NUL
// ends the text.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_GRAPHML_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_GRAPHML_H_

#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/page_graph/renderer/utilities.h"

namespace page_graph {

// Definition numbers of the keys (41 is not used).
enum class GraphMLAttr : int {
  kAttrName = 0,
  kBefore = 1,
  kBinding = 2,
  kBindingEvent = 3,
  kBindingType = 4,
  kBlockType = 5,
  kCallArgs = 6,
  kEdgeType = 7,
  kEventListenerId = 8,
  kEdgeFrameId = 9,
  kNodeFrameId = 10,
  kHost = 11,
  kIncognito = 12,
  kIsDeleted = 13,
  kIsStyle = 14,
  kKey = 15,
  kMethodName = 16,
  kNodeId = 17,
  kNodeTag = 18,
  kNodeText = 19,
  kNodeType = 20,
  kEdgeId = 21,
  kNodeIdAttr = 22,
  kEdgeTimestamp = 23,
  kNodeTimestamp = 24,
  kParentNode = 25,
  kPrimaryPattern = 26,
  kRequestId = 27,
  kResourceType = 28,
  kResponseHash = 29,
  kRule = 30,
  kEdgeScriptId = 31,
  kNodeScriptId = 32,
  kScriptPosition = 33,
  kScriptType = 34,
  kSecondaryPattern = 35,
  kSource = 36,
  kStatus = 37,
  kSuccess = 38,
  kUrl = 39,
  kValue = 40,
  kSize = 42,
  kHeaders = 43,
};

class GraphMLKey {
 public:
  GraphMLKey(int number, std::string name, GraphMLKeyTarget target, GraphMLKeyType type,
             std::string id);

  int number() const { return number_; }
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  GraphMLKeyTarget target() const { return target_; }
  GraphMLKeyType type() const { return type_; }

  // The "key" element under the document's root.
  void WriteKeyDeclaration(xmlNodePtr root) const;

  // One "data" element under `element`. The writer must match the key's
  // type: text and 64-bit numbers for string keys, 32-bit integers for int
  // keys, booleans for boolean keys (a mismatch writes nothing).
  void WriteDataElement(xmlDocPtr doc, xmlNodePtr element, std::string_view text) const;
  void WriteDataElement(xmlDocPtr doc, xmlNodePtr element, int32_t value) const;
  void WriteDataElement(xmlDocPtr doc, xmlNodePtr element, int64_t value) const;
  void WriteDataElement(xmlDocPtr doc, xmlNodePtr element, uint64_t value) const;
  void WriteDataElement(xmlDocPtr doc, xmlNodePtr element, bool value) const;

 private:
  void WritePlainData(xmlNodePtr element, const std::string& text) const;

  int number_;
  std::string name_;
  GraphMLKeyTarget target_;
  GraphMLKeyType type_;
  std::string id_;
};

// Every key, in number order; built once per process.
const std::vector<GraphMLKey>& GetGraphMLKeys();
const GraphMLKey& GetGraphMLKey(GraphMLAttr attr);

// `text` as the document may hold it (see the file comment).
std::string MakeXmlSafe(std::string_view text);

// Compact JSON of `value`; the quoted failure marker when it cannot be
// written.
inline constexpr char kJsonWriteFailed[] = "\"__pg_write_json_failed__\"";
std::string JSONFromValue(const base::Value& value);

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_GRAPHML_H_

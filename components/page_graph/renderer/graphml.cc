/*
 * Builds the GraphML keys from one table and writes attribute values as "data" elements that refer
 * to a key by its id. BuildKeys hands out ids in row order and then sorts by number, so that
 * GetGraphMLKey can use a binary search. Each WriteDataElement overload checks the key's type and
 * writes nothing if it does not fit. Text passes through MakeXmlSafe and entity encoding on its
 * way, numbers and booleans through WritePlainData. The key list is shared by the whole process
 * and stays constant once built.
 */
#include "components/page_graph/renderer/graphml.h"

#include <libxml/entities.h>
#include <libxml/xmlmemory.h>

#include <algorithm>
#include <climits>

#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace page_graph {
namespace {

// libxml2 works on unsigned bytes that hold UTF-8. This only changes the pointer's type and copies
// nothing, so the text must live until the call that uses it returns.
const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

struct KeyRow {
  GraphMLAttr attr;
  const char* name;
  GraphMLKeyTarget target;
  GraphMLKeyType type;
};

using enum GraphMLAttr;
constexpr GraphMLKeyTarget kN = GraphMLKeyTarget::kNode;
constexpr GraphMLKeyTarget kE = GraphMLKeyTarget::kEdge;
constexpr GraphMLKeyType kStr = GraphMLKeyType::kString;
constexpr GraphMLKeyType kInt32 = GraphMLKeyType::kInt;
constexpr GraphMLKeyType kBool = GraphMLKeyType::kBoolean;

// In the order the keys are made, which gives their ids d1 to d43.
constexpr KeyRow kRows[] = {
    {kAttrName, "attr name", kE, kStr},
    {kBefore, "before", kE, kInt32},
    {kBinding, "binding", kN, kStr},
    {kBindingEvent, "binding event", kN, kStr},
    {kBindingType, "binding type", kN, kStr},
    {kBlockType, "block type", kE, kStr},
    {kCallArgs, "args", kE, kStr},
    {kEdgeType, "edge type", kE, kStr},
    {kEventListenerId, "event listener id", kE, kInt32},
    {kEdgeFrameId, "frame id", kE, kInt32},
    {kNodeFrameId, "frame id", kN, kInt32},
    {kHeaders, "headers", kE, kStr},
    {kHost, "host", kN, kStr},
    {kIncognito, "incognito", kN, kStr},
    {kIsDeleted, "is deleted", kN, kBool},
    {kIsStyle, "is style", kE, kBool},
    {kKey, "key", kE, kStr},
    {kMethodName, "method", kN, kStr},
    {kNodeId, "node id", kN, kInt32},
    {kNodeTag, "tag name", kN, kStr},
    {kNodeText, "text", kN, kStr},
    {kNodeType, "node type", kN, kStr},
    {kEdgeId, "id", kE, kStr},
    {kNodeIdAttr, "id", kN, kStr},
    {kEdgeTimestamp, "timestamp", kE, kStr},
    {kNodeTimestamp, "timestamp", kN, kStr},
    {kParentNode, "parent", kE, kInt32},
    {kPrimaryPattern, "primary pattern", kN, kStr},
    {kRequestId, "request id", kE, kStr},
    {kResourceType, "resource type", kE, kStr},
    {kResponseHash, "response hash", kE, kStr},
    {kRule, "rule", kN, kStr},
    {kEdgeScriptId, "script id", kE, kInt32},
    {kNodeScriptId, "script id", kN, kInt32},
    {kScriptPosition, "script position", kE, kInt32},
    {kScriptType, "script type", kN, kStr},
    {kSecondaryPattern, "secondary pattern", kN, kStr},
    {kSize, "size", kE, kStr},
    {kSource, "source", kN, kStr},
    {kStatus, "status", kE, kStr},
    {kSuccess, "is success", kN, kBool},
    {kUrl, "url", kN, kStr},
    {kValue, "value", kE, kStr},
};

// Ids come from the row's place, numbers from the enum, and the two differ: kHeaders is the
// twelfth row and gets "d12", yet with number 43 it ends up last. A row inserted in the middle
// would shift the ids of all rows after it.
std::vector<GraphMLKey>* BuildKeys() {
  auto* keys = new std::vector<GraphMLKey>();
  int counter = 0;
  for (const KeyRow& row : kRows) {
    keys->emplace_back(static_cast<int>(row.attr), row.name, row.target, row.type,
                       "d" + base::NumberToString(++counter));
  }
  // Must follow the loop, since the ids count rows in table order. GetGraphMLKey relies on the
  // result being sorted.
  std::sort(keys->begin(), keys->end(), [](const GraphMLKey& a, const GraphMLKey& b) {
    return a.number() < b.number();
  });
  return keys;
}

// The mask drops the lowest bit and the plane, so the test catches the last two code points of
// each plane: 0xFFFF and 0x1FFFE both give 0xFFFE.
bool IsNoncharacter(uint32_t code_point) {
  return (code_point >= 0xFDD0 && code_point <= 0xFDEF) || (code_point & 0xFFFE) == 0xFFFE;
}

// Picks the length by range, then puts six bits in each continuation byte. For example, 0x20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace

GraphMLKey::GraphMLKey(int number, std::string name, GraphMLKeyTarget target,
                       GraphMLKeyType type, std::string id)
    : number_(number), name_(std::move(name)), target_(target), type_(type), id_(std::move(id)) {}

void GraphMLKey::WriteKeyDeclaration(xmlNodePtr root) const {
  xmlNodePtr key = xmlNewChild(root, nullptr, X("key"), nullptr);
  xmlSetProp(key, X("id"), X(id_.c_str()));
  // The temporary string lives to the end of the statement, long enough for libxml2 to copy the
  // value.
  xmlSetProp(key, X("for"), X(GraphMLKeyTargetToString(target_).c_str()));
  xmlSetProp(key, X("attr.name"), X(name_.c_str()));
  xmlSetProp(key, X("attr.type"), X(GraphMLKeyTypeToString(type_).c_str()));
}

void GraphMLKey::WriteDataElement(xmlDocPtr doc, xmlNodePtr element,
                                  std::string_view text) const {
  if (type_ != GraphMLKeyType::kString) {
    return;
  }
  const std::string safe = MakeXmlSafe(text);
  // xmlNewChild parses its content for entity references, so a raw "&" or "<" has to be encoded
  // first. The encoded copy is libxml2's allocation and is released with xmlFree below, after the
  // child has taken its own copy.
  xmlChar* encoded = xmlEncodeEntitiesReentrant(doc, X(safe.c_str()));
  xmlNodePtr data = xmlNewChild(element, nullptr, X("data"), encoded);
  xmlSetProp(data, X("key"), X(id_.c_str()));
  xmlFree(encoded);
}

void GraphMLKey::WritePlainData(xmlNodePtr element, const std::string& text) const {
  // xmlNewTextChild escapes the text itself, so no encoding step is needed here.
  xmlNodePtr data = xmlNewTextChild(element, nullptr, X("data"), X(text.c_str()));
  xmlSetProp(data, X("key"), X(id_.c_str()));
}

void GraphMLKey::WriteDataElement(xmlDocPtr, xmlNodePtr element, int32_t value) const {
  if (type_ == GraphMLKeyType::kInt) {
    WritePlainData(element, base::NumberToString(value));
  }
}

// 64-bit numbers go under string keys; an int key is left to the int32_t overload.
void GraphMLKey::WriteDataElement(xmlDocPtr, xmlNodePtr element, int64_t value) const {
  if (type_ == GraphMLKeyType::kString) {
    WritePlainData(element, base::NumberToString(value));
  }
}

void GraphMLKey::WriteDataElement(xmlDocPtr, xmlNodePtr element, uint64_t value) const {
  if (type_ == GraphMLKeyType::kString) {
    WritePlainData(element, base::NumberToString(value));
  }
}

void GraphMLKey::WriteDataElement(xmlDocPtr, xmlNodePtr element, bool value) const {
  if (type_ == GraphMLKeyType::kBoolean) {
    WritePlainData(element, value ? "true" : "false");
  }
}

const std::vector<GraphMLKey>& GetGraphMLKeys() {
  // Built on first use, with the language's guarantee of a single initialisation across threads,
  // and never freed, so references to keys stay valid until the process ends.
  static const std::vector<GraphMLKey>* keys = BuildKeys();
  return *keys;
}

// Searches by number because a number is not an index: 41 is unused, so kSize, number 42, sits at
// index 41. The result is used unchecked, so every GraphMLAttr value needs a row in kRows.
const GraphMLKey& GetGraphMLKey(GraphMLAttr attr) {
  const std::vector<GraphMLKey>& keys = GetGraphMLKeys();
  auto it = std::lower_bound(keys.begin(), keys.end(), static_cast<int>(attr),
                             [](const GraphMLKey& key, int number) { return key.number() < number; });
  return *it;
}

std::string MakeXmlSafe(std::string_view text) {
  std::string repaired;
  // Text that passes is copied unchanged. IsStringUTF8 also rejects noncharacters, so well-formed
  // text that holds one takes the repair loop as well.
  if (base::IsStringUTF8(text)) {
    repaired = std::string(text);
  } else {
    size_t i = 0;
    while (i < text.size()) {
      uint32_t code_point = 0;
      // Expected to move i past what it read. When it reports failure, the rest of the text is
      // dropped.
      if (!ReadUtf8CodePoint(text, i, code_point)) {
        break;
      }
      AppendUtf8(IsNoncharacter(code_point) ? 0xFFFD : code_point, repaired);
    }
  }
  // The text is later handed over as a C string, which would stop at the NUL anyway.
  const size_t nul = repaired.find('\0');
  if (nul != std::string::npos) {
    repaired.resize(nul);
  }
  if (repaired.size() > static_cast<size_t>(INT_MAX)) {
    repaired.resize(INT_MAX);
  }
  return repaired;
}

std::string JSONFromValue(const base::Value& value) {
  std::string json;
  // The last argument limits nesting; a value nested deeper fails to write and gives the marker,
  // which is itself a valid JSON string.
  if (!base::JSONWriter::Write(value, &json, 200)) {
    return kJsonWriteFailed;
  }
  return json;
}

}  // namespace page_graph

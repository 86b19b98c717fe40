// The page graph's items, key table and value conversions, without a page:
// a small graph of its own takes the items.
#include <memory>
#include <string>
#include <vector>

#include "base/values.h"
#include "components/page_graph/renderer/graph_edge.h"
#include "components/page_graph/renderer/graph_node.h"
#include "components/page_graph/renderer/graphml.h"
#include "components/page_graph/renderer/request_tracker.h"
#include "components/page_graph/renderer/utilities.h"
#include "gtest/gtest.h"

namespace page_graph {
namespace {

class TestGraph : public GraphItemContext {
 public:
  uint64_t GetNextGraphItemId() override { return ++last_id_; }
  base::TimeTicks GetGraphStartTime() const override { return start_; }
  void AddGraphItem(std::unique_ptr<GraphItem> item) override {
    GraphItem* raw = item.get();
    items_.push_back(std::move(item));
    if (raw->IsEdge()) {
      auto* edge = static_cast<Edge*>(raw);
      edge->target()->AddInEdge(edge);
      edge->source()->AddOutEdge(edge);
    }
  }
  template <typename T, typename... Args>
  T* Add(Args&&... args) {
    auto item = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* raw = item.get();
    AddGraphItem(std::move(item));
    return raw;
  }
  const std::vector<std::unique_ptr<GraphItem>>& items() const { return items_; }

 private:
  const base::TimeTicks start_ = base::TimeTicks::Now();
  uint64_t last_id_ = 0;
  std::vector<std::unique_ptr<GraphItem>> items_;
};

// Script positions: lines and columns from the engine (1-based, columns in
// UTF-16 units) to offsets in the UTF-8 source.
TEST(PageGraphValuesTest, ScriptPositionsBecomeSourceOffsets) {
  const struct {
    std::string source;
    uint32_t line;
    uint32_t column;
    int32_t offset;
  } cases[] = {
      {"abc", 1, 1, 0},
      {"abc", 1, 3, 2},
      {"ab\ncd", 2, 1, 3},
      {"ab\ncd", 2, 2, 4},
      // Two bytes, one unit; four bytes, two units.
      {"\xC3\xA9x\nyz", 2, 2, 4},
      {"\xF0\x9F\x98\x80x", 1, 3, 2},
      // A four-byte character led by 0xF0 on a line before, and before the
      // end, counts two units there too.
      {"\xF0\x90\x80\x80\nx", 2, 1, 3},
      {"\xF0\x90\x80\x80", 4, 1, 2},
      // Past the end: the source's length; a column past the line stops
      // at its end.
      {"ab", 5, 1, 2},
      {"ab\ncd", 1, 9, 2},
      {"", 1, 1, 0},
      {"abc", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " " + std::to_string(c.line) + ":" + std::to_string(c.column));
    EXPECT_EQ(SourceOffsetOf(c.source, c.line, c.column), c.offset);
  }
}

TEST(PageGraphValuesTest, ByteStringsAreKeptOrMarkedInBase64) {
  const struct {
    std::string bytes;
    std::string value;
  } cases[] = {
      {"\xC3\xA9", "\xC3\xA9"},
      {"", ""},
      {"\xFF", std::string(kBase64Marker) + "/w=="},
      // A surrogate written as three bytes is not well-formed.
      {"\xED\xA0\x80", std::string(kBase64Marker) + "7aCA"},
      // Overlong.
      {"\xC0\xAF", std::string(kBase64Marker) + "wK8="},
      // Noncharacters are allowed.
      {"\xEF\xBF\xBE", "\xEF\xBF\xBE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ValueFromString(c.bytes), base::Value(c.value));
  }
}

TEST(PageGraphValuesTest, OnlyWebUrlsAreNormalized) {
  const struct {
    const char* url;
    const char* normalized;
  } cases[] = {
      {"http://a.test/p?q=1#frag", "https://a.test/p?q=1"},
      {"https://a.test/p#frag", "https://a.test/p"},
      {"ftp://a.test/f#frag", "ftp://a.test/f#frag"},
      {"data:text/plain,x#frag", "data:text/plain,x#frag"},
      {"about:blank#x", "about:blank#x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeUrl(c.url), c.normalized) << c.url;
  }
  EXPECT_EQ(ResponseHeadersToString({{"a", "1"}, {"b", "two"}}),
            "cooked-response:a 1\ncooked-response:b two\n");
  EXPECT_EQ(ResponseHeadersToString({}), "");
  EXPECT_EQ(RequestStatusToString(RequestStatus::kBlocked), "blocked");
  EXPECT_EQ(StorageLocationToString(StorageLocation::kSessionStorage), "sessionStorage");
}

TEST(PageGraphGraphMLTest, TheKeyTableKeepsItsIdsAndNumberOrder) {
  const std::vector<GraphMLKey>& keys = GetGraphMLKeys();
  ASSERT_EQ(keys.size(), 43u);
  EXPECT_EQ(keys.front().id(), "d1");
  EXPECT_EQ(keys.front().name(), "attr name");
  EXPECT_EQ(keys[keys.size() - 2].name(), "size");
  EXPECT_EQ(keys[keys.size() - 2].id(), "d38");
  EXPECT_EQ(keys.back().name(), "headers");
  EXPECT_EQ(keys.back().id(), "d12");
  EXPECT_EQ(GetGraphMLKey(GraphMLAttr::kEdgeFrameId).id(), "d10");
  EXPECT_EQ(GetGraphMLKey(GraphMLAttr::kNodeFrameId).id(), "d11");
  EXPECT_EQ(GetGraphMLKey(GraphMLAttr::kUrl).id(), "d42");
}

// What reaches the document is well-formed: nothing malformed gets past.
TEST(PageGraphGraphMLTest, TextIsRepairedOrCutBeforeTheDocumentSeesIt) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"ok\xC3" "(rest", "ok"},                       // malformed: cut there
      {"a\xEF\xBF\xBE" "b", "a\xEF\xBF\xBD" "b"},     // U+FFFE becomes U+FFFD
      {"a\xEF\xB7\x90" "b", "a\xEF\xBF\xBD" "b"},     // U+FDD0, the first of the block
      {"a\xEF\xB7\xAF" "b", "a\xEF\xBF\xBD" "b"},     // U+FDEF, the last of it
      {"a\xEF\xB7\xB0" "b", "a\xEF\xB7\xB0" "b"},     // U+FDF0 is a character
      {std::string("be\0fore", 7), "be"},             // an embedded NUL ends it
      {"x\xED\xA0\x80y", "x"},                        // a surrogate is malformed
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(MakeXmlSafe(c.in), c.out);
  }
  EXPECT_EQ(JSONFromValue(base::Value(std::vector<uint8_t>{1, 2})), kJsonWriteFailed);
  EXPECT_EQ(JSONFromValue(base::Value("é")), "\"é\"");
}

TEST(PageGraphItemsTest, IdsDescriptionsAndScriptTypes) {
  TestGraph graph;
  auto* shields = graph.Add<ShieldsNode>();
  auto* trackers = graph.Add<ShieldNode>("trackers");
  EXPECT_EQ(shields->id(), 1u);
  EXPECT_EQ(shields->GetGraphMLId(), "n1");
  EXPECT_EQ(shields->GetItemDesc(), "Zelko Shields #1");
  EXPECT_EQ(trackers->GetItemName(), "trackers shield");
  auto* edge = graph.Add<ShieldEdge>(shields, trackers);
  EXPECT_EQ(edge->GetGraphMLId(), "e3");
  EXPECT_EQ(edge->GetTimestamp(), 0);
  auto* resource = graph.Add<ResourceNode>("https://a.test/x");
  EXPECT_EQ(resource->GetItemDesc(), "resource #4 [https://a.test/x]");

  const struct {
    bool module;
    bool eval;
    probe::ScriptLocation location;
    const char* type;
  } scripts[] = {
      {true, true, probe::ScriptLocation::kInline, "module"},
      {false, true, probe::ScriptLocation::kInline, "eval"},
      {false, false, probe::ScriptLocation::kUnknown, "unknown"},
      {false, false, probe::ScriptLocation::kExternalFile, "external file"},
      {false, false, probe::ScriptLocation::kInlineInsideGeneratedElement,
       "inline inside generated element"},
  };
  for (const auto& s : scripts) {
    ScriptData data;
    data.is_module = s.module;
    data.is_eval = s.eval;
    data.location = s.location;
    EXPECT_EQ(graph.Add<ScriptNode>(1, data)->ScriptTypeText(), s.type);
  }
  ScriptData with_url;
  with_url.url = "https://a.test/s.js";
  auto* script = graph.Add<ScriptNode>(2, with_url);
  EXPECT_EQ(script->GetItemDesc(), "script #" + std::to_string(script->id()) +
                                       " [https://a.test/s.js]");
  auto* text = graph.Add<HTMLTextNode>(7, "h\xC3\xA9llo");
  EXPECT_EQ(text->GetItemDesc(), "text node #" + std::to_string(text->id()) + " [length: 5]");

  auto* call = graph.Add<JSCallEdge>(script, graph.Add<JSWebAPINode>("Storage.key"), 0,
                                     "[\"a\"]", 0);
  EXPECT_EQ(call->GetItemDesc(), "js call [arguments: [\"a\"]]");
  EXPECT_EQ(call->GetJSMethodName(), "Storage.key");
  auto* storage = graph.Add<StorageLocalStorageNode>();
  // An empty key: only the base description.
  auto* clear = graph.Add<StorageClearEdge>(script, storage, 0, "");
  EXPECT_EQ(clear->GetItemDesc(), "clear storage #" + std::to_string(clear->id()));
}

// The DOM as the graph saw it change: replayed from the edges.
TEST(PageGraphItemsTest, ElementsReplayTheirTreeAttributesAndListeners) {
  TestGraph graph;
  auto* parser = graph.Add<ParserNode>();
  auto* parent = graph.Add<HTMLElementNode>(1, "div");
  auto* a = graph.Add<HTMLElementNode>(2, "a");
  auto* b = graph.Add<HTMLElementNode>(3, "b");
  auto* c = graph.Add<HTMLElementNode>(4, "c");
  // Into an empty element, whatever sibling is named: the only child.
  graph.Add<NodeInsertEdge>(parser, a, 0, parent, b);
  // No sibling: first. After a sibling: right after it.
  graph.Add<NodeInsertEdge>(parser, b, 0, parent, nullptr);
  graph.Add<NodeInsertEdge>(parser, c, 0, parent, b);
  EXPECT_EQ(parent->children(), (std::vector<HTMLNode*>{b, c, a}));
  graph.Add<NodeRemoveEdge>(parser, c, 0);
  EXPECT_EQ(parent->children(), (std::vector<HTMLNode*>{b, a}));
  EXPECT_EQ(c->parent(), nullptr);
  graph.Add<NodeRemoveEdge>(parser, c, 0);  // no parent: nothing happens

  graph.Add<AttributeSetEdge>(parser, parent, 0, "class", AttributeKind::kAttribute, "x");
  graph.Add<AttributeSetEdge>(parser, parent, 0, "class", AttributeKind::kAttribute, "y");
  EXPECT_NE(parent->GetItemDesc().find("class: x"), std::string::npos);
  graph.Add<AttributeDeleteEdge>(parser, parent, 0, "class", AttributeKind::kAttribute);
  graph.Add<AttributeSetEdge>(parser, parent, 0, "class", AttributeKind::kAttribute, "y");
  EXPECT_NE(parent->GetItemDesc().find("class: y"), std::string::npos);
  graph.Add<AttributeSetEdge>(parser, parent, 0, "id", AttributeKind::kStyleProperty,
                              "styled");
  EXPECT_EQ(parent->GetItemDesc().find("id: "), std::string::npos);

  ScriptData data;
  auto* listener = graph.Add<ScriptNode>(9, data);
  auto* added = graph.Add<EventListenerAddEdge>(listener, parent, 0, "click", 5, listener);
  EXPECT_NE(added->GetItemDesc().find("[listener script id: 9]"), std::string::npos);
  graph.Add<EventListenerAddEdge>(listener, parent, 0, "keydown", 5, listener);
  // Written: the element, a structure edge per child, an event listener edge.
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("graph"));
  xmlDocSetRootElement(doc, root);
  const uint64_t before = graph.GetNextGraphItemId();
  parent->WriteGraphMLElement(doc, root);
  int nodes = 0, edges = 0;
  for (xmlNodePtr child = root->children; child; child = child->next) {
    const std::string name = reinterpret_cast<const char*>(child->name);
    nodes += name == "node";
    edges += name == "edge";
  }
  xmlFreeDoc(doc);
  EXPECT_EQ(nodes, 1);
  EXPECT_EQ(edges, 3);
  EXPECT_EQ(graph.GetNextGraphItemId(), before + 4);
  graph.Add<EventListenerRemoveEdge>(listener, parent, 0, "click", 5, listener);
  doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("graph"));
  xmlDocSetRootElement(doc, root);
  parent->WriteGraphMLElement(doc, root);
  edges = 0;
  for (xmlNodePtr child = root->children; child; child = child->next) {
    edges += std::string(reinterpret_cast<const char*>(child->name)) == "edge";
  }
  xmlFreeDoc(doc);
  EXPECT_EQ(edges, 2);
}

TEST(PageGraphItemsTest, RequestsEndOnTheirFirstRequesterWithTheBodysHash) {
  TestGraph graph;
  auto* first = graph.Add<ParserNode>();
  auto* second = graph.Add<ParserNode>();
  auto* resource = graph.Add<ResourceNode>("https://a.test/r");
  SkippedEventCounts skipped;
  RequestTracker tracker(&graph, skipped);
  tracker.TrackRequestStart(7, first, 1, resource, "Image");
  tracker.TrackRequestStart(7, second, 1, resource, "Image");
  tracker.TrackRequestComplete(7, 0, 3);
  // Two requesters: still live until the second reply.
  EXPECT_NE(tracker.GetTrackedRequest(7), nullptr);
  size_t starts = 0;
  const RequestCompleteEdge* complete = nullptr;
  for (const auto& item : graph.items()) {
    if (!item->IsEdge()) {
      continue;
    }
    const auto* edge = static_cast<const Edge*>(item.get());
    starts += edge->GetItemName() == "request start";
    if (edge->GetItemName() == "request complete") {
      complete = static_cast<const RequestCompleteEdge*>(edge);
    }
  }
  EXPECT_EQ(starts, 1u);
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->target(), first);
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("graph"));
  xmlDocSetRootElement(doc, root);
  complete->WriteGraphMLElement(doc, root);
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlNodeDump(buffer, doc, root, 0, 0);
  const std::string written = reinterpret_cast<const char*>(xmlBufferContent(buffer));
  xmlBufferFree(buffer);
  xmlFreeDoc(doc);
  // The hash of an empty body.
  EXPECT_NE(written.find("47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="), std::string::npos);
  EXPECT_NE(written.find("<data key=\"d10\">3</data>"), std::string::npos);

  // A failure before any response: empty headers, size -1.
  tracker.TrackRequestStart(8, first, 1, graph.Add<ResourceNode>("https://a.test/e"), "Script");
  tracker.TrackRequestError(8, 1);
  EXPECT_EQ(tracker.GetTrackedRequest(8), nullptr);
  EXPECT_NE(tracker.GetCompletedResource(8), nullptr);
  const RequestResponseEdge* error = nullptr;
  for (const auto& item : graph.items()) {
    if (item->IsEdge() && static_cast<const Edge*>(item.get())->GetItemName() == "request error") {
      error = static_cast<const RequestResponseEdge*>(item.get());
    }
  }
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->headers(), "");
  EXPECT_EQ(error->size(), -1);
  EXPECT_EQ(skipped.total(), 0u);

  // Events of a request the tracker never saw (another recorder's) are
  // counted, not recorded.
  tracker.TrackRequestComplete(99, 0, 1);
  tracker.TrackRequestError(99, 1);
  tracker.TrackRequestRedirect(99, 1, "", resource);
  EXPECT_EQ(skipped.count(SkippedEvent::kUntrackedRequest), 3u);
  EXPECT_EQ(skipped.total(), 3u);
}

// A requester the tracker refuses (another resource, or no requester node)
// is not counted as answered: the request stays live until each of its real
// requesters has had its reply.
TEST(PageGraphItemsTest, ARefusedRequesterIsNotCountedAsAnswered) {
  TestGraph graph;
  auto* first = graph.Add<ParserNode>();
  auto* second = graph.Add<ParserNode>();
  auto* resource = graph.Add<ResourceNode>("https://a.test/r");
  auto* other = graph.Add<ResourceNode>("https://a.test/other");
  SkippedEventCounts skipped;
  RequestTracker tracker(&graph, skipped);
  tracker.TrackRequestStart(9, first, 1, resource, "Image");
  tracker.TrackRequestStart(9, second, 1, resource, "Image");
  tracker.TrackRequestComplete(9, 10, 1);
  // Refused: another resource, another type, no requester.
  tracker.TrackRequestStart(9, second, 1, other, "Image");
  tracker.TrackRequestStart(9, second, 1, resource, "Script");
  tracker.TrackRequestStart(9, nullptr, 1, resource, "Image");
  ASSERT_NE(tracker.GetTrackedRequest(9), nullptr);
  EXPECT_EQ(tracker.GetTrackedRequest(9)->requesters().size(), 2u);
  EXPECT_EQ(skipped.count(SkippedEvent::kRefusedRequester), 3u);
  // The second real requester's reply ends it.
  tracker.TrackRequestComplete(9, 10, 1);
  EXPECT_EQ(tracker.GetTrackedRequest(9), nullptr);
  EXPECT_EQ(tracker.GetCompletedResource(9), resource);
}

}  // namespace
}  // namespace page_graph

// NodeList and HTMLCollection objects as a world's scripts see them: not
// arrays but objects of their interfaces whose indices (and, for the
// collections, the ids and names of their elements) are properties the
// object answers itself, read-only, as own properties. Anything else a page
// puts on one is kept as on any object.
//
// A static list (querySelectorAll) holds its nodes' wrappers from the
// moment it is made. A live one (childNodes, children, getElementsBy*, a
// form's elements...) holds only its root: it works its nodes out again
// when any tree has changed since it last did (dom::Document::TreeVersion),
// and keeps no node of that answer alive, so a subtree that left the root
// is freed as if the list did not exist.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_BINDINGS_NODE_LISTS_H_
#define RENDERER_BINDINGS_NODE_LISTS_H_

#include <jsapi.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace dom {
class Element;
class Node;
}  // namespace dom

namespace script {

class DomWorld;

// The interface a list is an object of (and what its brand checks take).
enum class NodeListInterface {
  kNodeList,
  kRadioNodeList,
  kHTMLCollection,
  kHTMLOptionsCollection,
  kHTMLFormControlsCollection,
  // An element's attributes (its Attr nodes), by index and by name.
  kNamedNodeMap,
  // A document's or a shadow root's style sheets: the list holds the
  // elements that give one (<style>, a loaded <link rel=stylesheet>), and
  // its items are their sheets.
  kStyleSheetList,
};

// Adds the nodes a live list holds now, in order, below (or about) `root`.
using NodeCollector = std::function<void(dom::Node& root, std::vector<dom::Node*>& out)>;

// When a live list works its nodes out again: when a tree changed, when a
// tree or its document's sheets did (a linked sheet arrived), or at each
// read (for what depends on no tree, such as which options are selected).
enum class Liveness { kTreeChanges, kTreeOrSheetChanges, kEveryRead };

struct NodeListState;

// The live lists getElementsBy*() answered, by root and question, so that
// asking again gives the same list while a script holds it. Weak: a list
// no script holds is collected and its entry goes, so a page asking for
// ever new names keeps only what it holds. Owned by the world.
class NodeListCache {
 public:
  NodeListCache() = default;
  NodeListCache(const NodeListCache&) = delete;
  NodeListCache& operator=(const NodeListCache&) = delete;

  JSObject* Find(const dom::Node* root, const std::string& question) const;
  void Add(const dom::Node* root, std::string question, JSObject* list);
  // Forgets the lists the collector is freeing.
  void Sweep(JSTracer* tracer);
  size_t size() const { return lists_.size(); }

 private:
  // A list holds its root, so no other node takes the root's address while
  // its entry is here.
  std::map<std::pair<const dom::Node*, std::string>, JS::Heap<JSObject*>> lists_;
};

// Makes the engine's inline caches know the lists (once per process).
void InstallNodeListProxyInformation();

// A static list of `nodes`, or null when out of memory.
JSObject* NewStaticNodeList(JSContext* cx, DomWorld* world, std::span<dom::Node* const> nodes,
                            NodeListInterface interface);
// A live list over `root`, or null when out of memory.
JSObject* NewLiveNodeList(JSContext* cx, DomWorld* world, dom::Node* root,
                          NodeListInterface interface, NodeCollector collect,
                          Liveness liveness = Liveness::kTreeChanges);

// Sets args.rval() to the static list of `nodes`.
template <typename Nodes>
bool ReturnStaticNodeList(JSContext* cx, JS::CallArgs& args, DomWorld* world, const Nodes& nodes,
                          NodeListInterface interface) {
  std::vector<dom::Node*> list(nodes.begin(), nodes.end());
  JSObject* object = NewStaticNodeList(cx, world, list, interface);
  if (!object) {
    return false;
  }
  args.rval().setObject(*object);
  return true;
}

// The live list `root` answers `question` with: the one a script still
// holds, else a new one from `collect`; null when out of memory.
JSObject* CachedLiveNodeList(JSContext* cx, DomWorld* world, dom::Node* root,
                             std::string question, NodeListInterface interface,
                             NodeCollector collect);

// Sets args.rval() to the live list `root` answers `question` with: the
// one a script still holds, else a new one from `collect`.
bool ReturnCachedLiveNodeList(JSContext* cx, JS::CallArgs& args, DomWorld* world, dom::Node* root,
                              std::string question, NodeListInterface interface,
                              NodeCollector collect);

// Sets args.rval() to `root`'s live list under `key`: the same object each
// time (kept with the root's wrapper), made from `collect` the first time.
bool ReturnSameLiveNodeList(JSContext* cx, JS::CallArgs& args, DomWorld* world, dom::Node* root,
                            const void* key, NodeListInterface interface, NodeCollector collect,
                            Liveness liveness = Liveness::kTreeChanges);

// The generated getters' list: `self`'s live list of what `get(self)`
// answers, one object per node and getter.
template <typename Self, typename Root, typename Nodes>
bool ReturnLiveNodeList(JSContext* cx, JS::CallArgs& args, DomWorld* world, Self* self,
                        Nodes (*get)(Root*), NodeListInterface interface) {
  return ReturnSameLiveNodeList(
      cx, args, world, self, reinterpret_cast<const void*>(get), interface,
      [get](dom::Node& root, std::vector<dom::Node*>& out) {
        for (auto* node : get(static_cast<Root*>(&root))) {
          out.push_back(node);
        }
      });
}

// Sets args.rval() to the live StyleSheetList of `root` (a document or a
// shadow root): the sheets of its <style> and loaded <link rel=stylesheet>
// elements in tree order, the same object each time.
bool ReturnStyleSheetList(JSContext* cx, JS::CallArgs& args, DomWorld* world, dom::Node* root);

// What a form's RadioNodeList of a name holds: its controls of that name,
// or (when none is) its images. The question it is cached under, the same
// for a form's own name and its elements' named item.
enum class RadioNodeListOf { kControls, kImages };
std::string RadioNodeListQuestion(const std::string& name, RadioNodeListOf of);

// The brand checks of the interfaces' members: `this` as a list of the
// interface (or of one derived from it), or null after a TypeError.
NodeListState* ThisNodeList(JSContext* cx, const JS::CallArgs& args);
NodeListState* ThisHTMLCollection(JSContext* cx, const JS::CallArgs& args);
NodeListState* ThisFormControlsCollection(JSContext* cx, const JS::CallArgs& args);
NodeListState* ThisRadioNodeList(JSContext* cx, const JS::CallArgs& args);
// A select's options: `this` as one, or null after a TypeError; and the
// select it is over.
NodeListState* ThisOptionsCollection(JSContext* cx, const JS::CallArgs& args);
dom::Element* OptionsSelect(NodeListState* options);
NodeListState* ThisNamedNodeMap(JSContext* cx, const JS::CallArgs& args);
NodeListState* ThisStyleSheetList(JSContext* cx, const JS::CallArgs& args);
// A live list's root (an attributes map's element); null for a static one.
dom::Node* NodeListRoot(NodeListState* list);

// The members.
bool NodeListLength(JSContext* cx, JS::CallArgs& args, NodeListState* self);
bool NodeListItem(JSContext* cx, JS::CallArgs& args, NodeListState* self, uint32_t index);
bool CollectionNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                         const std::string& name);
// A form's controls by name: the one control of that id or name, a live
// RadioNodeList when several share it, else null.
bool FormControlsNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                           const std::string& name);
// The value of the list's first checked radio button, "" with none;
// setting it checks the first radio button of that value, if any.
bool RadioNodeListValue(JSContext* cx, JS::CallArgs& args, NodeListState* self);
bool SetRadioNodeListValue(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                           const std::string& value);

}  // namespace script

#endif  // RENDERER_BINDINGS_NODE_LISTS_H_

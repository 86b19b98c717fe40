// A range a page holds: two boundary points (a node, and an offset that
// counts its children, or the UTF-16 units of its data) that follow the
// tree's changes as the DOM's mutation steps move them. Whoever sets the
// points keeps them valid (both in one tree, the start not after the end);
// the tree's changes keep them so after.
//
// A range also holds a node both points are in, so that dropping their
// common ancestor never leaves them in two trees.
//
// Each range is listed by the document its points belong to (a list of the
// thread's own for nodes whose document went), so a change in a document
// that holds no range costs a look at an empty list. A range holds its two
// nodes; its owner (a page's Range) destroys it, which unlists it.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_LIVE_RANGE_H_
#define RENDERER_DOM_LIVE_RANGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"

namespace dom {

class Document;
class LiveRange;
class Node;

// The ranges whose points are in one document's nodes.
class LiveRangeList {
 public:
  LiveRangeList() = default;
  LiveRangeList(const LiveRangeList&) = delete;
  LiveRangeList& operator=(const LiveRangeList&) = delete;
  // Its ranges go to the thread's list: their nodes outlive the document.
  ~LiveRangeList();

  bool empty() const { return ranges_.empty(); }
  size_t size() const { return ranges_.size(); }

 private:
  friend class LiveRange;
  void Add(LiveRange* range);
  void Remove(LiveRange* range);

  std::vector<LiveRange*> ranges_;
  // The thread's list of ranges of no document is the last to go: its
  // ranges are left unlisted.
  bool orphans_ = false;
};

class LiveRange {
 public:
  // Collapsed at (node, 0).
  explicit LiveRange(Node* node);
  LiveRange(const LiveRange&) = delete;
  LiveRange& operator=(const LiveRange&) = delete;
  ~LiveRange();

  Node* start_container() const { return start_.node.get(); }
  uint32_t start_offset() const { return start_.offset; }
  Node* end_container() const { return end_.node.get(); }
  uint32_t end_offset() const { return end_.offset; }
  // Both points, already checked by the caller.
  void Set(Node* start, uint32_t start_offset, Node* end, uint32_t end_offset);

  // The data of the Text nodes between the points, in tree order (the
  // start's and end's cut at their offsets). Walks only the nodes between
  // the points, without recursion.
  std::u16string Text() const;

  // What the range selects, as its client rectangles come from it: each
  // Text node it selects or cuts, with the run of UTF-16 units selected
  // (the start's and end's cut at their offsets; an empty run where both
  // points are in one place), and each element it holds whole whose
  // parent it does not (`from` and `to` 0), in tree order. Walks only the
  // nodes between the points, without recursion.
  struct SelectedPiece {
    const Node* node;
    uint32_t from;
    uint32_t to;
  };
  std::vector<SelectedPiece> SelectedPieces() const;

  // The tree's mutation steps, from the tree and the character data
  // members. Each looks first at the list of the document of the node
  // changed, and does nothing more when it is empty.
  // `count` nodes went in at `index` of `parent`'s children.
  static void DidInsertChildren(Node* parent, size_t index, size_t count);
  // `child`, at `index` of `parent`'s children, is about to go.
  static void WillRemoveChild(Node* parent, Node* child, size_t index);
  // All of `parent`'s children are about to go.
  static void WillRemoveAllChildren(Node* parent);
  // `count` UTF-16 units of `node`'s data from `offset` became `added` units.
  static void DidReplaceData(Node* node, uint32_t offset, uint32_t count, uint32_t added);
  // `rest` went in after `node` to take its data from `offset` (which
  // `node` is about to lose).
  static void DidSplitText(Node* node, Node* rest, uint32_t offset);
  // `node`'s data has taken `next`'s (its next sibling, about to go) at
  // `offset`.
  static void WillMergeText(Node* node, Node* next, uint32_t offset);
  // Nodes that were `from`'s (null: of no document) became another
  // document's: its ranges in them go to that document's list.
  static void DidChangeDocument(Document* from);

  // The list of ranges in `node`'s document.
  static LiveRangeList& ListOf(const Node* node);

 private:
  friend class LiveRangeList;
  // The list of ranges whose nodes have no document.
  static LiveRangeList& Orphans();

  struct Point {
    scoped_refptr<Node> node;
    uint32_t offset = 0;
  };

  // After a mutation step moved points to `node`: when both are there, the
  // node is what holds them.
  void HeldBy(Node* node);

  // The walk between the points, in tree order: the first node after the
  // start point (a start in character data passes that node) and the
  // first node not before the end point.
  std::pair<const Node*, const Node*> InnerWalk() const;

  Point start_;
  Point end_;
  // A node that holds both points (their tree's root when they were set):
  // while the range lives their tree stays one, whatever else lets go of
  // the nodes above them (a node that goes leaves its children apart).
  scoped_refptr<Node> holder_;
  LiveRangeList* list_ = nullptr;
  size_t index_in_list_ = 0;
};

}  // namespace dom

#endif  // RENDERER_DOM_LIVE_RANGE_H_

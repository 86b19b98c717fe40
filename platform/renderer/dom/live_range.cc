#include "renderer/dom/live_range.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "renderer/dom/document.h"
#include "renderer/dom/node.h"

namespace dom {
namespace {

// `child`'s index among its parent's children.
size_t IndexInParent(const Node* child) {
  const std::vector<scoped_refptr<Node>>& siblings = child->parent()->children();
  return static_cast<size_t>(
      std::find_if(siblings.begin(), siblings.end(),
                   [child](const scoped_refptr<Node>& node) { return node.get() == child; }) -
      siblings.begin());
}

// The first node after `node`'s subtree in tree order, or null.
const Node* AfterSubtree(const Node* node) {
  for (; node; node = node->parent()) {
    if (const Node* next = node->NextSibling()) {
      return next;
    }
  }
  return nullptr;
}

// Whether nodes are `child` or inside it, `child` (which has children)
// about to leave `parent`: a walk up from the node. The answer for the node asked
// last is kept (a range's two points are mostly in one node), and where a
// document holds many ranges every walk's answer is kept for the nodes it
// passed, so that a later walk stops there (the ranges mostly share their
// ancestors): a removal then costs the nodes above the points about once,
// not once a point.
class InsideRemoved {
 public:
  InsideRemoved(const Node* parent, const Node* child, size_t ranges)
      : parent_(parent), child_(child), remember_walks_(ranges >= kRangesToRememberWalks) {}

  // `child` has children.
  bool Holds(const Node* node) {
    if (node == last_node_) {
      return last_answer_;
    }
    bool answer = false;
    path_.clear();
    for (const Node* at = node;; at = at->parent()) {
      if (at == child_) {
        answer = true;
        break;
      }
      if (!at || at == parent_) {
        break;
      }
      if (remember_walks_) {
        if (auto known = seen_.find(at); known != seen_.end()) {
          answer = known->second;
          break;
        }
        path_.push_back(at);
      }
    }
    for (const Node* at : path_) {
      seen_.emplace(at, answer);
    }
    last_node_ = node;
    last_answer_ = answer;
    return answer;
  }

 private:
  // Below this many ranges a walk costs less than keeping its nodes.
  static constexpr size_t kRangesToRememberWalks = 8;

  const Node* parent_;
  const Node* child_;
  const bool remember_walks_;
  const Node* last_node_ = nullptr;
  bool last_answer_ = false;
  std::unordered_map<const Node*, bool> seen_;
  std::vector<const Node*> path_;
};

// The root of `node`'s tree.
Node* RootOf(Node* node) {
  while (node->parent()) {
    node = node->parent();
  }
  return node;
}

}  // namespace

LiveRangeList::~LiveRangeList() {
  std::vector<LiveRange*> ranges = std::move(ranges_);
  if (orphans_) {
    for (LiveRange* range : ranges) {
      range->list_ = nullptr;
    }
    return;
  }
  LiveRangeList& orphans = LiveRange::Orphans();
  for (LiveRange* range : ranges) {
    orphans.Add(range);
  }
}

void LiveRangeList::Add(LiveRange* range) {
  range->list_ = this;
  range->index_in_list_ = ranges_.size();
  ranges_.push_back(range);
}

void LiveRangeList::Remove(LiveRange* range) {
  // The last takes its place: the list's order means nothing.
  LiveRange* last = ranges_.back();
  ranges_[range->index_in_list_] = last;
  last->index_in_list_ = range->index_in_list_;
  ranges_.pop_back();
  range->list_ = nullptr;
}

// static
LiveRangeList& LiveRange::Orphans() {
  thread_local LiveRangeList list;
  list.orphans_ = true;
  return list;
}

// static
LiveRangeList& LiveRange::ListOf(const Node* node) {
  const Node* owner = node->IsDocument() ? node : node->document();
  if (!owner) {
    return Orphans();
  }
  return const_cast<Document*>(static_cast<const Document*>(owner))->live_ranges();
}

LiveRange::LiveRange(Node* node) : start_{node, 0}, end_{node, 0}, holder_(node) {
  ListOf(node).Add(this);
}

LiveRange::~LiveRange() {
  if (list_) {
    list_->Remove(this);
  }
}

void LiveRange::Set(Node* start, uint32_t start_offset, Node* end, uint32_t end_offset) {
  start_ = {start, start_offset};
  end_ = {end, end_offset};
  holder_ = RootOf(start);
  LiveRangeList& now = ListOf(start);
  if (&now != list_) {
    if (list_) {
      list_->Remove(this);
    }
    now.Add(this);
  }
}

void LiveRange::HeldBy(Node* node) {
  // Points move only to a node the step holds (the parent of the change,
  // or a sibling of the text it cut): one point moved leaves the other
  // where the old holder holds them both still.
  if (start_.node == node && end_.node == node) {
    holder_ = node;
  }
}

std::pair<const Node*, const Node*> LiveRange::InnerWalk() const {
  const Node* start = start_.node.get();
  const Node* end = end_.node.get();
  const Node* first = start->IsCharacterData() ? AfterSubtree(start)
                      : start_.offset < start->children().size()
                          ? start->children()[start_.offset].get()
                          : AfterSubtree(start);
  const Node* stop = end->IsCharacterData() ? end
                     : end_.offset < end->children().size() ? end->children()[end_.offset].get()
                                                            : AfterSubtree(end);
  return {first, stop};
}

std::vector<LiveRange::SelectedPiece> LiveRange::SelectedPieces() const {
  const Node* start = start_.node.get();
  const Node* end = end_.node.get();
  const auto length_of = [](const Node* text) {
    return static_cast<uint32_t>(base::UTF8ToUTF16(text->data()).size());
  };
  std::vector<SelectedPiece> pieces;
  if (start == end && start->IsText()) {
    const uint32_t length = length_of(start);
    const uint32_t from = std::min(start_.offset, length);
    pieces.push_back({start, from, std::max(from, std::min(end_.offset, length))});
    return pieces;
  }
  if (start->IsText()) {
    const uint32_t length = length_of(start);
    pieces.push_back({start, std::min(start_.offset, length), length});
  }
  auto [node, stop] = InnerWalk();
  while (node && node != stop) {
    // An element the end point is not inside is held whole, and with it
    // its subtree.
    if (node->IsElement() && !node->Contains(end)) {
      pieces.push_back({node, 0, 0});
      node = AfterSubtree(node);
      continue;
    }
    if (node->IsText()) {
      pieces.push_back({node, 0, length_of(node)});
    }
    node = node->NextInTree(nullptr);
  }
  if (end->IsText()) {
    pieces.push_back({end, 0, std::min(end_.offset, length_of(end))});
  }
  return pieces;
}

std::u16string LiveRange::Text() const {
  const Node* start = start_.node.get();
  const Node* end = end_.node.get();
  if (start == end && start->IsText()) {
    const std::u16string data = base::UTF8ToUTF16(start->data());
    const size_t from = std::min<size_t>(start_.offset, data.size());
    return data.substr(from, std::max<size_t>(end_.offset, from) - from);
  }
  std::u16string out;
  if (start->IsText()) {
    out = base::UTF8ToUTF16(start->data());
    out.erase(0, std::min<size_t>(start_.offset, out.size()));
  }
  auto [node, stop] = InnerWalk();
  for (; node && node != stop; node = node->NextInTree(nullptr)) {
    if (node->IsText()) {
      out += base::UTF8ToUTF16(node->data());
    }
  }
  if (end->IsText()) {
    const std::u16string data = base::UTF8ToUTF16(end->data());
    out += data.substr(0, std::min<size_t>(end_.offset, data.size()));
  }
  return out;
}

// static
void LiveRange::DidInsertChildren(Node* parent, size_t index, size_t count) {
  LiveRangeList& list = ListOf(parent);
  for (LiveRange* range : list.ranges_) {
    for (Point* point : {&range->start_, &range->end_}) {
      if (point->node == parent && point->offset > index) {
        point->offset += static_cast<uint32_t>(count);
      }
    }
  }
}

// static
void LiveRange::WillRemoveChild(Node* parent, Node* child, size_t index) {
  LiveRangeList& list = ListOf(parent);
  if (list.empty()) {
    return;
  }
  // A leaf holds nothing but itself: no walk at all.
  const bool leaf = !child->FirstChild();
  std::optional<InsideRemoved> inside;
  if (!leaf) {
    inside.emplace(parent, child, list.size());
  }
  for (LiveRange* range : list.ranges_) {
    bool moved = false;
    for (Point* point : {&range->start_, &range->end_}) {
      if (point->node == parent) {
        if (point->offset > index) {
          --point->offset;
        }
      } else if (leaf ? point->node == child : inside->Holds(point->node.get())) {
        point->node = parent;
        point->offset = static_cast<uint32_t>(index);
        moved = true;
      }
    }
    if (moved) {
      range->HeldBy(parent);
    }
  }
}

// static
void LiveRange::WillRemoveAllChildren(Node* parent) {
  LiveRangeList& list = ListOf(parent);
  for (LiveRange* range : list.ranges_) {
    for (Point* point : {&range->start_, &range->end_}) {
      // Removed one by one from the front, each child takes the points in
      // it and after it to (parent, 0).
      if (point->node == parent) {
        point->offset = 0;
      } else if (parent->FirstChild() && parent->Contains(point->node.get())) {
        point->node = parent;
        point->offset = 0;
        range->HeldBy(parent);
      }
    }
  }
}

// static
void LiveRange::DidReplaceData(Node* node, uint32_t offset, uint32_t count, uint32_t added) {
  LiveRangeList& list = ListOf(node);
  const uint64_t replaced_end = uint64_t{offset} + count;
  for (LiveRange* range : list.ranges_) {
    for (Point* point : {&range->start_, &range->end_}) {
      if (point->node != node || point->offset <= offset) {
        continue;
      }
      point->offset = point->offset <= replaced_end
                          ? offset
                          : static_cast<uint32_t>(point->offset - replaced_end + offset + added);
    }
  }
}

// static
void LiveRange::DidSplitText(Node* node, Node* rest, uint32_t offset) {
  LiveRangeList& list = ListOf(node);
  Node* parent = node->parent();
  size_t after_node = SIZE_MAX;  // found when a point needs it
  for (LiveRange* range : list.ranges_) {
    for (Point* point : {&range->start_, &range->end_}) {
      if (point->node == node && point->offset > offset) {
        point->node = rest;
        point->offset -= offset;
        if (range->holder_ == node && parent) {
          range->holder_ = parent;
        }
      } else if (parent && point->node == parent) {
        if (after_node == SIZE_MAX) {
          after_node = IndexInParent(node) + 1;
        }
        if (point->offset == after_node) {
          ++point->offset;
        }
      }
    }
  }
}

// static
void LiveRange::WillMergeText(Node* node, Node* next, uint32_t offset) {
  LiveRangeList& list = ListOf(node);
  Node* parent = next->parent();
  size_t next_index = SIZE_MAX;
  for (LiveRange* range : list.ranges_) {
    for (Point* point : {&range->start_, &range->end_}) {
      if (point->node == next) {
        point->node = node;
        point->offset += offset;
      } else if (point->node == parent) {
        if (next_index == SIZE_MAX) {
          next_index = IndexInParent(next);
        }
        if (point->offset == next_index) {
          point->node = node;
          point->offset = offset;
        }
      }
    }
    if (range->holder_ == next && parent) {
      range->holder_ = parent;
    }
  }
}

// static
void LiveRange::DidChangeDocument(Document* from) {
  LiveRangeList& list = from ? from->live_ranges() : Orphans();
  for (size_t i = 0; i < list.ranges_.size();) {
    LiveRange* range = list.ranges_[i];
    LiveRangeList& now = ListOf(range->start_.node.get());
    if (&now == &list) {
      ++i;
      continue;
    }
    // The last comes to `i`, to be looked at next.
    list.Remove(range);
    now.Add(range);
  }
}

}  // namespace dom

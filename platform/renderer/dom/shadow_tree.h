// What the DOM's shadow trees add to the walk of a tree: a shadow root's
// host, a slottable's slot, and the retargeting that keeps a shadow tree's
// nodes from the listeners outside it.
#ifndef RENDERER_DOM_SHADOW_TREE_H_
#define RENDERER_DOM_SHADOW_TREE_H_

namespace dom {

class Element;
class Node;

// The root of `node`'s tree (its last ancestor; a shadow root stops there).
Node* TreeRootOf(Node* node);
// The host of `node` when it is a shadow root, else null.
Element* ShadowHostOf(const Node* node);
// Whether `node` is a shadow root a script attached as closed.
bool IsClosedShadowRoot(const Node* node);
// The slot `node` is assigned to: for an element or text whose parent
// hosts a shadow tree, that tree's first slot (tree order) whose name is
// the element's slot attribute ("" for text and for none); else null.
Element* AssignedSlotOf(const Node* node);
// Whether `ancestor` is `node` or an ancestor of it, through shadow hosts.
bool IsShadowIncludingInclusiveAncestor(const Node* ancestor, const Node* node);
// The DOM's "retarget `a` against `b`": `a`, or the host of the shadow
// tree holding it that is the first whose tree `b` can see.
Node* Retarget(Node* a, const Node* b);

}  // namespace dom

#endif  // RENDERER_DOM_SHADOW_TREE_H_

// What editing a right click in a field allows: bits the renderer sets in
// the context menu's edit flags and the page menu reads. Plain values.
#ifndef CONTENT_PUBLIC_COMMON_CONTEXT_MENU_DATA_H_
#define CONTENT_PUBLIC_COMMON_CONTEXT_MENU_DATA_H_

namespace content {

enum ContextMenuDataEditFlags : int {
  kCanDoNone = 0,
  kCanUndo = 1 << 0,
  kCanRedo = 1 << 1,
  kCanCut = 1 << 2,
  kCanCopy = 1 << 3,
  kCanPaste = 1 << 4,
  kCanDelete = 1 << 5,
  kCanSelectAll = 1 << 6,
  kCanEditRichly = 1 << 8,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_CONTEXT_MENU_DATA_H_

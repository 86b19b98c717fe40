// The small text in a window's lower corner that names the address a link
// leads to while the user's pointer rests on it.
#ifndef REDOZE_BROWSER_UI_STATUS_BUBBLE_H_
#define REDOZE_BROWSER_UI_STATUS_BUBBLE_H_

#include <string>

#include "url/gurl.h"

class StatusBubble {
 public:
  virtual ~StatusBubble() = default;

  // Shows `url` (an empty URL hides it).
  virtual void SetURL(const GURL& url) = 0;
  virtual void Hide() = 0;
  // What it shows now; empty while hidden.
  virtual std::u16string GetText() const = 0;
};

#endif  // REDOZE_BROWSER_UI_STATUS_BUBBLE_H_

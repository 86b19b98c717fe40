// Window-part codes: what a point of a window stands for when the window
// system asks (the client area, the caption that drags the window, an edge
// that resizes it, or nothing).
#ifndef UI_BASE_HIT_TEST_H_
#define UI_BASE_HIT_TEST_H_

enum HitTestCompat {
  HTNOWHERE = 0,
  HTBOTTOM = 2,
  HTBOTTOMLEFT = 3,
  HTBOTTOMRIGHT = 4,
  HTCAPTION = 5,
  HTCLIENT = 6,
  HTLEFT = 12,
  HTRIGHT = 17,
  HTTOP = 20,
  HTTOPLEFT = 21,
  HTTOPRIGHT = 22,
  HTSYSMENU = 23,
};

#endif  // UI_BASE_HIT_TEST_H_

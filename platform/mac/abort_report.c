/*
 * Formats the abort reason into one static buffer, which the next call overwrites and the getter
 * returns directly.
 */
#include "mac/abort_report.h"

#include <stdarg.h>
#include <stdio.h>

static char g_abort_message[4096];

void abort_report_np(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (vsnprintf(g_abort_message, sizeof(g_abort_message), format, args) < 0) {
    g_abort_message[0] = '\0';
  }
  va_end(args);
}

const char* mac_abort_report_message(void) { return g_abort_message; }

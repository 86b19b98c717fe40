#include "redoze/browser/browser_process.h"

BrowserProcess* g_browser_process = nullptr;

BrowserProcess::BrowserProcess() = default;
BrowserProcess::~BrowserProcess() = default;

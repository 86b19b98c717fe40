// The abort reason that crash reports carry, with the macOS contract, for
// Linux.
#ifndef MAC_ABORT_REPORT_H_
#define MAC_ABORT_REPORT_H_

#ifdef __cplusplus
extern "C" {
#endif

// Records a printf-formatted message as the reason of the coming abort. The
// message is kept (cut to the buffer) for a crash handler to pick up; it is
// not written anywhere.
void abort_report_np(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// The message last recorded by abort_report_np, or "" when there is none.
const char* mac_abort_report_message(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // MAC_ABORT_REPORT_H_

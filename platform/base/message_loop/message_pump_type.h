// The kind of loop a thread runs. All kinds behave alike here (there is no
// window system or socket watching in the loop); the type documents intent.
#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

namespace base {

enum class MessagePumpType { DEFAULT, UI, CUSTOM, IO };

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

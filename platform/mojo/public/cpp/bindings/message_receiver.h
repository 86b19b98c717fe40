// Receivers of messages: stubs (which may be handed a responder), response
// forwarders, and responders.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_RECEIVER_H_

#include <memory>

namespace mojo {

class Message;

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // False when the message cannot be handled (the connection then closes).
  virtual bool Accept(Message* message) = 0;
};

// Sends a reply for one call; destroying it without a reply raises an error
// on the connection the call came from.
class MessageReceiverWithStatus : public MessageReceiver {
 public:
  // Whether the connection the reply would go to is still open.
  virtual bool IsConnected() = 0;
};

class MessageReceiverWithResponderStatus : public MessageReceiver {
 public:
  virtual bool AcceptWithResponder(Message* message,
                                   std::unique_ptr<MessageReceiverWithStatus> responder) = 0;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_RECEIVER_H_

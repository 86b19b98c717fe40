// Remotes, receivers and their relatives over real pipes, on one sequence
// and across "process" threads.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "mojo/public/cpp/bindings/associated_receiver.h"
#include "mojo/public/cpp/bindings/associated_remote.h"
#include "mojo/public/cpp/bindings/bad_message.h"
#include "mojo/public/cpp/bindings/lib/validation_errors.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "mojo/public/cpp/bindings/sync_call_cancellation.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom-host-params.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom-pinger-params.h"

namespace mojo::test {
namespace {

// Exercises generated Pinger, Host and Clashing bindings end to end: a test binds a remote and a
// receiver to the two ends of a pipe, makes calls, then checks what the implementation recorded.
// This implementation keeps counts and names in public fields, and its switches let a test
// withhold a reply or hook into Fire. Calls are delivered by tasks, so tests flush, run a loop or
// run until idle before they look at results. Where a blocking call needs an answer from
// elsewhere, ProcessThread supplies a second sequence, and a receiver bound there is also reset
// there before the thread stops.
class PingerImpl : public Pinger {
 public:
  void Ping(int32_t value, PingCallback callback) override {
    ++pings;
    if (runner_seen)
      *runner_seen = base::SequencedTaskRunner::GetCurrentDefault()->RunsTasksInCurrentSequence();
    std::move(callback).Run(value + 1);
  }
  void Fire(TextsPtr texts) override {
    // The name is stored before on_fire runs, so a hook can read fired.back() and find the call
    // that triggered it.
    fired.push_back(texts->name);
    if (on_fire)
      on_fire.Run();
  }
  void Echo(const std::string& text, EchoCallback callback) override {
    std::move(callback).Run(text + "!");
  }
  // With drop_replies set, the callback is destroyed unrun when this returns, which is the
  // condition DroppedResponderClosesTheConnection depends on.
  void Empty(EmptyCallback callback) override {
    if (!drop_replies)
      std::move(callback).Run();
  }
  // Only the remote is kept. The receiver is a by-value parameter and goes away with the call.
  void TakeEndpoints(PendingRemote<Pinger> remote, PendingReceiver<Pinger> receiver) override {
    taken_remote = std::move(remote);
  }

  int pings = 0;
  std::vector<std::string> fired;
  bool drop_replies = false;
  // Borrowed from the test, and null unless the test wants to know whether Ping ran on the
  // implementation's current default sequence.
  bool* runner_seen = nullptr;
  base::RepeatingClosure on_fire;
  PendingRemote<Pinger> taken_remote;
};

class HostImpl : public Host {
 public:
  explicit HostImpl(std::vector<std::string>* log) : log_(log) {}
  void BindPinger(PendingAssociatedReceiver<Pinger> receiver) override {
    pinger_receiver.Bind(std::move(receiver));
  }
  void Note(const std::string& text) override { log_->push_back("note:" + text); }
  void TakePingerRemote(PendingAssociatedRemote<Pinger> remote) override {
    pinger_remote.Bind(std::move(remote));
  }

  PingerImpl pinger;
  // Declared after pinger, so it is destroyed first and does not outlive the implementation it
  // points to.
  AssociatedReceiver<Pinger> pinger_receiver{&pinger};
  AssociatedRemote<Pinger> pinger_remote;

 private:
  // Borrowed from the test, so the log has to be declared before the host. Sharing it with a Fire
  // hook puts calls on both interfaces into one list.
  std::vector<std::string>* log_;
};

// Builds a record that differs between calls only in its name. The origin is allocated and the
// four fixed numbers are set, so a test need not fill them in itself.
TextsPtr Named(const std::string& name) {
  TextsPtr texts = Texts::New();
  texts->name = name;
  texts->origin = imported::Point::New();
  texts->fixed = {0, 0, 0, 0};
  return texts;
}


// A "process": a thread with its own task loop.
class ProcessThread {
 public:
  ProcessThread() { CHECK(thread_.Start()); }
  // Stop() joins the thread, so objects that belong to its sequence must be gone by then. The
  // tests reset them with RunAndWait first.
  ~ProcessThread() { thread_.Stop(); }
  scoped_refptr<base::SequencedTaskRunner> runner() { return thread_.task_runner(); }

  // Runs `task` there and waits for it, without running this thread's tasks.
  void RunAndWait(base::OnceClosure task) {
    // The event lives on this stack and the task holds a bare pointer to it. That works because
    // Wait() does not return before Signal(). Calling this from the process thread itself would
    // deadlock, since the posted task could not start.
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::OnceClosure task, base::WaitableEvent* done) {
                         std::move(task).Run();
                         done->Signal();
                       },
                       std::move(task), &done));
    done.Wait();
  }

 private:
  base::Thread thread_{"process"};
};

class EndpointsTest : public testing::Test {
 protected:
  // The fixture creates this before the test body runs, so endpoints made there find a current
  // sequence to bind to. Under mock time, the idle test can pass hundreds of seconds without
  // really waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
};

TEST_F(EndpointsTest, CallReachesTheImplementationAndTheReplyComesBack) {
  PingerImpl impl;
  Remote<Pinger> remote;
  // Declared after impl, so it is destroyed first and stops delivering calls before the
  // implementation goes away. Other tests here keep the same order.
  Receiver<Pinger> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  base::RunLoop run_loop;
  int reply = 0;
  // The callback writes through a pointer to a local, which is valid because run_loop.Run() keeps
  // this frame alive until the reply arrives. Ping adds one, so 41 comes back as 42.
  remote->Ping(41, base::BindOnce(
                       [](int* out, base::OnceClosure quit, int32_t value) {
                         *out = value;
                         std::move(quit).Run();
                       },
                       &reply, run_loop.QuitClosure()));
  remote->Fire(Named("first"));
  run_loop.Run();
  EXPECT_EQ(reply, 42);
  // Fire has no reply and was sent after Ping, so the loop may have quit before it was delivered.
  // The flush waits for it.
  remote.FlushForTesting();
  EXPECT_EQ(impl.fired, std::vector<std::string>{"first"});
}

TEST_F(EndpointsTest, DroppedResponderClosesTheConnection) {
  PingerImpl impl;
  impl.drop_replies = true;
  Remote<Pinger> remote;
  Receiver<Pinger> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool replied = false, disconnected = false;
  base::RunLoop run_loop;
  remote.set_disconnect_handler(base::BindOnce(
      [](bool* flag, base::OnceClosure quit) {
        *flag = true;
        std::move(quit).Run();
      },
      &disconnected, run_loop.QuitClosure()));
  // This callback only raises a flag and does not quit the loop. If the reply were delivered by
  // mistake, the test would still wait for the disconnect handler and then fail on replied.
  remote->Empty(base::BindOnce([](bool* flag) { *flag = true; }, &replied));
  run_loop.Run();
  EXPECT_TRUE(disconnected);
  EXPECT_FALSE(replied);
  EXPECT_FALSE(remote.is_connected());
}

TEST_F(EndpointsTest, DisconnectHandlerRunsOnce) {
  PingerImpl impl;
  Remote<Pinger> remote;
  auto receiver = std::make_unique<Receiver<Pinger>>(&impl, remote.BindNewPipeAndPassReceiver());
  int disconnects = 0;
  remote.set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects));
  bool replied = false;
  remote->Ping(1, base::BindOnce([](bool* flag, int32_t) { *flag = true; }, &replied));
  // No task has run since Ping was sent, so the receiver goes away with the call unread and the
  // reply can no longer come.
  receiver.reset();
  task_environment_.RunUntilIdle();
  remote->Fire(Named("after"));  // goes nowhere
  // A second round of tasks gives the handler a chance to run again after the late Fire. The count
  // must still be 1.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(replied);  // the pending reply was dropped unrun
}

TEST_F(EndpointsTest, MalformedMessageIsReportedAndClosesThePipe) {
  mojo::test::BadMessageObserver collector;
  PingerImpl impl;
  MessagePipe pipe;
  // The receiver gets one end, while the test keeps handle0 as a raw pipe so that it can write
  // bytes a Remote would not produce.
  Receiver<Pinger> receiver(&impl, PendingReceiver<Pinger>(std::move(pipe.handle1)));
  bool disconnected = false;
  receiver.set_disconnect_handler(base::BindOnce([](bool* flag) { *flag = true; }, &disconnected));
  // A Ping (which has a reply) sent without the expects-response flag.
  Message message(Pinger::kPing_Ordinal, 0);
  // Writes valid Ping parameters by hand, so the payload is well formed and the header flags of 0
  // are the only reason for refusal.
  internal::Pinger_Ping_Params params(3);
  ::mojo::internal::StructCodec<internal::Pinger_Ping_Params>::Write(params, message.encoder());
  pipe.handle0.WriteMessage(message.TakeRaw());
  task_environment_.RunUntilIdle();
  // Zero pings shows that the message was refused before it reached the implementation. The closed
  // pipe is then seen from both ends.
  EXPECT_EQ(impl.pings, 0);
  EXPECT_TRUE(disconnected);
  EXPECT_TRUE(pipe.handle0.IsPeerClosed());
  // An ASSERT and not an EXPECT, because the next check indexes the first report.
  ASSERT_EQ(collector.reports().size(), 1u);
  EXPECT_EQ(collector.reports()[0],
            "Validation failed for mojo.test.Pinger [VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS]");
}

TEST_F(EndpointsTest, ReceiverRunsOnItsOwnSequence) {
  ProcessThread process;
  PingerImpl impl;
  bool on_own_sequence = false;
  impl.runner_seen = &on_own_sequence;
  std::unique_ptr<Receiver<Pinger>> receiver;
  Remote<Pinger> remote;
  PendingReceiver<Pinger> pending = remote.BindNewPipeAndPassReceiver();
  // The receiver is constructed inside the task so that it binds to the process thread's sequence.
  // Built here, it would deliver calls on the test's own sequence and on_own_sequence would prove
  // nothing.
  process.RunAndWait(base::BindOnce(
      [](std::unique_ptr<Receiver<Pinger>>* out, PingerImpl* impl, PendingReceiver<Pinger> p) {
        *out = std::make_unique<Receiver<Pinger>>(impl, std::move(p));
      },
      &receiver, &impl, std::move(pending)));
  base::RunLoop run_loop;
  int reply = 0;
  remote->Ping(1, base::BindOnce(
                      [](int* out, base::OnceClosure quit, int32_t v) {
                        *out = v;
                        std::move(quit).Run();
                      },
                      &reply, run_loop.QuitClosure()));
  run_loop.Run();
  EXPECT_EQ(reply, 2);
  EXPECT_TRUE(on_own_sequence);
  // The receiver has to be destroyed on the sequence it was bound on. Left to the end of the test,
  // the unique_ptr would destroy it on this thread.
  process.RunAndWait(base::BindOnce([](std::unique_ptr<Receiver<Pinger>>* r) { r->reset(); },
                                    &receiver));
}

TEST_F(EndpointsTest, SyncCallBlocksOnlyItsCaller) {
  ProcessThread process;
  PingerImpl impl;
  std::unique_ptr<Receiver<Pinger>> receiver;
  Remote<Pinger> remote;
  PendingReceiver<Pinger> pending = remote.BindNewPipeAndPassReceiver();
  // The implementation must live on another sequence here: Echo blocks this one, so a receiver
  // bound to it could not run the call and send the answer.
  process.RunAndWait(base::BindOnce(
      [](std::unique_ptr<Receiver<Pinger>>* out, PingerImpl* impl, PendingReceiver<Pinger> p) {
        *out = std::make_unique<Receiver<Pinger>>(impl, std::move(p));
      },
      &receiver, &impl, std::move(pending)));
  bool other_task_ran = false;
  // Posted before the blocking call as a probe. If Echo ran this sequence's tasks while it waited,
  // the flag would already be true when it returned.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce([](bool* flag) { *flag = true; }, &other_task_ran));
  std::string out;
  ASSERT_TRUE(remote->Echo("hi", &out));
  EXPECT_EQ(out, "hi!");
  // The caller's own sequence did not run other work while it waited.
  EXPECT_FALSE(other_task_ran);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(other_task_ran);
  // Async calls sent before the sync one still arrive first, in order.
  remote->Fire(Named("a"));
  ASSERT_TRUE(remote->Echo("b", &out));
  // The empty task is a round trip through the process thread, so work it had queued earlier is
  // finished before impl.fired is read here.
  process.RunAndWait(base::BindOnce([] {}));
  EXPECT_EQ(impl.fired, std::vector<std::string>{"a"});
  process.RunAndWait(base::BindOnce([](std::unique_ptr<Receiver<Pinger>>* r) { r->reset(); },
                                    &receiver));
  // With the receiver gone the call returns false and does not block, so callers have to check the
  // result before they use out.
  EXPECT_FALSE(remote->Echo("gone", &out));
}

// A thread that joins another thread waiting on its answer would wait
// forever: cancelling the waiter's calls lets the join end, and the waiter
// sees a failed call. Lifting the cancellation leaves later threads alone.
TEST_F(EndpointsTest, CancelledSyncCallsEndSoTheirThreadCanBeJoined) {
  PingerImpl impl;
  PendingRemote<Pinger> pending;
  // Bound to this thread, which spends the wait inside Stop(). Echo therefore cannot be answered,
  // and only the cancellation can end it.
  Receiver<Pinger> receiver(&impl, pending.InitWithNewPipeAndPassReceiver());
  auto caller = std::make_unique<base::Thread>("caller");
  ASSERT_TRUE(caller->Start());
  base::WaitableEvent calling;
  std::vector<bool> results;
  caller->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](PendingRemote<Pinger> pending, base::WaitableEvent* calling,
                        std::vector<bool>* results) {
                       Remote<Pinger> remote(std::move(pending));
                       std::string out;
                       calling->Signal();
                       // This thread never answers while it waits for the join.
                       results->push_back(remote->Echo("waiting", &out));
                       // Refused at once while the cancellation holds.
                       results->push_back(remote->Echo("after", &out));
                     },
                     std::move(pending), &calling, &results));
  // The signal is sent just before Echo, so the cancellation may begin before the call or during
  // its wait. Both orders must give false.
  calling.Wait();
  {
    // The scope covers the whole join. Were it lifted before Stop() returned, the second Echo
    // could start uncancelled and wait on a thread that is itself waiting.
    ScopedSyncCallCancellation cancel(caller->GetThreadId());
    caller->Stop();
  }
  // Written on the caller thread, and read here only after the join.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));

  // A thread's calls after the cancellation went are answered as before.
  ProcessThread process;
  PendingRemote<Pinger> second;
  Receiver<Pinger> second_receiver(&impl, second.InitWithNewPipeAndPassReceiver());
  bool answered = false;
  // Posted without waiting for it. RunAndWait would block this thread, where second_receiver
  // lives, and Echo would go unanswered.
  process.runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](PendingRemote<Pinger> pending, bool* answered) {
                       Remote<Pinger> remote(std::move(pending));
                       std::string out;
                       *answered = remote->Echo("hi", &out) && out == "hi!";
                     },
                     std::move(second), &answered));
  // RunUntil keeps running this sequence's tasks while it polls, which lets second_receiver handle
  // the Echo.
  ASSERT_TRUE(base::test::RunUntil([&] { return answered; }));
}

TEST_F(EndpointsTest, AssociatedEndpointsKeepOrderWithTheirCarrier) {
  std::vector<std::string> log;
  HostImpl host_impl(&log);
  // Logs to the same vector as Note, so the order of calls across the two interfaces can be
  // compared directly.
  host_impl.pinger.on_fire = base::BindRepeating(
      [](std::vector<std::string>* log, PingerImpl* p) { log->push_back("fire:" + p->fired.back()); },
      &log, &host_impl.pinger);
  Remote<Host> host;
  Receiver<Host> host_receiver(&host_impl, host.BindNewPipeAndPassReceiver());
  AssociatedRemote<Pinger> pinger;
  // Calls made before the receiver travels wait for it.
  PendingAssociatedReceiver<Pinger> pending = pinger.BindNewEndpointAndPassReceiver();
  pinger->Fire(Named("early"));
  host->Note("one");
  host->BindPinger(std::move(pending));
  pinger->Fire(Named("late"));
  host->Note("two");
  base::RunLoop run_loop;
  int reply = 0;
  // Sent last on the associated pinger, so its reply also shows that both earlier Fire calls were
  // handled.
  pinger->Ping(9, base::BindOnce(
                      [](int* out, base::OnceClosure quit, int32_t v) {
                        *out = v;
                        std::move(quit).Run();
                      },
                      &reply, run_loop.QuitClosure()));
  run_loop.Run();
  host.FlushForTesting();
  EXPECT_EQ(reply, 10);
  // The early call was made before the first note but is logged after it, because it could not be
  // delivered until BindPinger carried its receiver across. From there on, calls on both
  // interfaces keep the order they were made in.
  EXPECT_EQ(log, (std::vector<std::string>{"note:one", "fire:early", "fire:late", "note:two"}));

  // Closing the associated receiver disconnects only the associated remote.
  bool pinger_gone = false;
  pinger.set_disconnect_handler(base::BindOnce([](bool* f) { *f = true; }, &pinger_gone));
  host_impl.pinger_receiver.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(pinger_gone);
  EXPECT_TRUE(host.is_connected());
}

TEST_F(EndpointsTest, AssociatedRemoteCanTravelToo) {
  std::vector<std::string> log;
  HostImpl host_impl(&log);
  Remote<Host> host;
  Receiver<Host> host_receiver(&host_impl, host.BindNewPipeAndPassReceiver());
  PingerImpl local;
  AssociatedReceiver<Pinger> local_receiver(&local);
  // The reverse direction: the receiver stays here and the remote end travels in the message, so
  // the host side becomes the caller.
  host->TakePingerRemote(local_receiver.BindNewEndpointAndPassRemote());
  // TakePingerRemote must have run before pinger_remote is used, and the flush waits for that.
  host.FlushForTesting();
  ASSERT_TRUE(host_impl.pinger_remote.is_bound());
  host_impl.pinger_remote->Fire(Named("back"));
  host_impl.pinger_remote.FlushForTesting();
  EXPECT_EQ(local.fired, std::vector<std::string>{"back"});
}

TEST_F(EndpointsTest, ClosingTheCarrierDisconnectsAssociatedEndpoints) {
  std::vector<std::string> log;
  HostImpl host_impl(&log);
  Remote<Host> host;
  auto host_receiver = std::make_unique<Receiver<Host>>(&host_impl, host.BindNewPipeAndPassReceiver());
  AssociatedRemote<Pinger> pinger;
  host->BindPinger(pinger.BindNewEndpointAndPassReceiver());
  // Makes sure BindPinger has been handled, so the associated endpoint is really in use on the
  // host side before the carrier closes.
  host.FlushForTesting();
  bool pinger_gone = false;
  pinger.set_disconnect_handler(base::BindOnce([](bool* f) { *f = true; }, &pinger_gone));
  host_receiver.reset();
  host_impl.pinger_receiver.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(pinger_gone);
}

TEST_F(EndpointsTest, ReceiverSetNamesTheCurrentReceiverAndContext) {
  class ContextPinger : public PingerImpl {
   public:
    // Both receivers share this one implementation, so the context is the only way to tell which
    // connection a call came from. It is read while the call is being handled.
    void Fire(TextsPtr texts) override { seen.push_back(set->current_context() + texts->name); }
    ReceiverSet<Pinger, std::string>* set = nullptr;
    std::vector<std::string> seen;
  } impl;
  ReceiverSet<Pinger, std::string> set;
  impl.set = &set;
  Remote<Pinger> a, b;
  set.Add(&impl, a.BindNewPipeAndPassReceiver(), std::string("A:"));
  set.Add(&impl, b.BindNewPipeAndPassReceiver(), std::string("B:"));
  int disconnects = 0;
  set.set_disconnect_handler(base::BindRepeating([](int* n) { ++*n; }, &disconnects));
  a->Fire(Named("1"));
  b->Fire(Named("2"));
  a.FlushForTesting();
  b.FlushForTesting();
  EXPECT_EQ(impl.seen, (std::vector<std::string>{"A:1", "B:2"}));
  a.reset();
  task_environment_.RunUntilIdle();
  // Resetting one remote removes its receiver from the set and leaves the other: two were added,
  // one remains, and the handler ran once.
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(disconnects, 1);
}

// Calls already in a receiver's pipe can be handled at once, in their
// order, before the tasks that would read them: a peer that sent them
// before a message on another pipe finds them handled when that one is.
TEST_F(EndpointsTest, ReceiverSetHandlesTheCallsAlreadyInItsPipesAtOnce) {
  PingerImpl impl;
  ReceiverSet<Pinger> set;
  Remote<Pinger> early, idle;
  // The receiving end is held back until both calls are written, so they are already waiting in
  // the pipe when the set gets it.
  PendingReceiver<Pinger> pending = early.BindNewPipeAndPassReceiver();
  early->Fire(Named("one"));
  early->Fire(Named("two"));
  set.Add(&impl, std::move(pending));
  set.Add(&impl, idle.BindNewPipeAndPassReceiver());
  // A receiver whose peer is gone, with nothing left to read, leaves the
  // set while the others are handled.
  Remote<Pinger> gone;
  set.Add(&impl, gone.BindNewPipeAndPassReceiver());
  gone.reset();
  // Adding a receiver only schedules reading and does not call the implementation, so up to here
  // nothing has been handled.
  EXPECT_TRUE(impl.fired.empty());
  set.DispatchReadableMessages();
  EXPECT_EQ(impl.fired, (std::vector<std::string>{"one", "two"}));
  // Three receivers were added. The one whose peer was reset leaves, while the idle one stays
  // because its remote is still connected.
  EXPECT_EQ(set.size(), 2u);
  // Nothing is handled twice by the tasks that were posted for them.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(impl.fired, (std::vector<std::string>{"one", "two"}));
  // Checks that handling messages by hand did not stop the normal reading of later ones.
  early->Fire(Named("three"));
  early.FlushForTesting();
  EXPECT_EQ(impl.fired, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(EndpointsTest, RemoteSetDropsDisconnectedRemotes) {
  PingerImpl impl1, impl2;
  RemoteSet<Pinger> set;
  Receiver<Pinger> r1(&impl1);
  auto r2 = std::make_unique<Receiver<Pinger>>(&impl2);
  set.Add(r1.BindNewPipeAndPassRemote());
  // The id returned by Add is kept because the disconnect handler reports which remote went by the
  // same id.
  RemoteSetElementId second = set.Add(r2->BindNewPipeAndPassRemote());
  for (auto& remote : set)
    remote->Fire(Named("all"));
  // One flush on the set stands for flushing its two remotes, after which both implementations
  // must have seen the call.
  set.FlushForTesting();
  EXPECT_EQ(impl1.fired.size(), 1u);
  EXPECT_EQ(impl2.fired.size(), 1u);
  RemoteSetElementId gone = 0;
  set.set_disconnect_handler(
      base::BindRepeating([](RemoteSetElementId* out, RemoteSetElementId id) { *out = id; }, &gone));
  r2.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(gone, second);
  EXPECT_EQ(set.size(), 1u);
}

TEST_F(EndpointsTest, SelfOwnedReceiverDiesWithItsConnection) {
  // Static because a local class cannot use the automatic variables of the enclosing function. It
  // starts at 0 and returns to 0 by the end.
  static int alive = 0;
  class Counted : public PingerImpl {
   public:
    Counted() { ++alive; }
    ~Counted() override { --alive; }
  };
  Remote<Pinger> remote;
  SelfOwnedReceiverRef<Pinger> ref =
      MakeSelfOwnedReceiver(std::make_unique<Counted>(), remote.BindNewPipeAndPassReceiver());
  EXPECT_EQ(alive, 1);
  remote->Fire(Named("x"));
  remote.FlushForTesting();
  // The reference does not keep the receiver alive. It tests true while the connection lasts and
  // false once the receiver has destroyed itself, as checked at the end.
  ASSERT_TRUE(ref);
  remote.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(ref);
}

// A "process" that ends takes its self-owned receivers with it: their
// remotes hear the disconnection, their implementations are destroyed, one
// that closes another as it goes is not closed twice, and one already
// disconnected is not touched again.
TEST_F(EndpointsTest, SelfOwnedReceiversGoWithTheThreadThatEndsItsProcess) {
  // Atomic because the implementations are destroyed on the process thread while the test reads
  // the count on this one.
  static std::atomic<int> alive{0};
  class Counted : public PingerImpl {
   public:
    explicit Counted(base::OnceClosure on_destroy) : on_destroy_(std::move(on_destroy)) {
      ++alive;
    }
    ~Counted() override {
      // The callback runs while the object is still being destroyed and counted, so closing
      // another receiver from here happens inside the pass that is closing this one.
      if (on_destroy_)
        std::move(on_destroy_).Run();
      --alive;
    }

   private:
    base::OnceClosure on_destroy_;
  };
  ProcessThread process;
  SelfOwnedReceiverScope* scope = nullptr;
  // Created on the process thread, before the receivers it is meant to cover, and deleted there as
  // well.
  process.RunAndWait(base::BindOnce(
      [](SelfOwnedReceiverScope** scope) { *scope = new SelfOwnedReceiverScope(); }, &scope));
  // a, b (which closes a when it goes), c; d disconnects before the end.
  Remote<Pinger> remotes[4];
  int disconnects[4] = {0, 0, 0, 0};
  std::vector<PendingReceiver<Pinger>> pending;
  for (int i = 0; i < 4; ++i) {
    pending.push_back(remotes[i].BindNewPipeAndPassReceiver());
    // Each remote counts its own disconnections, so a receiver closed twice or missed shows up as
    // a wrong number for that index.
    remotes[i].set_disconnect_handler(base::BindOnce([](int* n) { ++*n; }, &disconnects[i]));
  }
  process.RunAndWait(base::BindOnce(
      [](std::vector<PendingReceiver<Pinger>>* pending) {
        SelfOwnedReceiverRef<Pinger> a = MakeSelfOwnedReceiver(
            std::make_unique<Counted>(base::OnceClosure()), std::move((*pending)[0]));
        // The second implementation holds a reference to the first and closes it from its
        // destructor. The check inside covers the case where the first has already gone.
        MakeSelfOwnedReceiver(std::make_unique<Counted>(base::BindOnce(
                                  [](SelfOwnedReceiverRef<Pinger> a) {
                                    if (a)
                                      a->Close();
                                  },
                                  a)),
                              std::move((*pending)[1]));
        for (int i = 2; i < 4; ++i) {
          MakeSelfOwnedReceiver(std::make_unique<Counted>(base::OnceClosure()),
                                std::move((*pending)[i]));
        }
      },
      &pending));
  EXPECT_EQ(alive, 4);
  remotes[3].reset();
  // The disconnection is handled on the process thread, so the count is polled until it falls from
  // 4 to 3. Without this wait, the fourth receiver could still be open when the pass starts and
  // would change its count.
  ASSERT_TRUE(base::test::RunUntil([] { return alive == 3; }));

  size_t closed = 0;
  process.RunAndWait(base::BindOnce(
      [](SelfOwnedReceiverScope* scope, size_t* closed) {
        *closed = scope->CloseAll();
        delete scope;
      },
      scope, &closed));
  // c and b by the pass, a by b's implementation.
  EXPECT_EQ(closed, 2u);
  EXPECT_EQ(alive, 0);
  // The remotes live on this sequence and hear of the closings through tasks, so these have to run
  // before the counters are read.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(disconnects[0], 1);
  EXPECT_EQ(disconnects[1], 1);
  EXPECT_EQ(disconnects[2], 1);
  EXPECT_EQ(disconnects[3], 0);  // it went from this side
}

TEST_F(EndpointsTest, IdleRemoteResetsItself) {
  PingerImpl impl;
  Remote<Pinger> remote;
  Receiver<Pinger> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  // The call at 300 s restarts the timeout. After another 500 s the remote is 800 s old but idle
  // for only 500, so it stays bound. A further 101 s makes 601 s idle, past the limit of 600.
  remote.reset_on_idle_timeout(base::Seconds(600));
  task_environment_.FastForwardBy(base::Seconds(300));
  remote->Fire(Named("activity"));
  task_environment_.FastForwardBy(base::Seconds(500));
  EXPECT_TRUE(remote.is_bound());  // 500 s since the last call
  task_environment_.FastForwardBy(base::Seconds(101));
  EXPECT_FALSE(remote.is_bound());
}

TEST_F(EndpointsTest, NestedRunLoopInsideAHandlerStillReceives) {
  // The handler waits for a round trip over its own pipe.
  PingerImpl impl;
  Remote<Pinger> remote;
  Receiver<Pinger> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  bool flushed = false;
  impl.on_fire = base::BindRepeating(
      [](Receiver<Pinger>* receiver, bool* flushed) {
        // Runs while Fire is still on the stack. The flag is set only once this inner wait
        // returns, so it proves that the pipe was still being read during the handler.
        receiver->FlushForTesting();
        *flushed = true;
      },
      &receiver, &flushed);
  remote->Fire(Named("nested"));
  remote.FlushForTesting();
  EXPECT_TRUE(flushed);
}

TEST_F(EndpointsTest, ImplementationReportsItsCallerAsBad) {
  class Strict : public PingerImpl {
   public:
    void Fire(TextsPtr texts) override {
      // The report is made from inside the handler, while the offending message is the current
      // one, so it can be tied to that message's connection.
      if (texts->name.empty())
        mojo::ReportBadMessage("empty name");
      else
        fired.push_back(texts->name);
    }
  } impl;
  mojo::test::BadMessageObserver collector;
  Remote<Pinger> remote;
  Receiver<Pinger> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  base::RunLoop closed;
  remote.set_disconnect_handler(closed.QuitClosure());
  remote->Fire(Named("ok"));
  remote->Fire(Named(""));
  // Already sent when the second call is reported, yet it must not be delivered: fired ends with
  // only the first name.
  remote->Fire(Named("never"));
  closed.Run();
  EXPECT_EQ(impl.fired, std::vector<std::string>{"ok"});
  EXPECT_EQ(collector.reports(), std::vector<std::string>{"empty name"});
}

TEST_F(EndpointsTest, UniqueReceiverSetOwnsItsImplementations) {
  static int alive = 0;
  class Counted : public PingerImpl {
   public:
    Counted() { ++alive; }
    ~Counted() override { --alive; }
  };
  UniqueReceiverSet<Pinger> set;
  Remote<Pinger> a, b;
  set.Add(std::make_unique<Counted>(), a.BindNewPipeAndPassReceiver());
  // The id is kept so that this receiver can be removed by hand, while the first one leaves
  // through its disconnection.
  ReceiverId second = set.Add(std::make_unique<Counted>(), b.BindNewPipeAndPassReceiver());
  EXPECT_EQ(alive, 2);
  a.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(alive, 1);
  // Remove destroys the implementation before it returns. No tasks run between this line and the
  // count of 0.
  EXPECT_TRUE(set.Remove(second));
  EXPECT_EQ(alive, 0);
}

// Hands out one chosen id, as a misbehaving peer's router might.
class FixedIdController : public AssociatedGroupController {
 public:
  explicit FixedIdController(InterfaceId id) : id_(id) {}
  InterfaceId AssociateInterface(ScopedInterfaceEndpointHandle handle) override {
    handle.ReleaseAfterSending();
    // Returns the same number for whichever handle it is given, which is what lets a test put a
    // chosen or repeated id on the wire.
    return id_;
  }
  ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(InterfaceId) override { return {}; }
  void CloseEndpointHandle(InterfaceId) override {}
  void NotifyPeerClosedBeforeAssociation(InterfaceId) override {}

 private:
  InterfaceId id_;
};

TEST_F(EndpointsTest, AssociatedIdsFromThePeerAreChecked) {
  struct Case {
    const char* name;
    // The two accepted and refused namespace cases differ in the top bit: 0x80000001 is taken, 1
    // is not. In the last case the first message is valid by itself and the repeat in the second
    // causes the refusal.
    std::vector<InterfaceId> ids;  // one BindPinger message per id
    bool accepted;
  } cases[] = {
      {"id from the calling side's namespace", {0x80000001}, true},
      {"id from the receiving side's namespace", {1}, false},
      {"the primary id", {0}, false},
      {"the invalid id", {kInvalidInterfaceId}, false},
      {"one id used twice", {0x80000002, 0x80000002}, false},
  };
  for (const Case& c : cases) {
    // Observer, host and pipe are new for each case, so a report or a closed pipe from one case
    // cannot affect the next.
    mojo::test::BadMessageObserver collector;
    std::vector<std::string> log;
    HostImpl host_impl(&log);
    MessagePipe pipe;
    Receiver<Host> receiver(&host_impl, PendingReceiver<Host>(std::move(pipe.handle1)));
    std::vector<PendingAssociatedRemote<Pinger>> remotes;
    for (InterfaceId id : c.ids) {
      Message message(Host::kBindPinger_Ordinal, 0);
      internal::Host_BindPinger_Params params;
      // Keeping the remote ends in a vector leaves them open until the checks are done, so the
      // chosen id is what decides the outcome and not an endpoint that closed early.
      remotes.emplace_back();
      params.receiver = remotes.back().InitWithNewEndpointAndPassReceiver();
      ::mojo::internal::StructCodec<internal::Host_BindPinger_Params>::Write(params,
                                                                              message.encoder());
      auto controller = std::make_shared<FixedIdController>(id);
      // The id is written at this step: the message asks the controller for one per endpoint it
      // carries, and FixedIdController answers with the id under test.
      message.SerializeAssociatedEndpointHandles(controller.get());
      pipe.handle0.WriteMessage(message.TakeRaw());
    }
    task_environment_.RunUntilIdle();
    // A refused id must have both effects, a closed pipe and a report, and an accepted one
    // neither. The case name is added to tell which row failed.
    EXPECT_EQ(!pipe.handle0.IsPeerClosed(), c.accepted) << c.name;
    EXPECT_EQ(collector.reports().empty(), c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_TRUE(host_impl.pinger_receiver.is_bound()) << c.name;
    }
  }
}

TEST_F(EndpointsTest, UnbindKeepsTheConnectionAndItsUnreadCalls) {
  PingerImpl first, second;
  Remote<Pinger> remote;
  Receiver<Pinger> receiver(&first, remote.BindNewPipeAndPassReceiver());
  remote->Fire(Named("one"));
  // The first call has to be handled before Unbind, or it would still be unread and go to the
  // second implementation with the others.
  remote.FlushForTesting();
  PendingReceiver<Pinger> pending = receiver.Unbind();
  ASSERT_TRUE(pending.is_valid());
  remote->Fire(Named("two"));  // waits in the pipe
  Remote<Pinger> moved(remote.Unbind());
  ASSERT_TRUE(moved.is_bound());
  moved->Fire(Named("three"));
  // Binding the same pipe end to another implementation resumes reading where the first stopped:
  // "two", sent while nothing was bound, comes before "three" from the moved remote.
  Receiver<Pinger> rebound(&second, std::move(pending));
  moved.FlushForTesting();
  EXPECT_EQ(first.fired, std::vector<std::string>{"one"});
  EXPECT_EQ(second.fired, (std::vector<std::string>{"two", "three"}));
}

TEST_F(EndpointsTest, ParameterNamesDoNotClashWithGeneratedCode) {
  class ClashingImpl : public Clashing {
   public:
    void Send(const std::string& message, int32_t params, bool result,
              SendCallback callback) override {
      // With the arguments used below, "m" and 7 become "m7" and true is passed back unchanged.
      // The reply callback then adds a plus sign, giving "m7+".
      std::move(callback).Run(message + std::to_string(params), result);
    }
    void Check(const std::string& self, CheckCallback callback) override {
      std::move(callback).Run(self == "me");
    }
  } impl;
  ProcessThread process;
  std::unique_ptr<Receiver<Clashing>> receiver;
  Remote<Clashing> remote;
  PendingReceiver<Clashing> pending = remote.BindNewPipeAndPassReceiver();
  // Check is called in its blocking form below, so the receiver needs a sequence other than the
  // one that waits.
  process.RunAndWait(base::BindOnce(
      [](std::unique_ptr<Receiver<Clashing>>* out, Clashing* impl, PendingReceiver<Clashing> p) {
        *out = std::make_unique<Receiver<Clashing>>(impl, std::move(p));
      },
      &receiver, &impl, std::move(pending)));
  bool result = false;
  ASSERT_TRUE(remote->Check("me", &result));
  EXPECT_TRUE(result);
  base::RunLoop run_loop;
  std::string echoed;
  remote->Send("m", 7, true, base::BindOnce(
                                 [](std::string* out, base::OnceClosure quit,
                                    const std::string& message, bool ok) {
                                   *out = message + (ok ? "+" : "-");
                                   std::move(quit).Run();
                                 },
                                 &echoed, run_loop.QuitClosure()));
  run_loop.Run();
  EXPECT_EQ(echoed, "m7+");
  KeywordsPtr keywords = Keywords::New();
  // A new record starts with its default, here an enumerator that carries a trailing underscore
  // because delete is a C++ keyword.
  EXPECT_EQ(keywords->clash, Clash::delete_);
  process.RunAndWait(
      base::BindOnce([](std::unique_ptr<Receiver<Clashing>>* r) { r->reset(); }, &receiver));
}

TEST_F(EndpointsTest, PendingEndpointsTravelInMessages) {
  PingerImpl impl;
  Remote<Pinger> remote;
  Receiver<Pinger> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  PingerImpl other;
  Receiver<Pinger> other_receiver(&other);
  // The remote end of a second pipe is sent through the first, with a null receiver for the
  // argument this test does not use.
  remote->TakeEndpoints(other_receiver.BindNewPipeAndPassRemote(), mojo::NullReceiver());
  remote.FlushForTesting();
  ASSERT_TRUE(impl.taken_remote.is_valid());
  // Binding the end that travelled gives a working connection to the second implementation, so the
  // call arrives in other.fired and not in impl.fired.
  Remote<Pinger> passed(std::move(impl.taken_remote));
  passed->Fire(Named("via"));
  passed.FlushForTesting();
  EXPECT_EQ(other.fired, std::vector<std::string>{"via"});
}

}  // namespace
}  // namespace mojo::test

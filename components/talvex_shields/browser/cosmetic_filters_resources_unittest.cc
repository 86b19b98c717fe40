/*
 * Exercises CosmeticFiltersResourcesImpl in two ways: called directly on the ad-block service's
 * sequence, and over a real message pipe set up by Bind. Filter text goes into two engines first;
 * the direct tests then post their questions to the service's task runner and wait on a TestFuture
 * that brings the reply back to the test's sequence. Rules of the default engine are expected
 * under "hide_selectors", those of the additional engine under "force_hide_selectors". The other
 * tests cover shutdown order, a malformed message and the size bounds, where a refusal shows as a
 * closed pipe plus a bad-message report.
 */
#include "components/talvex_shields/browser/cosmetic_filters_resources.h"

#include <algorithm>
#include <memory>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/bind.h"
#include "base/threading/thread.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"

namespace talvex_shields {
namespace {

class CosmeticFiltersResourcesTest : public testing::Test {
 protected:
  // The default engine gets a generic class rule, a generic id rule and one rule bound to
  // site.test; the additional engine gets one generic rule of each kind. No name occurs in both
  // lists, so a selector in an answer tells which engine it came from.
  CosmeticFiltersResourcesTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})),
        resources_(service_.request_checker()) {
    service_.SetFilterListText(EngineRole::kDefault, "##.ad\n###banner\nsite.test##.local\n");
    service_.SetFilterListText(EngineRole::kAdditional, "##.extra\n###extra-id\n");
    // Drains the pool, so that work started by the two calls above is finished before a test asks
    // its first question.
    env_.RunUntilIdle();
  }

  // Asks on the service's sequence, as the binding does.
  base::Value::Dict Hidden(const std::string& input,
                           std::vector<std::string> exceptions = {}) {
    base::test::TestFuture<base::Value> future;
    // Unretained relies on resources_ outliving the task: it is a fixture member, and Take() below
    // holds the test until the reply has come. The sequence-bound callback posts the value back to
    // the test's sequence, since the answer is produced on the service's.
    service_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&CosmeticFiltersResourcesImpl::HiddenClassIdSelectors,
                                  base::Unretained(&resources_), input, std::move(exceptions),
                                  future.GetSequenceBoundCallback()));
    base::Value answer = future.Take();
    EXPECT_TRUE(answer.is_dict());
    // A reply of another type fails the expectation but still yields an empty dictionary, so the
    // caller's lookups go on without hitting the type check in GetDict().
    return answer.is_dict() ? std::move(answer.GetDict()) : base::Value::Dict();
  }

  // A null list gives an empty vector, so comparing with an empty vector does not tell a missing
  // key from an empty list. A test that cares about the key itself has to check FindList()
  // directly.
  static std::vector<std::string> Texts(const base::Value::List* list) {
    std::vector<std::string> texts;
    if (list) {
      for (const base::Value& value : *list) {
        texts.push_back(value.GetString());
      }
    }
    return texts;
  }

  // The order of these members matters: the service's task runner comes from the thread pool that
  // env_ sets up, and resources_ is built from the service. Destruction runs the other way, with
  // env_ last.
  base::test::TaskEnvironment env_;
  AdBlockService service_;
  CosmeticFiltersResourcesImpl resources_;
};

TEST_F(CosmeticFiltersResourcesTest, SelectorsOfEachEngineGoToTheirOwnKey) {
  // The number 7 is no name and "none" matches no rule; neither may appear in the answer or spoil
  // the entries around it.
  base::Value::Dict answer =
      Hidden(R"({"classes": ["ad", "extra", 7, "none"], "ids": ["banner", "extra-id"]})");
  std::vector<std::string> hide = Texts(answer.FindList("hide_selectors"));
  std::vector<std::string> force = Texts(answer.FindList("force_hide_selectors"));
  // The order of selectors within a list is not part of the expectation. After sorting, '#' (0x23)
  // comes before '.' (0x2e), hence "#banner" ahead of ".ad".
  std::sort(hide.begin(), hide.end());
  std::sort(force.begin(), force.end());
  EXPECT_EQ(hide, (std::vector<std::string>{"#banner", ".ad"}));
  EXPECT_EQ(force, (std::vector<std::string>{"#extra-id", ".extra"}));

  // Without "ids" both engines are still asked, with no ids; exceptions are
  // passed on.
  answer = Hidden(R"({"classes": ["ad", "extra"]})", {".ad"});
  // ".ad" was the default engine's only match and the exception takes it out, while ".extra" is
  // not excepted and stays.
  EXPECT_EQ(Texts(answer.FindList("hide_selectors")), std::vector<std::string>());
  EXPECT_EQ(Texts(answer.FindList("force_hide_selectors")), std::vector<std::string>{".extra"});
}

TEST_F(CosmeticFiltersResourcesTest, InputThatIsNoObjectGetsAnEmptyDictionary) {
  // Covers text that does not parse (empty, free text, a truncated object, a byte that is not
  // valid UTF-8) as well as valid JSON of the wrong type (an array, a string). Hidden() also
  // checks that each reply is a dictionary and not some other value.
  for (const char* input : {"", "not json", "[\"ad\"]", "\"ad\"", "{\"classes\": ", "\xff"}) {
    EXPECT_TRUE(Hidden(input).empty()) << input;
  }
}

TEST_F(CosmeticFiltersResourcesTest, UrlResourcesAreTheServiceAnswer) {
  base::test::TestFuture<base::Value> future;
  // UrlCosmeticResources is overloaded: besides this callback form there is a blocking one with an
  // out parameter. The cast picks the one to bind.
  service_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(static_cast<void (CosmeticFiltersResourcesImpl::*)(
                                    const std::string&, bool, CosmeticFiltersResourcesImpl::ReplyCallback)>(
                                    &CosmeticFiltersResourcesImpl::UrlCosmeticResources),
                                base::Unretained(&resources_), std::string("https://site.test/"),
                                false, future.GetSequenceBoundCallback()));
  base::Value answer = future.Take();
  ASSERT_TRUE(answer.is_dict());
  // Only the rule bound to site.test is expected here. The generic ".ad" and "#banner" are left to
  // HiddenClassIdSelectors, which gets the names found in the page.
  EXPECT_EQ(Texts(answer.GetDict().FindList("hide_selectors")),
            std::vector<std::string>{".local"});
  // The additional list has no rule for this site, yet its key must still be present.
  EXPECT_NE(answer.GetDict().FindList("force_hide_selectors"), nullptr);
}

// A renderer still asking while the browser shuts down: the binding
// outlives the service and then its engines, and answers from the engines
// while they are there, then with nothing.
TEST(CosmeticFiltersResourcesShutdownTest, QuestionsAfterTheServiceWentGetEmptyAnswers) {
  base::test::TaskEnvironment env;
  auto service = std::make_unique<AdBlockService>(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  service->SetFilterListText(EngineRole::kDefault, "##.ad\nsite.test##.local\n");
  env.RunUntilIdle();
  // Holds its own reference to the runner, because the service it is fetched from is destroyed
  // halfway through while questions are still posted.
  const scoped_refptr<base::SequencedTaskRunner> runner = service->task_runner();
  auto resources = std::make_unique<CosmeticFiltersResourcesImpl>(service->request_checker());
  // Asks both questions and joins the "hide_selectors" texts, each followed by a space, the class
  // question first. An answer without that list adds nothing, so two empty dictionaries give "".
  auto ask = [&] {
    base::test::TestFuture<base::Value> hidden;
    base::test::TestFuture<base::Value> page;
    runner->PostTask(FROM_HERE, base::BindOnce(&CosmeticFiltersResourcesImpl::HiddenClassIdSelectors,
                                               base::Unretained(resources.get()),
                                               std::string(R"({"classes": ["ad"]})"),
                                               std::vector<std::string>(),
                                               hidden.GetSequenceBoundCallback()));
    runner->PostTask(
        FROM_HERE,
        base::BindOnce(static_cast<void (CosmeticFiltersResourcesImpl::*)(
                           const std::string&, bool, CosmeticFiltersResourcesImpl::ReplyCallback)>(
                           &CosmeticFiltersResourcesImpl::UrlCosmeticResources),
                       base::Unretained(resources.get()), std::string("https://site.test/"), false,
                       page.GetSequenceBoundCallback()));
    base::Value hidden_answer = hidden.Take();
    base::Value page_answer = page.Take();
    std::string texts;
    for (const base::Value* answer : {&hidden_answer, &page_answer}) {
      const base::Value::List* list =
          answer->is_dict() ? answer->GetDict().FindList("hide_selectors") : nullptr;
      if (!list) {
        continue;
      }
      for (const base::Value& selector : *list) {
        texts += selector.GetString() + " ";
      }
    }
    return texts;
  };
  EXPECT_EQ(ask(), ".ad .local ");
  // The run until idle lets the teardown that the service leaves to other sequences finish, so the
  // second round meets neither service nor engines.
  service.reset();
  env.RunUntilIdle();
  EXPECT_EQ(ask(), "");
  // Destroys the object on the sequence its methods ran on. The last run until idle makes sure
  // this happens while the task environment still exists.
  runner->DeleteSoon(FROM_HERE, std::move(resources));
  env.RunUntilIdle();
}

TEST_F(CosmeticFiltersResourcesTest, RendererAsksOverAMessagePipe) {
  using cosmetic_filters::mojom::CosmeticFiltersResources;
  // The renderer needs a thread of its own because the blocking call below stops the calling
  // thread until the answer is in.
  base::Thread renderer("renderer");
  ASSERT_TRUE(renderer.Start());
  base::test::TestFuture<base::Value> hidden;
  base::test::TestFuture<bool, base::Value> url_resources;
  base::test::TestFuture<void> closed;
  // The renderer's end lives on the renderer's thread; the answers come
  // from the ad-block sequence.
  auto remote = std::make_unique<mojo::Remote<CosmeticFiltersResources>>();
  renderer.task_runner()->PostTask(
      FROM_HERE,
      base::BindLambdaForTesting([this, &remote, hidden_reply = hidden.GetSequenceBoundCallback(),
                                  url_reply = url_resources.GetSequenceBoundCallback()]() mutable {
        // The call made right after this need not wait for the receiver to be bound: messages
        // queue in the pipe until then.
        talvex_shields::CosmeticFiltersResourcesImpl::Bind(&service_,
                                                       remote->BindNewPipeAndPassReceiver());
        (*remote)->HiddenClassIdSelectors(R"({"classes": ["ad", "extra"], "ids": ["banner"]})",
                                          {}, std::move(hidden_reply));
        // The blocking form waits for the same answer.
        base::Value resources;
        // Returns false if the pipe breaks before the answer. The reply to the earlier question
        // needs the renderer's task loop, so hidden_reply runs only after this lambda has
        // returned.
        bool answered =
            (*remote)->UrlCosmeticResources("https://site.test/", false, &resources);
        std::move(url_reply).Run(answered, std::move(resources));
      }));
  base::Value answer = hidden.Take();
  ASSERT_TRUE(answer.is_dict());
  EXPECT_EQ(Texts(answer.GetDict().FindList("force_hide_selectors")),
            std::vector<std::string>{".extra"});
  std::vector<std::string> hide = Texts(answer.GetDict().FindList("hide_selectors"));
  std::sort(hide.begin(), hide.end());
  EXPECT_EQ(hide, (std::vector<std::string>{"#banner", ".ad"}));
  auto [answered, resources] = url_resources.Take();
  ASSERT_TRUE(answered);
  ASSERT_TRUE(resources.is_dict());
  EXPECT_EQ(Texts(resources.GetDict().FindList("hide_selectors")),
            std::vector<std::string>{".local"});
  // A Remote must be destroyed on the sequence it was bound on. Stop() returns once the tasks
  // posted before it have run, so afterwards the local unique_ptr is empty and has nothing left to
  // destroy on the test's thread.
  renderer.task_runner()->PostTask(FROM_HERE,
                                   base::BindLambdaForTesting([&remote] { remote.reset(); }));
  renderer.Stop();
  // The browser side sees the pipe close and goes with it.
  env_.RunUntilIdle();
}

TEST_F(CosmeticFiltersResourcesTest, AMalformedQuestionClosesThePipe) {
  // Has to exist before the message is written, since it collects only reports made during its
  // lifetime.
  mojo::test::BadMessageObserver bad_messages;
  // With a raw pipe the test can write bytes that the generated proxy would never send: handle0
  // plays the renderer, handle1 goes to the implementation.
  mojo::MessagePipe pipe;
  CosmeticFiltersResourcesImpl::Bind(
      &service_, mojo::PendingReceiver<cosmetic_filters::mojom::CosmeticFiltersResources>(
                     std::move(pipe.handle1)));
  env_.RunUntilIdle();
  // A question without its parameters.
  mojo::Message message(
      cosmetic_filters::mojom::CosmeticFiltersResources::kHiddenClassIdSelectors_Ordinal, 0);
  // The header names a real method but no parameters follow, so the message fails validation
  // before the implementation is called.
  ASSERT_TRUE(pipe.handle0.WriteMessage(message.TakeRaw()));
  env_.RunUntilIdle();
  EXPECT_TRUE(pipe.handle0.IsPeerClosed());
  // An assertion and not an expectation, because last_report() below needs at least one report.
  ASSERT_FALSE(bad_messages.reports().empty());
  EXPECT_NE(bad_messages.last_report().find("cosmetic_filters.mojom.CosmeticFiltersResources"),
            std::string::npos)
      << bad_messages.last_report();
}

}  // namespace
}  // namespace talvex_shields

namespace talvex_shields {
namespace {

// Builds a question with the given number of distinct names. NamesJson(2, 1, 4) gives {"classes":
// ["c0xx", "c1xx"], "ids": ["i0xx"]}. The names hold only letters and digits, so nothing needs
// escaping.
std::string NamesJson(size_t classes, size_t ids, size_t name_length) {
  auto list = [&](size_t count, char letter) {
    std::string json = "[";
    for (size_t i = 0; i < count; ++i) {
      std::string name = std::string(1, letter) + std::to_string(i);
      // Pads short names with 'x' but does not cut long ones: with name_length 4, "c1234" keeps
      // its five characters and so stays distinct.
      name.resize(std::max(name.size(), name_length), 'x');
      json += (i ? ",\"" : "\"") + name + "\"";
    }
    return json + "]";
  };
  return "{\"classes\": " + list(classes, 'c') + ", \"ids\": " + list(ids, 'i') + "}";
}

// A question is answered up to each bound and refused one past it: the
// pipe closes and the renderer is reported, with no answer.
TEST_F(CosmeticFiltersResourcesTest, OversizeQuestionsAreRefusedAsBadMessages) {
  using Resources = CosmeticFiltersResourcesImpl;
  // The bounds come from the implementation, so the table below moves with them.
  const size_t names = Resources::kMaxNamesPerList;
  const size_t length = Resources::kMaxNameLength;
  // Each refused case breaks a single bound and keeps the rest small, so a failure points at one
  // check. The last one appends spaces, which leave the JSON valid and change only its size. The
  // first case also requires that two full lists of the longest names fit within kMaxInputBytes.
  struct Case {
    const char* name;
    std::string input;
    size_t exceptions;
    bool answered;
  } cases[] = {
      {"every list at its bound", NamesJson(names, names, length), Resources::kMaxExceptions, true},
      {"one class too many", NamesJson(names + 1, 1, 4), 0, false},
      {"one id too many", NamesJson(1, names + 1, 4), 0, false},
      {"a name one byte too long", NamesJson(1, 1, length + 1), 0, false},
      {"one exception too many", NamesJson(1, 1, 4), Resources::kMaxExceptions + 1, false},
      {"an input past its size", NamesJson(1, 1, 4) + std::string(Resources::kMaxInputBytes, ' '),
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Observer and pipe are new for each case, since a refusal leaves a report behind and closes
    // the pipe.
    mojo::test::BadMessageObserver bad_messages;
    mojo::Remote<cosmetic_filters::mojom::CosmeticFiltersResources> remote;
    CosmeticFiltersResourcesImpl::Bind(&service_, remote.BindNewPipeAndPassReceiver());
    bool answered = false;
    remote->HiddenClassIdSelectors(c.input, std::vector<std::string>(c.exceptions, ".x"),
                                   base::BindLambdaForTesting([&](base::Value answer) {
                                     answered = answer.is_dict();
                                   }));
    // Runs until idle instead of waiting for the reply, because a refused question gets none. In
    // that case the callback is dropped and `answered` stays false.
    env_.RunUntilIdle();
    EXPECT_EQ(c.answered, answered);
    EXPECT_EQ(c.answered, remote.is_connected());
    EXPECT_EQ(c.answered, bad_messages.reports().empty());
  }
}

}  // namespace
}  // namespace talvex_shields

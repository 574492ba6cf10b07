// Log channels and their sinks: every sink sees every line; colour markup on terminals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace {

using engine::CaptureLogSink;
using engine::Log;
using engine::LogChannel;

// A sink takes part from its construction, with no separate registration call. Both must therefore
// exist before the first line is logged, or the count of three would fail.
TEST(Log, EverySinkSeesEveryLineOnItsChannel) {
  CaptureLogSink a, b;
  Log::Info("plain");
  Log::Warningf("careful {}", 1);
  Log::Error("<color=red>[Vexa] core] broken</color>");
  for (auto* sink : {&a, &b}) {
    ASSERT_EQ(sink->lines.size(), 3u);
    EXPECT_EQ(sink->lines[1].channel, LogChannel::Warning);
    EXPECT_EQ(sink->lines[1].text, "careful 1");
    EXPECT_EQ(sink->Texts(LogChannel::Error)[0],
              "<color=red>[Vexa] core] broken</color>");  // kept as written
  }
}

TEST(Log, DebugLinesOnlyWhenEnabled) {
  CaptureLogSink sink;
  // The debug switch belongs to Log as a whole, not to a sink, so the test sets it at the start
  // and leaves it off for whatever runs next.
  Log::SetDebugEnabled(false);
  Log::Debugf("hidden {}", 1);
  Log::SetDebugEnabled(true);
  Log::Debug("shown");
  Log::SetDebugEnabled(false);
  EXPECT_THAT(sink.Texts(LogChannel::Debug), testing::ElementsAre("shown"));
}

TEST(Log, ColourMarkupBecomesTerminalColours) {
  EXPECT_EQ(engine::ColourMarkupToAnsi("<color=red>[x] y</color>"), "\x1b[31m[x] y\x1b[0m");
  EXPECT_EQ(engine::ColourMarkupToAnsi("no markup <b>"), "no markup <b>");
  // A hex colour also becomes one of the basic terminal codes: the blue #3399ff comes out as 36,
  // cyan. The reset lands where the closing tag stood, so "b" stays uncoloured.
  EXPECT_EQ(engine::ColourMarkupToAnsi("<color=#3399ff>a</color>b"), "\x1b[36ma\x1b[0mb");
  EXPECT_EQ(engine::ColourMarkupToAnsi("<color=red unterminated"), "<color=red unterminated");
}

}  // namespace

namespace {

TEST(Event, AThrowingHandlerIsReportedAndTheOthersStillRun) {
  engine::CaptureLogSink sink;
  engine::Event<int> event;
  std::vector<int> seen;
  event.Subscribe([&](int v) { seen.push_back(v); });
  // Sits between the two recording handlers, so the 20 in `seen` can only come from a handler
  // called after the throw.
  event.Subscribe([](int) { throw std::runtime_error("handler broke"); });
  auto last = event.Subscribe([&](int v) { seen.push_back(v * 10); });
  event.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 20}));
  EXPECT_THAT(sink.Texts(LogChannel::Error), testing::ElementsAre(testing::HasSubstr("handler broke")));
  event.Unsubscribe(last);
  event.Raise(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 3}));
}

}  // namespace

/*
 * Runs small functions in a forked child and checks what comes back to the parent: the reply, if
 * there is one, and the CPU time spent. A child that fails or is killed leaves no reply at all,
 * whereas one that ends normally leaves a reply that may still prove spoiled when it is read.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <numeric>

#include "support/cpu_clock.h"
#include "support/fatal.h"

namespace korvex {
namespace {

TEST(ChildProcess, ReplyLargerThanThePipeArrivesWhole) {
  std::vector<int> numbers(100000);
  // With four-byte integers this is 400,000 bytes, more than a Linux pipe holds by default, so the
  // parent has to read while the child is still writing.
  std::iota(numbers.begin(), numbers.end(), -5);
  ChildResult result = run_in_child([&](Message& reply) {
    reply.put_list(numbers);
    reply.put(2.5F);
  });
  ASSERT_TRUE(result.reply);
  EXPECT_EQ(result.reply->get_list(), numbers);
  EXPECT_EQ(result.reply->get<float>(), 2.5F);
  EXPECT_TRUE(result.reply->intact());
}

TEST(ChildProcess, ChildThatFailsOrIsKilledHasNoReply) {
  EXPECT_FALSE(run_in_child([](Message&) { end_run(ExitStatus::Error); }).reply);
  EXPECT_FALSE(run_in_child([](Message&) { raise(SIGKILL); }).reply);
}

TEST(ChildProcess, ShortOrAbsurdReplyIsSpoiled) {
  ChildResult silent = run_in_child([](Message&) { end_run(ExitStatus::Finished); });
  silent.reply->get<int>();
  EXPECT_FALSE(silent.reply->intact());

  // Read as a list, the lone number claims far more items than follow it.
  ChildResult absurd = run_in_child([](Message& reply) { reply.put(1 << 30); });
  EXPECT_TRUE(absurd.reply->get_list().empty());
  EXPECT_FALSE(absurd.reply->intact());
}

void spin_for_cpu_seconds(float seconds) {
  for (const float end = cpu_seconds_since_start() + seconds; cpu_seconds_since_start() < end;) {
  }
}

// A child carries on from the run's time at the fork, and the parent takes the child's time back.
TEST(ChildProcess, TheRunClockGoesOnInTheChildAndCountsItsTime) {
  // Time spent before the fork tells a clock that goes on, at 0.6 or more in the child, from one
  // that restarts and shows about 0.3.
  spin_for_cpu_seconds(0.3F);
  const float at_fork = cpu_seconds_since_start();
  ChildResult result = run_in_child([](Message& reply) {
    spin_for_cpu_seconds(0.3F);
    reply.put(cpu_seconds_since_start());
  });
  ASSERT_TRUE(result.reply);
  const float in_child = result.reply->get<float>();
  EXPECT_GE(in_child, at_fork + 0.3F);
  EXPECT_GE(cpu_seconds_since_start(), in_child);
}

TEST(ChildProcess, CpuLimitStopsTheChildAndItsTimeIsCounted) {
  const ChildResult result = run_in_child(
      [](Message&) {
        // The volatile flag keeps the compiler from treating the loop as one that may be removed.
        for (volatile bool spinning = true; spinning;) {
        }
      },
      1);
  EXPECT_FALSE(result.reply);
  // The system enforces the limit by clock ticks, which on a busy machine run ahead of the true time.
  EXPECT_GT(result.end.cpu_seconds, 0.2);
}

}  // namespace
}  // namespace korvex

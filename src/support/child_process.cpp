/*
 * Runs work in a forked copy of the process and brings back a reply, the exit status and the CPU
 * time. The child sends its reply through a pipe and ends, while the parent reads the pipe to its
 * end and then reaps the child. The reply is kept only if it was received and the status is 0.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "support/cpu_clock.h"
#include "support/fatal.h"

namespace korvex {
namespace {

double seconds(timeval time) { return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec); }

void limit_cpu_time(long limit) {
  const rlimit both = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  setrlimit(RLIMIT_CPU, &both);
}

}  // namespace

pid_t fork_child() {
  std::fflush(nullptr);  // or the child would write the parent's pending output once more
  const pid_t parent = getpid();
  // Read before the fork, because the child's own counts begin again at zero.
  const float run_seconds = cpu_seconds_since_start();
  const pid_t child = fork();
  if (child < 0) fail("fork failed\n");
  if (child == 0) {
    continue_run_clock_in_child(run_seconds);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) end_run(ExitStatus::Error);  // it died before the request was made
  }
  return child;
}

ChildEnd reap_child(pid_t child) {
  int status = 0;
  rusage usage = {};
  // A wait cut short by a signal is tried again; after another error the result has no exit status
  // and 0 seconds.
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return {};
  }
  ChildEnd end;
  if (WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
  end.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return end;
}

ChildResult run_in_child(const std::function<void(Message& reply)>& work, std::optional<long> cpu_limit) {
  end_if_out_of_cpu_time();
  if (const std::optional<long> left = child_cpu_limit()) cpu_limit = std::min(cpu_limit.value_or(*left), *left);
  int ends[2];
  if (pipe(ends) != 0) fail("pipe can't be created\n");
  const auto [read_end, write_end] = ends;
  Message reply;

  const pid_t child = fork_child();
  if (child == 0) {
    close(read_end);
    if (cpu_limit) limit_cpu_time(*cpu_limit);
    work(reply);
    end_run(reply.send(write_end) ? ExitStatus::Finished : ExitStatus::Error);
  }

  // Reading comes before waiting: a reply may be larger than the pipe's buffer.
  close(write_end);
  // This returns at the end of the pipe, which comes only when no process holds the write end,
  // hence the parent's close above.
  const bool received = reply.receive(read_end);
  close(read_end);
  // The child must be reaped before the time check below, which otherwise would miss its CPU time.
  ChildResult result = {std::nullopt, reap_child(child)};
  end_if_out_of_cpu_time();
  if (received && result.end.exit_status == 0) result.reply = std::move(reply);
  return result;
}

}  // namespace korvex

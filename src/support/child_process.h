// Child processes. Every sub-search runs in one, so that whatever it does to the tables is lost
// with it and only its reply comes back. A child never outlives its parent.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

#include "support/message.h"

namespace korvex {

struct ChildEnd {
  std::optional<int> exit_status;  // none when a signal ended the child
  double cpu_seconds = 0;
};

struct ChildResult {
  std::optional<Message> reply;  // none unless the child ended with status 0
  ChildEnd end;
};

// Runs `work` in a child, which the system stops after `cpu_limit` seconds or what is left of
// `-cputime`, whichever is less, and waits for its end. Ends the run, before or after the child, once
// `-cputime` is used up. A child that ends the run from inside `work` sends nothing, so test that the
// reply is intact.
ChildResult run_in_child(const std::function<void(Message& reply)>& work, std::optional<long> cpu_limit = {});

// Flushes all streams and forks; gives 0 in the child. Ends the run when the system refuses.
pid_t fork_child();

ChildEnd reap_child(pid_t child);

}  // namespace korvex

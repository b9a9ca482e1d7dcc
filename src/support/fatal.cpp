#include "support/fatal.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string_view>
#include <utility>

#include "support/brel.h"

namespace korvex {
namespace {

// Room for the handler of a stack that has overflowed, which cannot run on that stack itself.
constexpr std::size_t kHandlerStackBytes = std::size_t{64} << 10;

void give_handlers_a_stack() {
  static std::array<char, kHandlerStackBytes> handler_stack;
  const stack_t alternate = {.ss_sp = handler_stack.data(), .ss_flags = 0, .ss_size = handler_stack.size()};
  sigaltstack(&alternate, nullptr);
}

// Read by a signal handler. A forked child inherits both, but is not the owner.
std::atomic<pid_t> file_owner = 0;
std::atomic<const char*> file_to_remove = nullptr;

std::string& missing_plan_blame() {
  static std::string message;
  return message;
}

struct FallbackPlan {
  pid_t owner = 0;
  std::function<void()> write;
};

FallbackPlan& fallback_plan() {
  static FallbackPlan plan;
  return plan;
}

void remove_owned_file() {
  const char* path = file_to_remove.load();
  if (path != nullptr && file_owner.load() == getpid()) unlink(path);
}

// Installed with SA_RESETHAND, so the signal raised again ends the process once the handler returns.
void remove_file_and_end(int signal) {
  remove_owned_file();
  raise(signal);
}

void install_removing_handlers() {
  static bool installed = false;
  if (std::exchange(installed, true)) return;
  constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction action = {};
  action.sa_handler = remove_file_and_end;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kEndingSignals) {
    struct sigaction previous = {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);  // as under nohup, one ignored stays so
  }
}

void seg_fault(int) {
  constexpr std::string_view kMessage = "\nVASK: Segmentation Fault\n";
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kMessage.data(), kMessage.size());
  remove_owned_file();
  _exit(static_cast<int>(ExitStatus::Error));
}

void out_of_memory() {
  if (Brel.dis_road) fail("\n\aNO MEMdis_ORY in file %s:%d\n\n", "dis_memory", __LINE__);
  fail("\n\aNO MEMORY in file %s:%d\n\n", "memory", __LINE__);
}

}  // namespace

void remove_file_at_end(const char* path) {
  install_removing_handlers();
  file_owner = getpid();
  file_to_remove = path;
}

void end_run(ExitStatus status) {
  std::fflush(nullptr);
  remove_owned_file();
  _exit(static_cast<int>(status));
}

void end_run(ExitStatus status, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  end_run(status);
}

void fail(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  end_run(ExitStatus::Error);
}

void fail_on_stderr(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  end_run(ExitStatus::Error);
}

void end_without_plan() {
  std::fflush(stdout);
  if (FallbackPlan fallback = std::exchange(fallback_plan(), {}); fallback.write && fallback.owner == getpid()) {
    fallback.write();
    end_run(ExitStatus::Finished);
  }
  if (!missing_plan_blame().empty()) {
    std::fputs(missing_plan_blame().c_str(), stderr);
    end_run(ExitStatus::Error);
  }
  std::fputs("No plan found.\n", stderr);
  end_run(ExitStatus::Finished);
}

void blame_missing_plan_on(std::string message) { missing_plan_blame() = std::move(message); }

void fall_back_on(std::function<void()> write_plan) { fallback_plan() = {getpid(), std::move(write_plan)}; }

void so_signal_management() {
  give_handlers_a_stack();
  struct sigaction action = {};
  action.sa_handler = seg_fault;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  signal(SIGXFSZ, SIG_IGN);  // so that the write fails, and no half of a plan is left behind
  // A reader of the progress that has gone, such as `head`, must not cost the plan: the write
  // fails, and only the progress is lost.
  signal(SIGPIPE, SIG_IGN);
  std::set_new_handler(out_of_memory);
}

}  // namespace korvex

#include "partition/goal_by_goal/outside_planner.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "frontend/connectivity.h"
#include "frontend/numeric/initial_fluents.h"
#include "localsearch/names.h"
#include "pddl/grounding/name_tables.h"
#include "support/brel.h"
#include "support/child_process.h"
#include "support/containers.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/formatted.h"
#include "support/options.h"
#include "support/settings.h"

namespace korvex {
namespace {

constexpr char kSocketName[] = "espIPC";
constexpr int kBacklog = 5;
constexpr int kMaxValues = 1000;
constexpr int kRequest = 1;
constexpr int kStop = -1;

// The longest that the planner may give no sign of life: not connect, not take what is sent, not
// answer. Under -cputime the time left is the limit, if it is less.
constexpr double kLongestSilence = 60;

// After the stop request the run has its result, and the planner only this long to write a plan of
// its own before it is killed.
constexpr int kMillisecondsToEndAfterStop = 2000;

// A planner that ends closes the connection a moment before its end can be seen.
constexpr int kMillisecondsToSeeTheEnd = 1000;

using NameBlock = std::array<char, 1024>;

pid_t planner = 0;     // 0 once it has been reaped
int planner_end = -1;  // readable once the planner has ended
int msgsock = -1;
std::vector<int> gtarqnum;  // the composite variables that travel with a state
std::unordered_map<std::string, int> fact_of_name;
double seconds_waited = 0;  // waiting takes no CPU time, so it is counted here against -cputime

[[noreturn]] void fail_on_planner(const std::string& fault) {
  if (planner != 0) {
    kill(planner, SIGKILL);
    reap_child(planner);
  }
  fail("\nThe outside planner %s.\n", fault.c_str());
}

[[noreturn]] void fail_on_ended_planner() {
  const std::optional<int> status = reap_child(std::exchange(planner, 0)).exit_status;
  const std::string how = status ? formatted(", with status %d", *status) : ", by a signal";
  fail_on_planner((msgsock < 0 ? "ended before it connected" : "has ended") + how);
}

[[noreturn]] void fail_on_closed_connection() {
  pollfd end = {.fd = planner_end, .events = POLLIN, .revents = 0};
  if (poll(&end, 1, kMillisecondsToSeeTheEnd) > 0) fail_on_ended_planner();
  fail_on_planner("has closed the connection");
}

double seconds_allowed() {
  if (Brel.max_cputime <= 0) return kLongestSilence;
  return std::clamp(Brel.max_cputime - cpu_seconds_since_start() - seconds_waited, 0.0, kLongestSilence);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class Awaited { Ready, PlannerEnded };

// Waits for `events` on `descriptor` (none if it is -1) or for the end of the planner, whichever
// comes first. Ends the run when neither comes in the time allowed, which `deed` names.
Awaited await(int descriptor, short events, const char* deed) {
  const double allowed = seconds_allowed();
  const auto start = std::chrono::steady_clock::now();
  std::array<pollfd, 2> watched = {
      {{.fd = descriptor, .events = events, .revents = 0}, {.fd = planner_end, .events = POLLIN, .revents = 0}}};
  int ready = 0;
  do {
    const double left = std::max(0.0, allowed - seconds_since(start));
    ready = poll(watched.data(), watched.size(), static_cast<int>(std::ceil(left * 1000)));
  } while (ready < 0 && errno == EINTR);
  seconds_waited += seconds_since(start);

  if (ready < 0) fail_on_planner(formatted("could not be waited for: %s", std::strerror(errno)));
  if (ready == 0) fail_on_planner(formatted("did not %s within %.1f seconds", deed, allowed));
  return watched[0].revents != 0 ? Awaited::Ready : Awaited::PlannerEnded;
}

void remove_stale_socket_file() {
  struct stat status = {};
  if (lstat(kSocketName, &status) == 0 && S_ISSOCK(status.st_mode)) unlink(kSocketName);
}

int open_listening_socket() {
  const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) fail_on_stderr("opening stream socket: %s\n", std::strerror(errno));
  remove_stale_socket_file();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::ranges::copy(kSocketName, address.sun_path);
  if (bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    fail_on_stderr("binding: %s\n", std::strerror(errno));
  }
  remove_file_at_end(kSocketName);
  std::printf("Socket has name %s\n", kSocketName);
  listen(sock, kBacklog);
  return sock;
}

// The planner keeps the default of every child: it dies with Korvex, however Korvex ends.
void start_planner(const std::string& program) {
  planner = fork_child();
  if (planner == 0) {
    execlp(program.c_str(), program.c_str(), gcmd_line.ops_file_name.c_str(), gcmd_line.fct_file_name.c_str(), nullptr);
    fail_on_stderr("%s: %s\n", program.c_str(), std::strerror(errno));
  }
  // Called directly, since some versions of the C library declare it without C linkage.
  planner_end = static_cast<int>(syscall(SYS_pidfd_open, planner, 0));
  if (planner_end < 0) fail_on_planner(formatted("cannot be watched: %s", std::strerror(errno)));
}

int await_connection(int sock) {
  if (await(sock, POLLIN, "connect") == Awaited::PlannerEnded) fail_on_ended_planner();
  const int connection = accept4(sock, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) fail_on_planner(formatted("could not be connected: %s", std::strerror(errno)));
  return connection;
}

// Moves all of `bytes` in steps of `step`, which sends or receives what it can without blocking.
// Each step that moves something is a sign of life. What a planner sent before it ended is still read.
template <class Byte, class Step>
void transfer(std::span<Byte> bytes, const Step& step, short events, const char* deed) {
  while (!bytes.empty()) {
    const ssize_t count = step(bytes);
    if (count > 0) {
      bytes = bytes.subspan(count);
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
      fail_on_closed_connection();
    } else if (await(msgsock, events, deed) == Awaited::PlannerEnded) {
      fail_on_ended_planner();
    }
  }
}

template <class Item>
void send_item(const Item& item) {
  const auto step = [](std::span<const std::byte> bytes) {
    return send(msgsock, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  };
  transfer(std::as_bytes(std::span(&item, 1)), step, POLLOUT, "read what was sent");
}

template <class Item>
Item receive_item() {
  Item item = {};
  const auto step = [](std::span<std::byte> bytes) { return recv(msgsock, bytes.data(), bytes.size(), MSG_DONTWAIT); };
  transfer(std::as_writable_bytes(std::span(&item, 1)), step, POLLIN, "answer");
  return item;
}

int receive_number(const char* what, int most) {
  const int number = receive_item<int>();
  if (number < 0 || number > most) fail_on_planner(formatted("sent %d as %s, outside 0 to %d", number, what, most));
  return number;
}

void send_name(const std::string& name) {
  NameBlock block = {};
  name.copy(block.data(), block.size() - 1);
  send_item(block);
}

std::string upper_case(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

int receive_fact() {
  NameBlock block = receive_item<NameBlock>();
  block.back() = '\0';
  const auto found = fact_of_name.find(upper_case(block.data()));
  if (found == fact_of_name.end()) fail_on_planner(formatted("sent the unknown fact \"%s\"", block.data()));
  return found->second;
}

void send_state(const State& state) {
  send_item(size_of(state.F));
  for (const int fact : state.F) send_name(print_ft_name_string(fact));
  for (const int variable : gtarqnum) send_item(variable < size_of(state.V) ? state.V[variable] : 0.0F);
}

void sendNumericInfo() {
  send_item(size_of(gfullnum_initial));
  for (const Fluent& fluent : gfullnum_initial) {
    if (fluent.function <= kFirstRoadTotalTimeFunction) continue;  // built in
    std::string name = gfunctions[fluent.function].name;
    for (int i = 0; i < gfunctions[fluent.function].arity(); ++i) name += " " + gconstants[fluent.args[i]];
    send_name(name);
  }
  std::printf("gnum_fullnum_initial = %d\n", size_of(gfullnum_initial));

  gtarqnum.resize(receive_number("a count of values", kMaxValues));
  for (int& variable : gtarqnum) variable = receive_number("the index of a value", size_of(ginitial_state.V) - 1);
}

}  // namespace

void serverTarq() {
  const std::string program = outside_planner_path();
  if (program.empty()) fail_on_planner("is not set: name it in KORVEX_OUTSIDE_PLANNER_PATH");
  const int sock = open_listening_socket();
  start_planner(program);
  msgsock = await_connection(sock);

  // There is only one connection, so the file can go now.
  close(sock);
  unlink(kSocketName);
  remove_file_at_end(nullptr);

  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    fact_of_name.try_emplace(upper_case(print_ft_name_string(fact)), fact);
  }
  sendNumericInfo();
}

int call_Tarq_service(const State& start, const State& goal, State& end_state) {
  send_item(kRequest);
  send_state(start);
  send_state(goal);
  const int result = receive_item<int>();
  if (result <= 0) return result;

  end_state.F.resize(receive_number("a count of facts", size_of(gft_conn)));
  for (int& fact : end_state.F) fact = receive_fact();
  end_state.V = start.V;
  for (const int variable : gtarqnum) end_state.V[variable] = receive_item<float>();
  return result;
}

void calloff_Tarq_service() { send_item(kStop); }

void shutdownServer() {
  close(msgsock);
  pollfd end = {.fd = planner_end, .events = POLLIN, .revents = 0};
  if (poll(&end, 1, kMillisecondsToEndAfterStop) <= 0) kill(planner, SIGKILL);
  reap_child(std::exchange(planner, 0));
  close(planner_end);
}

}  // namespace korvex

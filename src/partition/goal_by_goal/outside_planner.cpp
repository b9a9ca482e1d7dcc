#include "partition/goal_by_goal/outside_planner.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "frontend/connectivity.h"
#include "frontend/numeric/initial_fluents.h"
#include "localsearch/names.h"
#include "pddl/grounding/name_tables.h"
#include "support/child_process.h"
#include "support/containers.h"
#include "support/fatal.h"
#include "support/formatted.h"
#include "support/options.h"
#include "support/settings.h"

namespace korvex {
namespace {

constexpr char kSocketName[] = "espIPC";
constexpr int kBacklog = 5;
constexpr int kPollMilliseconds = 20;
constexpr int kMaxValues = 1000;
constexpr int kRequest = 1;
constexpr int kStop = -1;

using NameBlock = std::array<char, 1024>;

pid_t planner = 0;  // 0 once it has been reaped
int msgsock = -1;
std::vector<int> gtarqnum;  // the composite variables that travel with a state
std::unordered_map<std::string, int> fact_of_name;

[[noreturn]] void fail_on_planner(const std::string& fault) {
  if (planner != 0) {
    kill(planner, SIGKILL);
    reap_child(planner);
  }
  fail("\nThe outside planner %s.\n", fault.c_str());
}

void remove_socket_file() {
  struct stat status = {};
  if (lstat(kSocketName, &status) == 0 && S_ISSOCK(status.st_mode)) unlink(kSocketName);
}

int open_listening_socket() {
  const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) fail_on_stderr("opening stream socket: %s\n", std::strerror(errno));
  remove_socket_file();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::ranges::copy(kSocketName, address.sun_path);
  if (bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    fail_on_stderr("binding: %s\n", std::strerror(errno));
  }
  std::printf("Socket has name %s\n", kSocketName);
  listen(sock, kBacklog);
  return sock;
}

void start_planner(const std::string& program) {
  planner = fork_child();
  if (planner != 0) return;
  prctl(PR_SET_PDEATHSIG, 0);  // it may have a plan to write after the stop request
  execlp(program.c_str(), program.c_str(), gcmd_line.ops_file_name.c_str(), gcmd_line.fct_file_name.c_str(), nullptr);
  fail_on_stderr("%s: %s\n", program.c_str(), std::strerror(errno));
}

// Gives -1 when the planner ends without having connected.
int await_connection(int sock) {
  pollfd listener = {.fd = sock, .events = POLLIN, .revents = 0};
  while (planner != 0) {
    if (waitpid(planner, nullptr, WNOHANG) != 0) planner = 0;
    if (poll(&listener, 1, kPollMilliseconds) > 0) return accept(sock, nullptr, nullptr);
  }
  return -1;
}

template <class Item>
void send_item(const Item& item) {
  if (!write_fully(msgsock, std::as_bytes(std::span(&item, 1)))) fail_on_planner("has closed the connection");
}

template <class Item>
Item receive_item() {
  Item item = {};
  if (!read_fully(msgsock, std::as_writable_bytes(std::span(&item, 1)))) fail_on_planner("has closed the connection");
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

  // There is only one connection, so the file can go now, and no later end of the run leaves it behind.
  close(sock);
  remove_socket_file();
  if (msgsock < 0) fail_on_planner("ended before it connected");

  std::signal(SIGPIPE, SIG_IGN);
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

void shutdownServer() { close(msgsock); }

}  // namespace korvex

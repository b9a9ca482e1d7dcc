// Stands in for the outside planner of `-tarqesp`. It answers each request with the goal itself as
// the end state and prints what it was asked. STAND_IN_FAULT names a way to misbehave, and
// STAND_IN_SIGNAL the signal that it sends Korvex. It writes its process id to "planner.pid".
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Name = std::array<char, 1024>;

constexpr int kBuiltInVariables = 3;         // counted by the set-up, but not named
constexpr unsigned kSecondsOfHanging = 300;  // longer than any test; Korvex is to end it first

const int peer = socket(AF_UNIX, SOCK_STREAM, 0);

bool has_fault(std::string_view fault) {
  const char* wanted = std::getenv("STAND_IN_FAULT");
  return wanted && wanted == fault;
}

void hang() {
  sleep(kSecondsOfHanging);
  std::exit(1);
}

// The fault "hangs MOMENT" hangs there, and "signals MOMENT" first sends Korvex that signal.
void misbehave_at(const std::string& moment) {
  if (has_fault("signals " + moment)) {
    kill(getppid(), std::atoi(std::getenv("STAND_IN_SIGNAL")));
    hang();
  }
  if (has_fault("hangs " + moment)) hang();
}

void write_process_id() {
  FILE* file = std::fopen("planner.pid", "w");
  std::fprintf(file, "%d\n", getpid());
  std::fclose(file);
}

template <class Item>
Item receive() {
  Item item = {};
  if (recv(peer, &item, sizeof item, MSG_WAITALL) != sizeof item) std::exit(1);
  return item;
}

template <class Item>
void put(const Item& item) {
  if (send(peer, &item, sizeof item, 0) != sizeof item) std::exit(1);
}

std::vector<Name> receive_state(const char* label) {
  std::vector<Name> facts(receive<int>());
  std::printf("\nstand-in %s:", label);
  for (Name& fact : facts) std::printf(" %s", (fact = receive<Name>()).data());
  std::printf(" value %g\n", receive<float>());
  return facts;
}

void reply(std::vector<Name> facts) {
  put(has_fault("no plan") ? 0 : 1);
  if (has_fault("no plan")) return;
  put(has_fault("fact count") ? 1 << 30 : static_cast<int>(facts.size()));
  if (has_fault("short reply")) std::exit(0);
  for (Name& fact : facts) {
    for (char& c : fact) c = has_fault("fact name") ? 'x' : static_cast<char>(std::tolower(c));
    put(fact);
  }
  put(42.0F);
}

}  // namespace

int main(int argc, char**) {
  write_process_id();
  const sockaddr_un address = {AF_UNIX, "espIPC"};
  if (argc != 3 || has_fault("no connection")) return 1;
  misbehave_at("before connecting");
  if (connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || has_fault("dies")) return 1;
  if (has_fault("closes the connection")) {
    shutdown(peer, SHUT_RDWR);
    hang();
  }
  misbehave_at("after connecting");
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  const int variables = receive<int>();
  for (int i = kBuiltInVariables; i < variables; ++i) std::printf("\nstand-in fluent: %s\n", receive<Name>().data());
  put(has_fault("value count") ? 1001 : 1);
  put(has_fault("value index") ? 1 << 30 : variables - 1);
  misbehave_at("after the set-up");
  while (receive<int>() == 1) {
    receive_state("start");
    reply(receive_state("goal"));
  }
  misbehave_at("after the stop request");
}

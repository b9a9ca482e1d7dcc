/*
 * Searches one happening for two updates or events that exclude each other and describes the first
 * clash it finds. The searches run over a sorted copy of the updates: by cell for double updates
 * and changed operands, then by symbol for what a step mentions. Each search depends on its own
 * sort order.
 */
#include "plans/check/interference.h"

#include <vector>

namespace korvex::stated {
namespace {

int cell_of(const Update& update) { return update.change->cell; }
int symbol_of(const Update& update) { return instantiation().formulas.cell_tuples().symbol(cell_of(update)); }

std::string clash(const Update& update, const Event& other) {
  return describe(*update.event) + " interferes with " + describe(other) + " over " +
         instantiation().formulas.cell_name(cell_of(update));
}

// These commute: 5 + 2 - 3 is 4 in either order. An assignment or a scaling would make the result
// depend on the order.
bool is_additive(ChangeKind kind) { return kind == ChangeKind::Increase || kind == ChangeKind::Decrease; }

// For two updates of one cell.
bool are_compatible(const Update& a, const Update& b) {
  if (a.change->is_numeric()) return is_additive(a.change->kind) && is_additive(b.change->kind);
  // Opposite changes of an atom are let through within one event or between two timed literals;
  // `apply_updates` then lets the add win.
  const bool both_literals = a.event->literal && b.event->literal;
  return a.change->kind == b.change->kind || a.event == b.event || both_literals;
}

std::string find_double_update(std::span<const Update> by_cell) {
  for (std::size_t i = 0; i < by_cell.size(); ++i) {
    // Equal cells are neighbours after sorting, so the inner loop can stop at the first other
    // cell.
    for (std::size_t j = i + 1; j < by_cell.size() && cell_of(by_cell[j]) == cell_of(by_cell[i]); ++j) {
      if (!are_compatible(by_cell[i], by_cell[j])) return clash(by_cell[i], *by_cell[j].event);
    }
  }
  return "";
}

// The values were worked out before any update, so if another event writes a cell that a value
// reads, the result would depend on which came first.
std::string find_changed_operand(std::span<const Update> by_cell) {
  std::vector<int> read;
  for (const Update& reader : by_cell) {
    if (!reader.change->is_numeric()) continue;
    read.clear();
    instantiation().formulas.collect_term_cells(reader.change->value, read);
    for (const int cell : read) {
      for (const Update& writer : std::ranges::equal_range(by_cell, cell, {}, cell_of)) {
        if (writer.event != reader.event) return clash(writer, *reader.event);
      }
    }
  }
  return "";
}

// A variable in the pattern stands for every object its type admits, while any other place must be
// that very object.
bool covers(std::span<const int> pattern, int cell) {
  return std::ranges::equal(pattern, instantiation().formulas.cell_tuples().arguments(cell), [](int place, int object) {
    return is_variable(place) ? gstated.admits(decode_variable(place), object) : place == object;
  });
}

std::string find_changed_mention(const Event& reader, std::span<const Update> by_symbol) {
  const TupleTable mentioned = instantiation().mentions(*reader.execution->step, reader.phase);
  for (int pattern = 0; pattern < mentioned.size(); ++pattern) {
    for (const Update& writer : std::ranges::equal_range(by_symbol, mentioned.symbol(pattern), {}, symbol_of)) {
      // An event may change what it reads itself.
      if (writer.event != &reader && covers(mentioned.arguments(pattern), cell_of(writer)))
        return clash(writer, reader);
    }
  }
  return "";
}

}  // namespace

std::string find_interference(std::span<const Event> events, std::span<const Update> updates) {
  std::vector<Update> sorted(updates.begin(), updates.end());
  std::ranges::sort(sorted, {}, cell_of);
  std::string fault = find_double_update(sorted);
  if (!fault.empty() || events.size() == 1) return fault;

  fault = find_changed_operand(sorted);
  std::ranges::sort(sorted, {}, symbol_of);
  for (const Event& event : events) {
    // Timed literals have no formulas to read, but their updates still count as writers.
    if (fault.empty() && event.execution) fault = find_changed_mention(event, sorted);
  }
  return fault;
}

}  // namespace korvex::stated

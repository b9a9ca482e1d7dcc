#include "frontend/effect_views.h"

#include <vector>

#include "frontend/connectivity.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

struct EffectListView {
  std::vector<int> pcs_start;
  std::vector<int> adds_end;
  std::vector<int> dels_end;
  SpecialFacts special;
  bool has_special = false;
};

std::vector<EffectListView> vask_gef_conn;
std::vector<EffectListView> s_gef_conn;
bool durative_view_installed = true;

// Each fact is listed once, because the searches count conditions against the facts' own lists.
template <class... Lists>
std::vector<int> facts_of(const Lists&... lists) {
  std::vector<int> facts;
  for (const std::vector<int>* list : {&lists...}) {
    for (const int entry : *list) {
      if (!is_numeric_entry(entry)) push_unique(facts, entry);
    }
  }
  return facts;
}

void install(const std::vector<EffectListView>& views, const char* name) {
  if (views.size() != gef_conn.size()) fail("error: %s null\n", name);
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    EfConn& effect = gef_conn[ef];
    effect.pcs_start = views[ef].pcs_start;
    effect.adds_end = views[ef].adds_end;
    effect.dels_end = views[ef].dels_end;
    effect.special = views[ef].special;
    effect.has_special = views[ef].has_special;
  }
}

}  // namespace

void save_vask_gef_conn() {
  vask_gef_conn.clear();
  for (const EfConn& effect : gef_conn) {
    vask_gef_conn.push_back({effect.pcs_start, effect.adds_end, effect.dels_end, effect.special, effect.has_special});
  }
  durative_view_installed = true;
}

void strips_gef_conn() {
  s_gef_conn.clear();
  for (const EfConn& effect : gef_conn) {
    EffectListView& view = s_gef_conn.emplace_back();
    view.pcs_start = facts_of(effect.pcs_start, effect.special.pcs_overall, effect.special.pcs_end);
    view.adds_end = facts_of(effect.adds_end, effect.special.adds_start);
    view.dels_end = facts_of(effect.dels_end, effect.special.dels_start);
  }
}

void load_qet_gef_conn() {
  if (durative_view_installed) install(s_gef_conn, "s_gef_conn");
  durative_view_installed = false;
}

void load_vask_gef_conn() {
  if (!durative_view_installed) install(vask_gef_conn, "vask_gef_conn");
  durative_view_installed = true;
}

}  // namespace korvex

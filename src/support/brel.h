// `Brel`, the record of the run: what the task declares, how it was classified, the options that
// tune the searches with their presets, and the counters of the local search. Every folder reads
// it. A child process works on its own copy.
#pragma once

#include "support/domain_class.h"

namespace korvex {

enum class SearchMode { Local = 1, BestFirst = 30, Partitioned = 50 };

// How the local search splits the goal, if at all.
enum class EspSearch {
  None = 0,
  Local = 1,           // -esp
  Forward = 2,         // -hillesp
  Stochastic = 3,      // -stoesp
  OutsidePlanner = 4,  // -tarqesp
  FinalRepair = 5,     // only in the child that repairs the joined plan
};

// The plan that a try of the local search starts from.
enum class StartPlan { OneAchieverPerGoal = 0, Empty = 3, Random = 4, Stored = 5 };

enum class PlanningTechnique { HillClimbing = 0, BestFirst = 1, GraphDistance = 2 };

// How the local search counts the cost and the duration of an action.
enum class CostTimeMode { AllOne = 0, AsStated = 1, NoneNegative = 2 };

// Where the action graph asks how two actions interfere, so that they may overlap.
enum class TemporalSetting { Nowhere = 0, InOrderings = 1, InEstimatesToo = 2 };

struct RunRecord {
  // What the task declares or was seen to use.
  bool adl = false;
  bool negative_preconditions = false;
  bool fluents = false;
  bool durative_actions = false;
  bool timed_initial_literals = false;  // the problem states one; declaring the requirement alone costs nothing
  bool derived_predicates = false;
  bool preferences = false;
  bool constraints = false;

  // The road.
  DomainClass domain_class = DomainClass::General;
  int domain_subclass = 0;
  bool dis_road = false;  // the numeric road
  SearchMode search_mode = SearchMode::Partitioned;
  EspSearch esp_search = EspSearch::None;
  PlanningTechnique planning_technique = PlanningTechnique::HillClimbing;
  bool try_bestfirst = true;

  // Limits and output.
  float max_cputime = -1;  // seconds; 0 or less for none
  bool verbose = true;
  int info_search = 0;  // how much the searches trace, at most 5
  bool noout = false;
  bool validate = false;

  // What the first front end found.
  bool durative = false;
  bool variable_durations = false;  // some duration reads a fluent that actions change
  bool same_objects = false;
  float min_action_time = 0;
  int dummy_fact = 0;  // -1 when there is none

  // Plan quality.
  bool maximize = false;
  bool temporal = false;  // the makespan matters
  bool total_time_goal = false;
  CostTimeMode cost_time_mode = CostTimeMode::AsStated;
  float weight_cost = 0.5;
  float weight_time = 0;
  float curr_weight_cost = 0;
  float curr_weight_time = 0;

  // Local search: tries and restarts.
  int max_num_tries = 50;
  int max_num_flips = 500;  // steps of the first try
  float flips_growth = 1.1F;
  int max_num_solutions = 0;
  StartPlan init_plan_method = StartPlan::Empty;
  StartPlan init_plan_used = StartPlan::OneAchieverPerGoal;

  // Local search: choosing a move.
  int noise = 10;  // a random move is taken in `noise` of `noise_base` draws
  int init_noise = 10;
  int noise_base = 100;
  bool static_noise = true;
  int tabu_mode = 0;
  int tabu_length = 0;
  int init_tabu_length = 0;
  float tabu_penalty = 0.1F;
  int inc_choice = 2;
  int inc_choice_after_sol = 0;
  float threat_weight = 1;
  int max_neighb_size = 100;
  bool insert_at_fact_level = true;

  // Local search: evaluating a move.
  int heuristic = 6;
  int evaluation_function = 1;
  int cri_precond = 6;
  int advanced_temporal_setting = 0;
  bool relaxed_examination = false;
  bool removal_counts_cost = true;
  bool verify_init = false;
  bool verify_af = false;
  bool ri_list = false;
  float ins_weight_prec = 1;
  float ins_weight_mutex = 1;
  float ins_weight_effect = 0;
  float rem_weight_prec = 0;
  float rem_weight_mutex = 0;
  float rem_weight_effect = 1;

  // Local search: Lagrange multipliers.
  int lagrange = 0;
  bool lm_multilevel = false;
  float lm_incr_prec = 0.001F;
  float lm_decr_prec = 0.0000005F;
  float goal_weight = 1;
  bool weights_changed = false;

  // Local search: the action graph.
  bool lowmemory = false;
  TemporalSetting temporal_setting = TemporalSetting::InOrderings;
  int mutex_level = 1;
  int curr_plan_length = 0;  // the goal level
  int max_level = 0;
  int init_max_level = 0;
  int num_actions = 0;
  int num_incons = 0;
  float total_cost = 0;
  float total_time = 0;

  // Local search: progress.
  int num_steps = 0;
  int num_solutions = 0;
  int stored_plan_length = 0;
  float best_cost = 100000;
  float best_time = 0;
  int stuck_level = 0;  // the last unsupported fact that had no repair
  int stuck_fact = 0;
  bool stuck = false;  // the same one twice in a row
};

inline RunRecord Brel;

// Set when the first road computes mutual exclusions, which the action graph needs.
inline bool ComputeMutex = false;

inline bool has_preferences_or_constraints() { return Brel.preferences || Brel.constraints; }

// Whether the options replace the first road's search by best-first search, where they can.
inline bool asks_for_best_first_only() { return Brel.try_bestfirst && Brel.max_num_tries == 0; }

// Whether the searches' traces of this level are on.
inline bool traces_at(int level) { return Brel.verbose && Brel.info_search >= level; }

}  // namespace korvex

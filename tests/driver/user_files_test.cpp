// The files that the user names are kept: the task is never overwritten, an old plan outlives a
// failed write, and a plan sent to standard output arrives whole.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

const Task kKettle = {
    "(define (domain kettle) (:requirements :durative-actions) (:predicates (filled) (boiled))"
    " (:durative-action fill :parameters () :duration (= ?duration 2) :condition (and) :effect (at end (filled)))"
    " (:durative-action boil :parameters () :duration (= ?duration 3) :condition (at start (filled))"
    "  :effect (at end (boiled))))",
    "(define (problem tea) (:domain kettle) (:init) (:goal (boiled)))"};

// The numeric road's compact writer, with its messages on standard error, and the action graph's,
// with them on standard output.
struct Road {
  const char* name;
  Task task;
  Words options;
};

std::vector<Road> roads() {
  return {{"numeric", kKettle, {}}, {"action graph", stored_task("tidal_timeline"), {"-local"}}};
}

Words arguments_for(const Road& road, std::string_view out) {
  Words arguments = {"-o", "domain.pddl", "-f", "problem.pddl", "-seed", "1", "-out", std::string(out)};
  arguments.insert(arguments.end(), road.options.begin(), road.options.end());
  return arguments;
}

// How a shell runs the road: after `setup`, by way of `launcher` when that is given (a program with
// its words, such as "unshare -m", that runs the shell), and followed by `afterwards`, which sees
// what the setup made, such as the mounts of a namespace of its own.
struct ShellRun {
  std::string setup;
  Words launcher = {};
  std::string afterwards = {};
  std::string judged = {};  // the plan file to judge, when it is not the one that the road writes
};

// The messages come through a pipe to a process that the setup does not bind, followed by
// "status N".
Outcome run_in_shell(const Workspace& workspace, const Road& road, const std::string& out, const ShellRun& run) {
  std::string command = "{ (" + run.setup + " && exec " + KORVEX_PROGRAM;
  for (const std::string& word : arguments_for(road, out)) command += " " + word;
  command += ") 2>&1; echo status $?; " + run.afterwards + " } | cat";
  Words launcher = run.launcher;
  launcher.insert(launcher.end(), {"/bin/sh", "-c", command});
  Outcome outcome = workspace.execute(launcher.front().c_str(), Words(launcher.begin() + 1, launcher.end()));
  const size_t mark = outcome.out.rfind("\nstatus ");
  outcome.status = mark == std::string::npos ? -1 : std::stoi(outcome.out.substr(mark + 8));
  const std::string plan_file = run.judged.empty() ? out : run.judged;
  outcome.plan = workspace.read(plan_file);
  if (outcome.plan) outcome.verdict = workspace.judge(plan_file);
  return outcome;
}

// Runs the road under `ulimit -f BLOCKS`, as on a disk with that much room.
Outcome run_with_file_limit(const Workspace& workspace, const Road& road, const std::string& out, const char* blocks) {
  return run_in_shell(workspace, road, out, {.setup = std::string("ulimit -f ") + blocks});
}

bool set_immutable(const std::filesystem::path& folder, bool immutable) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  close(descriptor);
  return done;
}

// A folder in which no new file can be made, while the files in it can be written: one without the
// right to write to it, or, for root, who passes over that right, an immutable one.
struct SealedFolder {
  std::filesystem::path folder;
  bool sealed = false;

  explicit SealedFolder(std::filesystem::path path) : folder(std::move(path)) {
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    if (geteuid() == 0) set_immutable(folder, true);
    const std::filesystem::path probe = folder / "probe";
    const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    sealed = descriptor < 0;
    if (!sealed) {
      close(descriptor);
      unlink(probe.c_str());
    }
  }
  ~SealedFolder() {
    set_immutable(folder, false);
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
  }
  SealedFolder(const SealedFolder&) = delete;
  SealedFolder& operator=(const SealedFolder&) = delete;
};

// The rows of a table, some of which need a sealed folder. Where none can be sealed, those rows are
// left out one by one and named, and the test counts as skipped only where no row ran.
class SealedRows {
 public:
  void leave_out(std::string row) { left_out_.push_back(std::move(row)); }
  void ran() { ++ran_; }

  // Called last in the test.
  void finish() const {
    if (left_out_.empty()) return;
    std::string names;
    for (const std::string& row : left_out_) names += (names.empty() ? "" : "; ") + row;
    const std::string report = "no folder to seal for " + names;
    if (ran_ == 0) GTEST_SKIP() << report;
    ::testing::Test::RecordProperty("left_out", report);
    std::printf("left out, as %s\n", report.c_str());
  }

 private:
  Words left_out_;
  int ran_ = 0;
};

// The names in a folder, but for the program's messages, which the harness writes there.
std::set<std::string> entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  names.erase("stdout.txt");
  names.erase("stderr.txt");
  return names;
}

// Where the link points, or nothing when the file is none.
std::filesystem::path link_of(const std::filesystem::path& file) {
  std::error_code not_a_link;
  return std::filesystem::read_symlink(file, not_a_link);
}

const std::string kLongestName(255, 'p');  // as long as a name may be on most file systems

TEST(UserFiles, ThePlanNeverTakesThePlaceOfTheTask) {
  const struct {
    const char* out;
    const char* named;  // the input file that the message names
  } cases[] = {
      {"domain.pddl", "domain.pddl"},    {"problem.pddl", "problem.pddl"}, {"./problem.pddl", "problem.pddl"},
      {"symbolic.pddl", "problem.pddl"}, {"hard.pddl", "domain.pddl"},
  };
  for (const Road& road : roads()) {
    for (const auto& [out, named] : cases) {
      SCOPED_TRACE(std::string(road.name) + " -out " + out);
      const Workspace workspace(road.task);
      std::filesystem::create_symlink("problem.pddl", workspace.path("symbolic.pddl"));
      std::filesystem::create_hard_link(workspace.path("domain.pddl"), workspace.path("hard.pddl"));
      const Outcome outcome = workspace.run(arguments_for(road, out), "plan.txt");
      EXPECT_EQ(outcome.status, 1);
      EXPECT_THAT(outcome.out + outcome.err, HasSubstr(out));
      EXPECT_THAT(outcome.out + outcome.err, HasSubstr(std::string(" ") + named));
      EXPECT_THAT(outcome.out + outcome.err, ::testing::Not(HasSubstr("Solution found.")));
      EXPECT_EQ(workspace.read("domain.pddl"), road.task.domain);
      EXPECT_EQ(workspace.read("problem.pddl"), road.task.problem);
    }
  }
}

// A domain that could not be opened was named without the reason, so that a missing file and an
// unreadable one looked alike.
TEST(UserFiles, ADomainThatCannotBeOpenedIsNamedWithTheReason) {
  const struct {
    const char* domain;
    const char* message;
  } cases[] = {
      {"missing.pddl", "Can not open missing.pddl\nNo such file or directory"},
      {"problem.pddl/domain.pddl", "Can not open problem.pddl/domain.pddl\nNot a directory"},
  };
  std::vector<Road> tasks = roads();
  tasks.push_back({"first", stored_task("canal"), {}});
  for (const Road& road : tasks) {
    for (const auto& [domain, message] : cases) {
      SCOPED_TRACE(std::string(road.name) + " -o " + domain);
      Words arguments = arguments_for(road, "plan.txt");
      arguments[1] = domain;
      EXPECT_TRUE(EndsWithoutPlan(Workspace(road.task).run(arguments, "plan.txt"), 1, message));
    }
  }
}

// The action graph's writer names its file after the problem's when -out is not given.
TEST(UserFiles, APlanFileNamedByTheWriterNeverTakesThePlaceOfTheTask) {
  const Task task = stored_task("tidal_timeline");
  const Workspace workspace;
  workspace.write("problem.pddl.soln", task.domain);
  workspace.write("problem.pddl", task.problem);
  const Outcome outcome = workspace.run({"-o", "problem.pddl.soln", "-f", "problem.pddl", "-local"});
  EXPECT_TRUE(EndsWithoutPlan(outcome, 1, "The plan file problem.pddl.soln is the domain file problem.pddl.soln"));
  EXPECT_EQ(workspace.read("problem.pddl.soln"), task.domain);
}

// Standard output is a file that the progress lines have already been written to.
TEST(UserFiles, APlanSentToStandardOutputArrivesWholeAfterTheProgress) {
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const Workspace workspace(road.task);
    const Outcome outcome = workspace.run(arguments_for(road, "/dev/stdout"));
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;

    const size_t start = outcome.out.find("\n; Time ");
    ASSERT_NE(start, std::string::npos) << outcome.out;
    const size_t end = outcome.out.find("\nSolution found.", start);
    workspace.write("plan.txt", outcome.out.substr(start, end == std::string::npos ? end : end - start));
    Outcome shown = outcome;
    shown.plan = workspace.read("plan.txt");
    shown.verdict = workspace.judge("plan.txt");
    EXPECT_TRUE(IsSolved(shown));
    EXPECT_THAT(shown.plan.value(),
                ::testing::ContainsRegex("\n; MetricValue[^\n]*\n(; PlanningTechnique [^\n]*\n)?\n"));
  }
}

// Writing a file of any size fails, as on a full disk. The messages come through a pipe to a
// process that the limit does not bind.
TEST(UserFiles, AFailedWriteKeepsTheOldPlan) {
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const Workspace workspace(road.task);
    workspace.write("keep.plan", "KEEP\n");
    std::string command = "{ (ulimit -f 0; exec ";
    command += KORVEX_PROGRAM;
    for (const std::string& word : arguments_for(road, "keep.plan")) command += " " + word;
    command += ") 2>&1; echo status $?; } | cat";
    const Outcome outcome = workspace.execute("/bin/sh", {"-c", command});
    EXPECT_THAT(outcome.out, HasSubstr("Error opening output file: keep.plan: File too large"));
    EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("write permission")));
    EXPECT_THAT(outcome.out, ::testing::EndsWith("\nstatus 1\n"));
    EXPECT_EQ(workspace.read("keep.plan"), "KEEP\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workspace.path()), {}), 5) << "a file left behind";
  }
}

// As on a full disk, over an old plan that is replaced, one under a name that leaves no room for a
// longer one beside it, and one in a folder that admits no new file, so that it can only be written over.
TEST(UserFiles, AFailedWriteKeepsTheOldPlanWhereverItLies) {
  const struct {
    const char* name;
    const char* folder;  // made, and sealed, unless empty
    std::string file;
    const char* out;  // or `file`
  } cases[] = {
      {"a name of 248 characters", "", std::string(248, 'q'), nullptr},
      {"a name of 255 characters", "", kLongestName, nullptr},
      {"a folder that admits no new file", "ro", "ro/plan.txt", nullptr},
      {"a link into a folder that admits no new file", "ro", "ro/plan.txt", "link.txt"},
      {"a long name in a folder that admits no new file", "ro", "ro/" + kLongestName, nullptr},
  };
  SealedRows rows;
  for (const Road& road : roads()) {
    for (const auto& [name, folder, file, out] : cases) {
      const std::string row = std::string(road.name) + ", " + name;
      SCOPED_TRACE(row);
      const Workspace workspace(road.task);
      if (*folder != '\0') std::filesystem::create_directory(workspace.path(folder));
      workspace.write(file, "KEEP\n");
      const std::string plan_file = out != nullptr ? out : file;
      if (out != nullptr) std::filesystem::create_symlink(file, workspace.path(out));
      std::optional<SealedFolder> sealed;
      if (*folder != '\0' && !sealed.emplace(workspace.path(folder)).sealed) {
        rows.leave_out(row);
        continue;
      }
      rows.ran();
      const std::set<std::string> before = entries(workspace.path(folder));

      const Outcome outcome = run_with_file_limit(workspace, road, plan_file, "0");
      EXPECT_EQ(outcome.status, 1) << outcome.out;
      EXPECT_THAT(outcome.out, HasSubstr("Error opening output file: " + plan_file + ": File too large"));
      EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("Solution found.")));
      EXPECT_EQ(workspace.read(file), "KEEP\n");
      EXPECT_EQ(entries(workspace.path(folder)), before) << "a file left behind, or one gone";
    }
  }
  rows.finish();
}

// The new plan replaces a longer old one, or is written over it where no file can be made beside
// it, and is cut to its own length; the old file's mode stays.
TEST(UserFiles, APlanIsWrittenWhateverTheRoomBesideTheFile) {
  const std::string old_plan(3000, '~');
  const struct {
    const char* name;
    const char* folder;  // made, and sealed, unless empty
    std::string file;
    bool old;
    const char* blocks;  // of the limit on the size of a file
  } cases[] = {
      {"a new file of 255 characters", "", kLongestName, false, "unlimited"},
      {"an old file of 255 characters", "", kLongestName, true, "unlimited"},
      {"a folder that admits no new file", "ro", "ro/plan.txt", true, "unlimited"},
      {"an old plan larger than a file may grow", "ro", "ro/plan.txt", true, "1"},
  };
  SealedRows rows;
  for (const Road& road : roads()) {
    for (const auto& [name, folder, file, old, blocks] : cases) {
      const std::string row = std::string(road.name) + ", " + name;
      SCOPED_TRACE(row);
      const Workspace workspace(road.task);
      if (*folder != '\0') std::filesystem::create_directory(workspace.path(folder));
      if (old) {
        workspace.write(file, old_plan);
        std::filesystem::permissions(workspace.path(file), std::filesystem::perms(0640));
      }
      std::optional<SealedFolder> sealed;
      if (*folder != '\0' && !sealed.emplace(workspace.path(folder)).sealed) {
        rows.leave_out(row);
        continue;
      }
      rows.ran();
      std::set<std::string> expected = entries(workspace.path(folder));
      expected.insert(std::filesystem::path(file).filename());

      const Outcome outcome = run_with_file_limit(workspace, road, file, blocks);
      EXPECT_TRUE(IsSolved(outcome));
      EXPECT_THAT(outcome.plan.value_or(""), ::testing::Not(HasSubstr("~")));
      EXPECT_EQ(entries(workspace.path(folder)), expected);
      if (old) {
        EXPECT_EQ(std::filesystem::status(workspace.path(file)).permissions(), std::filesystem::perms(0640));
      }
    }
  }
  rows.finish();
}

// A plan file that can never be written is refused before the search, as the task's reason to end
// without a plan shows, and stays as it was.
TEST(UserFiles, APlanFileThatCannotBeWrittenIsRefusedBeforeTheSearch) {
  const Task unreachable = {
      replaced(kKettle.domain, "(:predicates (filled) (boiled))", "(:predicates (filled) (boiled) (cold))"),
      replaced(kKettle.problem, "(boiled)", "(and (boiled) (cold))")};
  const struct {
    const char* out;
    const char* reason;
  } cases[] = {
      {"folder", "Is a directory"},
      {"loop", "Too many levels of symbolic links"},
      {"there", "Too many levels of symbolic links"},
      {"old.plan/plan.txt", "Not a directory"},
      {"missing/plan.txt", "No such file or directory"},
      {"sealed/plan.txt", ""},  // the reason depends on how the folder is sealed
      {"", "No such file or directory"},
  };
  std::vector<Road> tasks = roads();
  tasks.push_back({"an unreachable goal", unreachable, {}});
  SealedRows rows;
  for (const Road& road : tasks) {
    for (const auto& [out, reason] : cases) {
      const std::string row = std::string(road.name) + " -out " + out;
      SCOPED_TRACE(row);
      const Workspace workspace(road.task);
      std::filesystem::create_directory(workspace.path("folder"));
      std::filesystem::create_symlink("loop", workspace.path("loop"));
      std::filesystem::create_symlink("back", workspace.path("there"));
      std::filesystem::create_symlink("there", workspace.path("back"));
      workspace.write("old.plan", "OLD\n");
      std::filesystem::create_directory(workspace.path("sealed"));
      const SealedFolder sealed(workspace.path("sealed"));
      if (!sealed.sealed && std::string_view(out).starts_with("sealed/")) {
        rows.leave_out(row);
        continue;
      }
      rows.ran();
      const std::set<std::string> before = entries(workspace.path());

      const Outcome outcome = workspace.run(arguments_for(road, out));
      EXPECT_TRUE(EndsWithoutPlan(outcome, 1, std::string("Error opening output file: ") + out + ": " + reason));
      EXPECT_THAT(outcome.out + outcome.err, ::testing::Not(HasSubstr("Solution found.")));
      EXPECT_EQ(entries(workspace.path()), before);
      EXPECT_EQ(link_of(workspace.path("loop")), "loop");
      EXPECT_EQ(link_of(workspace.path("there")), "back");
      EXPECT_EQ(workspace.read("old.plan"), "OLD\n");
      EXPECT_TRUE(entries(workspace.path("sealed")).empty());
    }
  }
  rows.finish();
}

// The action graph's writer names its file after the problem's when -out is not given.
TEST(UserFiles, APlanFileNamedByTheWriterIsNotALinkLoopReplaced) {
  const Workspace workspace(stored_task("tidal_timeline"));
  std::filesystem::create_symlink("problem.pddl.soln", workspace.path("problem.pddl.soln"));
  const Outcome outcome = workspace.run({"-o", "domain.pddl", "-f", "problem.pddl", "-local"});
  EXPECT_TRUE(EndsWithoutPlan(outcome, 1, "Error opening output file: problem.pddl.soln: Too many levels"));
  EXPECT_THAT(outcome.out + outcome.err, ::testing::Not(HasSubstr("Solution found.")));
  EXPECT_EQ(link_of(workspace.path("problem.pddl.soln")), "problem.pddl.soln");
}

// A new file takes the old one's place: a second name of the old file keeps the old plan.
TEST(UserFiles, ReplacingThePlanFileBreaksItsHardLinksAndKeepsItsMode) {
  const Workspace workspace(kKettle);
  workspace.write("plan.txt", "OLD\n");
  std::filesystem::permissions(workspace.path("plan.txt"), std::filesystem::perms(0604));
  std::filesystem::create_hard_link(workspace.path("plan.txt"), workspace.path("other.txt"));
  const Outcome outcome = workspace.solve();
  EXPECT_TRUE(IsSolved(outcome));
  EXPECT_EQ(workspace.read("other.txt"), "OLD\n");
  EXPECT_EQ(std::filesystem::status(workspace.path("plan.txt")).permissions(), std::filesystem::perms(0604));
}

// An old plan is replaced where the link leads, and the link stays.
TEST(UserFiles, APlanReplacesTheOldOneThroughALink) {
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const Workspace workspace(road.task);
    std::filesystem::create_directory(workspace.path("plans"));
    workspace.write("plans/old.plan", "OLD\n");
    std::filesystem::create_symlink("plans/old.plan", workspace.path("plan.txt"));
    const Outcome outcome = workspace.run(arguments_for(road, "plan.txt"));
    EXPECT_TRUE(IsSolved(outcome));
    EXPECT_TRUE(std::filesystem::is_symlink(workspace.path("plan.txt")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workspace.path("plans")), {}), 1);
  }
}

// The run as a user who owns none of the files of a test, which only root may start.
Words as_another_user() { return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}; }
constexpr uid_t kOwner = 65533;  // neither that user nor the one who runs the tests

// A sticky folder, as the shared temporary folder is, lets anyone make a file in it, but lets only
// a file's owner remove or replace it; a file of mode 666 may still be written by anyone.
// A run that writes its plan, or, where `message` names why it cannot, ends with it and keeps the
// old plan.
void expect_written_or_kept(const Outcome& outcome, const char* message) {
  if (message == nullptr) {
    EXPECT_TRUE(IsSolved(outcome));
    return;
  }
  EXPECT_EQ(outcome.status, 1) << outcome.out;
  EXPECT_THAT(outcome.out, HasSubstr(message));
  EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("Solution found.")));
  EXPECT_EQ(outcome.plan, "KEEP\n");
}

TEST(UserFiles, AFileOfAnotherUserInAStickyFolderIsWrittenOver) {
  if (geteuid() != 0 || access(as_another_user().front().c_str(), X_OK) != 0) {
    GTEST_SKIP() << "running as another user needs root and setpriv";
  }
  const struct {
    std::filesystem::perms mode;
    const char* blocks;   // of the limit on the size of a file
    const char* message;  // of a run that writes no plan
  } cases[] = {
      {std::filesystem::perms(0666), "unlimited", nullptr},
      {std::filesystem::perms(0666), "0", "Error opening output file: shared/plan.txt: File too large"},
      {std::filesystem::perms(0644), "unlimited", "Error opening output file: shared/plan.txt: Permission denied"},
  };
  for (const Road& road : roads()) {
    for (const auto& [mode, blocks, message] : cases) {
      SCOPED_TRACE(std::string(road.name) + ", ulimit -f " + blocks + ", " + (message == nullptr ? "" : message));
      const Workspace workspace(road.task);
      std::filesystem::permissions(workspace.path(), std::filesystem::perms(0755));
      std::filesystem::create_directory(workspace.path("shared"));
      std::filesystem::permissions(workspace.path("shared"), std::filesystem::perms(01777));
      workspace.write("shared/plan.txt", "KEEP\n");
      ASSERT_EQ(chown(workspace.path("shared/plan.txt").c_str(), kOwner, kOwner), 0);
      std::filesystem::permissions(workspace.path("shared/plan.txt"), mode);

      const Outcome outcome =
          run_in_shell(workspace, road, "shared/plan.txt",
                       {.setup = std::string("ulimit -f ") + blocks, .launcher = as_another_user()});
      expect_written_or_kept(outcome, message);
      struct stat file = {};
      ASSERT_EQ(stat(workspace.path("shared/plan.txt").c_str(), &file), 0);
      EXPECT_EQ(file.st_uid, kOwner);
      EXPECT_EQ(std::filesystem::status(workspace.path("shared/plan.txt")).permissions(), mode);
      EXPECT_EQ(entries(workspace.path("shared")), std::set<std::string>{"plan.txt"});
    }
  }
}

// Whether this process may mount a file over another in a mount namespace of its own.
bool can_mount_files() {
  const Workspace workspace(kKettle);
  return geteuid() == 0 && access("/usr/bin/unshare", X_OK) == 0 &&
         workspace.execute("/usr/bin/unshare", {"-m", "/bin/sh", "-c", "mount --bind domain.pddl problem.pddl"})
                 .status == 0;
}

// A task whose plan fills more than the page of memory that holds a short file.
Task many_lamps() {
  constexpr int kLamps = 100;
  Task task = {
      "(define (domain lamps) (:requirements :strips) (:predicates (wired ?l) (lit ?l))"
      " (:action switch-on :parameters (?l) :precondition (wired ?l) :effect (lit ?l)))",
      "(define (problem dusk) (:domain lamps) (:objects"};
  std::string wired;
  std::string lit;
  for (int lamp = 0; lamp < kLamps; ++lamp) {
    const std::string name = " lamp-with-a-name-of-some-length-" + std::to_string(lamp);
    task.problem += name;
    wired += " (wired" + name + ")";
    lit += " (lit" + name + ")";
  }
  task.problem += ") (:init" + wired + ") (:goal (and" + lit + ")))";
  return task;
}

// A volume of 16 KB in memory, of which the old plan takes one page, and `fill` the rest.
std::string volume_in_memory(bool fill) {
  return std::string("mkdir small && mount -t tmpfs -o size=16k tmpfs small && mv volume.txt small && ") +
         (fill ? "{ dd if=/dev/zero of=small/fill bs=4k 2>/dev/null; true; } && " : "") +
         "mount --bind small/volume.txt plan.txt";
}
constexpr char kVolumeOutOfMemory[] = "cp small/volume.txt volume.txt; umount plan.txt small; rmdir small;";

// A container's volume of a single file is a file mounted on its own, which no file can replace.
TEST(UserFiles, AFileMountedOnItsOwnIsWrittenOver) {
  if (!can_mount_files()) GTEST_SKIP() << "mounting a file needs root and a mount namespace";
  const struct {
    const char* name;
    std::string setup;       // in a mount namespace of the run's own
    const char* afterwards;  // there
    bool long_plan;
    const char* message;  // of a run that writes no plan
  } cases[] = {
      {"a volume", "mount --bind volume.txt plan.txt", "", false, nullptr},
      {"a read-only volume", "mount --bind volume.txt plan.txt && mount -o remount,bind,ro plan.txt", "", false,
       "Error opening output file: plan.txt: Read-only file system"},
      {"a volume without room for the plan", "mount --bind volume.txt plan.txt && ulimit -f 0", "", false,
       "Error opening output file: plan.txt: File too large"},
      {"a volume on a disk", volume_in_memory(false), kVolumeOutOfMemory, true, nullptr},
      {"a volume on a full disk", volume_in_memory(true), kVolumeOutOfMemory, true,
       "Error opening output file: plan.txt: No space left on device"},
  };
  for (const auto& [name, setup, afterwards, long_plan, message] : cases) {
    const std::vector<Road> tasks = long_plan ? std::vector<Road>{{"numeric", many_lamps(), {}}} : roads();
    for (const Road& road : tasks) {
      SCOPED_TRACE(std::string(road.name) + ", " + name);
      const Workspace workspace(road.task);
      workspace.write("volume.txt", "KEEP\n");
      workspace.write("plan.txt", "UNDER\n");
      const std::set<std::string> before = entries(workspace.path());

      const Outcome outcome = run_in_shell(
          workspace, road, "plan.txt",
          {.setup = setup, .launcher = {"/usr/bin/unshare", "-m"}, .afterwards = afterwards, .judged = "volume.txt"});
      expect_written_or_kept(outcome, message);
      EXPECT_EQ(workspace.read("plan.txt"), "UNDER\n");
      EXPECT_EQ(entries(workspace.path()), before);
    }
  }
}

// A folder whose path, of 4080 characters, leaves room for a plan file's name of a few characters,
// but none for the longer name of a temporary file beside it.
std::filesystem::path deep_folder(const Workspace& workspace) {
  constexpr size_t kLength = 4080;
  constexpr size_t kPart = 200;  // characters of a name in the path
  std::filesystem::path folder = workspace.path();
  while (folder.native().size() + 1 + kPart < kLength) folder /= std::string(kPart, 'd');
  folder /= std::string(kLength - folder.native().size() - 1, 'd');
  std::filesystem::create_directories(folder);
  EXPECT_EQ(folder.native().size(), kLength);
  return folder;
}

TEST(UserFiles, APlanIsWrittenWhereThePathLeavesNoRoomForATemporaryName) {
  const std::string old_plan(3000, '~');
  const struct {
    const char* name;
    bool old;
    const char* blocks;  // of the limit on the size of a file
    bool written;
  } cases[] = {
      {"a new file", false, "unlimited", true},
      {"an old file", true, "unlimited", true},
      {"a new file without room for the plan", false, "0", false},
      {"an old file without room for the plan", true, "0", false},
  };
  for (const Road& road : roads()) {
    for (const auto& [name, old, blocks, written] : cases) {
      SCOPED_TRACE(std::string(road.name) + ", " + name);
      const Workspace workspace(road.task);
      const std::filesystem::path folder = deep_folder(workspace);
      const std::string out = folder / "plan.txt";
      if (old) {
        workspace.write(out, old_plan);
        std::filesystem::permissions(out, std::filesystem::perms(0640));
      }

      const Outcome outcome = run_with_file_limit(workspace, road, out, blocks);
      if (written) {
        EXPECT_TRUE(IsSolved(outcome));
        EXPECT_THAT(outcome.plan.value_or(""), ::testing::Not(HasSubstr("~")));
      } else {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.out, HasSubstr("Error opening output file: " + out + ": File too large"));
        EXPECT_EQ(outcome.plan, old ? std::optional(old_plan) : std::nullopt);
      }
      EXPECT_EQ(entries(folder).size(), written || old ? 1U : 0U) << "a file left behind, or one gone";
      if (old) {
        EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms(0640));
      }
    }
  }
}

TEST(UserFiles, HelpListsTheOptionsAndEndsWell) {
  const Outcome outcome = Workspace().run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* option : {"-o ", "-f ", "-out ", "-cputime ", "-seed ", "-validate ", "-info_search 1 "}) {
    EXPECT_THAT(outcome.out, HasSubstr(std::string("\n") + option)) << outcome.out;
  }
}

}  // namespace
}  // namespace korvex::testing

#include "plans/plan_destination.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kMaxLinkHops = 40;  // as many as the system follows in one path

// Of a fixed length, so that a plan file whose name is as long as the system allows has room for it.
constexpr char kTemporaryName[] = ".korvex-plan.XXXXXX";

// A file that this run has made and is writing, the one beside the target or a new target itself,
// so that a run ended meanwhile removes it.
std::string unfinished_file;

bool is_same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The system's reason why the last call failed; one that gives none failed at input or output.
int last_error() { return errno != 0 ? errno : EIO; }

// A second stream opened onto the file would write from its start, over what the first wrote or
// will write, so the plan goes after the progress lines through the stream itself.
std::FILE* standard_stream_onto(const struct stat& file) {
  for (std::FILE* const stream : {stdout, stderr}) {
    struct stat its = {};
    if (fstat(fileno(stream), &its) == 0 && is_same_file(its, file)) return stream;
  }
  return nullptr;
}

// For a device or a pipe, which cannot be replaced and holds nothing that a failed write could lose.
int write_in_place(const std::string& file_name, std::string_view text) {
  std::FILE* const file = std::fopen(file_name.c_str(), "w");
  if (file == nullptr) return last_error();
  const int write_error = put_whole(text, file) ? 0 : last_error();
  const int close_error = std::fclose(file) == 0 ? 0 : last_error();
  return write_error != 0 ? write_error : close_error;
}

bool put_whole_at_start(int descriptor, std::string_view text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t written = pwrite(descriptor, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// The first `size` bytes that the file holds, or none when they cannot be read.
std::optional<std::string> leading_bytes(int descriptor, size_t size) {
  std::string bytes(size, '\0');
  for (size_t done = 0; done < size;) {
    const ssize_t got = pread(descriptor, bytes.data() + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<size_t>(got);
  }
  return bytes;
}

// Whether `ulimit -f` forbids a file of this size, which a write would find only half-way.
bool exceeds_size_limit(size_t size) {
  struct rlimit limit = {};
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

// Writes over the old text only once the room for the new one is reserved, and cuts the file to the
// new length last. Should a write fail all the same, the bytes it overwrote are put back: they lie
// in room that the file already had.
int overwrite(int descriptor, std::string_view text) {
  struct stat file = {};
  if (fstat(descriptor, &file) != 0) return last_error();
  if (exceeds_size_limit(text.size())) return EFBIG;
  const off_t old_size = file.st_size;
  const std::optional<std::string> overwritten =
      leading_bytes(descriptor, std::min(text.size(), static_cast<size_t>(old_size)));
  int error = text.empty() ? 0 : posix_fallocate(descriptor, 0, static_cast<off_t>(text.size()));
  if (error == 0 && !put_whole_at_start(descriptor, text)) error = last_error();
  if (error == 0 && ftruncate(descriptor, static_cast<off_t>(text.size())) != 0) error = last_error();
  if (error != 0) {
    if (overwritten) put_whole_at_start(descriptor, *overwritten);
    [[maybe_unused]] const int cut = ftruncate(descriptor, old_size);
  }
  return error;
}

// For a regular file that no new file can replace.
int overwrite_in_place(const std::string& file_name, std::string_view text) {
  int descriptor = open(file_name.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0 && errno == EACCES) descriptor = open(file_name.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return last_error();
  const int error = overwrite(descriptor, text);
  const int close_error = close(descriptor) == 0 ? 0 : last_error();
  return error != 0 ? error : close_error;
}

// Where `path` leads through its symbolic links; that file need not exist yet.
std::filesystem::path link_target(std::filesystem::path path) {
  std::error_code error;
  for (int hop = 0; hop < kMaxLinkHops && std::filesystem::is_symlink(path, error); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = path.parent_path() / target;  // an absolute target replaces the whole path
  }
  return path;
}

// Where a file of this name would be made: beside the last link that leads to it.
std::filesystem::path folder_of_new_file(const std::string& file_name) {
  const std::filesystem::path folder = link_target(file_name).parent_path();
  return folder.empty() ? "." : folder;
}

// What `fopen` would give a new file.
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int write_and_close(int descriptor, std::string_view text, mode_t mode) {
  std::FILE* const file = fdopen(descriptor, "w");
  if (file == nullptr) {
    const int error = last_error();
    close(descriptor);
    return error;
  }
  const int mode_error = fchmod(descriptor, mode) == 0 ? 0 : last_error();
  const int write_error = put_whole(text, file) ? 0 : last_error();
  const int close_error = std::fclose(file) == 0 ? 0 : last_error();
  return mode_error != 0 ? mode_error : write_error != 0 ? write_error : close_error;
}

// Writes the text into the file just made as `unfinished_file`, which a failed write removes again.
int fill_unfinished_file(int descriptor, std::string_view text, mode_t mode) {
  // The only other file so named, the outside planner's socket, exists in runs that write no plan.
  remove_file_at_end(unfinished_file.c_str());
  const int error = write_and_close(descriptor, text, mode);
  if (error != 0) unlink(unfinished_file.c_str());
  return error;
}

// Writes a file beside `target` and renames it to that. Gives the reason of a failure, and in
// `in_place_instead` whether the target is to be written itself: no file could be made beside it, as
// where the name leaves no room for the temporary one, or that file could not take the target's
// place, as for a file of another user in a sticky folder, or for one that is mounted on its own.
int replace(const std::filesystem::path& target, std::string_view text, mode_t mode, bool& in_place_instead) {
  unfinished_file = (target.parent_path() / kTemporaryName).string();
  const int descriptor = mkstemp(unfinished_file.data());
  in_place_instead = descriptor < 0;
  if (in_place_instead) return last_error();
  int error = fill_unfinished_file(descriptor, text, mode);
  if (error == 0 && std::rename(unfinished_file.c_str(), target.c_str()) != 0) {
    error = last_error();
    in_place_instead = true;
    unlink(unfinished_file.c_str());
  }
  remove_file_at_end(nullptr);
  return error;
}

// For a new file that cannot be written beside its place, so that there is nothing old to keep.
int write_new_file(const std::filesystem::path& target, std::string_view text, mode_t mode) {
  unfinished_file = target.string();
  const int descriptor = open(unfinished_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (descriptor < 0) return last_error();
  const int error = fill_unfinished_file(descriptor, text, mode);
  remove_file_at_end(nullptr);
  return error;
}

}  // namespace

void refuse_plan_file_over_task(const std::string& plan_file) {
  struct stat plan = {};
  if (stat(plan_file.c_str(), &plan) != 0) return;
  for (const auto& [input, role] : {std::pair{&gops_file, "domain"}, {&gfct_file, "problem"}}) {
    struct stat given = {};
    if (stat(input->c_str(), &given) == 0 && is_same_file(plan, given)) {
      fail("\nThe plan file %s is the %s file %s, which it would overwrite\n\n", plan_file.c_str(), role,
           input->c_str());
    }
  }
}

bool put_whole(std::string_view text, std::FILE* stream) {
  errno = 0;  // a short write need not set it
  if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0) return true;
  errno = last_error();
  return false;
}

int plan_file_fault(const std::string& file_name) {
  if (file_name.empty()) return ENOENT;  // which the system gives, while the folder of a new file is "."
  struct stat file = {};
  if (stat(file_name.c_str(), &file) != 0) {
    if (errno != ENOENT) return last_error();
    return access(folder_of_new_file(file_name).c_str(), W_OK | X_OK) == 0 ? 0 : last_error();
  }
  if (S_ISDIR(file.st_mode)) return EISDIR;
  if (S_ISREG(file.st_mode) && standard_stream_onto(file) == nullptr && access(file_name.c_str(), W_OK) != 0) {
    return last_error();
  }
  return 0;
}

void refuse_unwritable_plan_file(const std::string& plan_file) {
  if (const int fault = plan_file_fault(plan_file)) fail(kStoringFailure, plan_file.c_str(), std::strerror(fault));
}

int store_text(const std::string& file_name, std::string_view text) {
  if (const int fault = plan_file_fault(file_name)) return fault;
  struct stat file = {};
  const bool exists = stat(file_name.c_str(), &file) == 0;
  if (exists) {
    if (std::FILE* const stream = standard_stream_onto(file)) return put_whole(text, stream) ? 0 : last_error();
    if (!S_ISREG(file.st_mode)) return write_in_place(file_name, text);
  }
  const std::filesystem::path target = link_target(file_name);
  const mode_t mode = exists ? file.st_mode & 07777 : new_file_mode();
  bool in_place = false;
  const int error = replace(target, text, mode, in_place);
  if (!in_place) return error;
  return exists ? overwrite_in_place(file_name, text) : write_new_file(target, text, mode);
}

}  // namespace korvex

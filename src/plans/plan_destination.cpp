#include "plans/plan_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kMaxLinkHops = 40;  // as many as the system follows in one path

// The temporary file while it is being written, so that a run ended meanwhile removes it.
std::string temporary_name;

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

// The name may be that of a device, which must stay, or of a link, whose target is emptied.
void discard(const std::string& file_name) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file_name, ignored)) return;
  std::filesystem::resize_file(file_name, 0, ignored);
  if (!std::filesystem::is_symlink(file_name, ignored)) std::filesystem::remove(file_name, ignored);
}

// For a device or a pipe, which cannot be replaced, and a file in a folder that admits no other.
int write_in_place(const std::string& file_name, std::string_view text) {
  std::FILE* const file = std::fopen(file_name.c_str(), "w");
  if (file == nullptr) return last_error();
  const int write_error = put_whole(text, file) ? 0 : last_error();
  const int close_error = std::fclose(file) == 0 ? 0 : last_error();
  const int error = write_error != 0 ? write_error : close_error;
  if (error != 0) discard(file_name);
  return error;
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

// Writes a file beside `target` and renames it to that. Gives the reason of a failure, and in
// `created` whether the file beside it could be made at all.
int replace(const std::filesystem::path& target, std::string_view text, mode_t mode, bool& created) {
  temporary_name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = mkstemp(temporary_name.data());
  created = descriptor >= 0;
  if (!created) return last_error();
  // The only other file so named, the outside planner's socket, exists in runs that write no plan.
  remove_file_at_end(temporary_name.c_str());
  int error = write_and_close(descriptor, text, mode);
  if (error == 0 && std::rename(temporary_name.c_str(), target.c_str()) != 0) error = last_error();
  if (error != 0) unlink(temporary_name.c_str());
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
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

int store_text(const std::string& file_name, std::string_view text) {
  struct stat file = {};
  const bool exists = stat(file_name.c_str(), &file) == 0;
  if (exists) {
    if (std::FILE* const stream = standard_stream_onto(file)) return put_whole(text, stream) ? 0 : last_error();
    if (!S_ISREG(file.st_mode)) return write_in_place(file_name, text);
    if (access(file_name.c_str(), W_OK) != 0) return last_error();
  }
  bool created = false;
  const int error = replace(link_target(file_name), text, exists ? file.st_mode & 07777 : new_file_mode(), created);
  if (!created && exists) return write_in_place(file_name, text);
  return error;
}

}  // namespace korvex

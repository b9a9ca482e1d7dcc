// Respells a task as a user who renames things would: every name that the two files define (the
// domain and problem names, types, constants, objects, predicates, functions, actions and preferences)
// gets other random letters, keeping its length, its case and the place of every other character,
// such as digits, '-' and '_'. PDDL's own words stay, and so does everything else in the files,
// comments included. A task whose class or plan changes under this depends on words it should not.
//
//   respell SEED DOMAIN PROBLEM OUT_DOMAIN OUT_PROBLEM
//
// The same seed and files give the same result. The renaming covers both files at once, so a domain
// shared by several problems is written anew beside each.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void stop(const std::string& message) {
  std::fprintf(stderr, "respell: %s\n", message.c_str());
  std::exit(2);
}

std::string lowered(std::string_view word) {
  std::string low(word);
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return low;
}

// Words with a meaning of their own in the language. A name spelt like one of them is left alone,
// and no new name is spelt like one.
const std::set<std::string, std::less<>> kLanguageWords = {"define",
                                                           "domain",
                                                           "problem",
                                                           "and",
                                                           "or",
                                                           "not",
                                                           "imply",
                                                           "exists",
                                                           "forall",
                                                           "when",
                                                           "either",
                                                           "object",
                                                           "number",
                                                           "at",
                                                           "over",
                                                           "all",
                                                           "start",
                                                           "end",
                                                           "preference",
                                                           "is-violated",
                                                           "total-time",
                                                           "minimize",
                                                           "maximize",
                                                           "increase",
                                                           "decrease",
                                                           "assign",
                                                           "scale-up",
                                                           "scale-down",
                                                           "always",
                                                           "sometime",
                                                           "within",
                                                           "at-most-once",
                                                           "sometime-after",
                                                           "sometime-before",
                                                           "always-within",
                                                           "hold-during",
                                                           "hold-after",
                                                           "undefined",
                                                           "-",
                                                           "+",
                                                           "*",
                                                           "/",
                                                           "=",
                                                           "<",
                                                           ">",
                                                           "<=",
                                                           ">="};

// One expression of the file: an atom, or a list of expressions. Atoms keep their place in the text.
struct Node {
  std::string atom;  // empty for a list
  size_t offset = 0;
  std::vector<Node> items;

  bool is_atom() const { return !atom.empty(); }
  bool heads(std::string_view word) const {
    return !items.empty() && items[0].is_atom() && lowered(items[0].atom) == word;
  }
};

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  Node file() {
    Node top;
    while (skip_space()) top.items.push_back(expression());
    return top;
  }

 private:
  bool skip_space() {
    while (at_ < text_.size()) {
      if (text_[at_] == ';') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (std::isspace(static_cast<unsigned char>(text_[at_]))) {
        ++at_;
      } else {
        return true;
      }
    }
    return false;
  }

  Node expression() {
    Node node;
    node.offset = at_;
    if (text_[at_] == ')') stop("unbalanced ')'");
    if (text_[at_] != '(') {
      // A dash before a letter stands alone, as in "?g -goods".
      if (text_[at_] == '-' && at_ + 1 < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_ + 1]))) {
        node.atom = text_[at_++];
        return node;
      }
      while (at_ < text_.size() && !ends_atom(text_[at_])) node.atom += text_[at_++];
      return node;
    }
    ++at_;
    while (skip_space() && text_[at_] != ')') node.items.push_back(expression());
    if (at_ == text_.size()) stop("unbalanced '('");
    ++at_;
    return node;
  }

  static bool ends_atom(char c) {
    return c == '(' || c == ')' || c == ';' || std::isspace(static_cast<unsigned char>(c));
  }

  const std::string& text_;
  size_t at_ = 0;
};

bool is_number(std::string_view atom) {
  return std::isdigit(static_cast<unsigned char>(atom[0])) || (atom.size() > 1 && atom[0] == '-') || atom[0] == '.';
}

// Gathers the names that a file defines.
class Definitions {
 public:
  void gather(const Node& file) {
    for (const Node& top : file.items) {
      if (!top.heads("define")) continue;
      for (const Node& part : top.items) gather_part(part);
    }
  }

  const std::set<std::string>& names() const { return names_; }

 private:
  void add(const Node& node) {
    if (!node.is_atom() || node.atom[0] == '?' || node.atom[0] == ':' || is_number(node.atom)) return;
    if (!kLanguageWords.contains(lowered(node.atom))) names_.insert(lowered(node.atom));
  }

  void gather_part(const Node& part) {
    if (part.heads("domain") || part.heads("problem") || part.heads(":domain")) {
      if (part.items.size() > 1) add(part.items[1]);
    } else if (part.heads(":types") || part.heads(":constants") || part.heads(":objects")) {
      for (size_t i = 1; i < part.items.size(); ++i) add(part.items[i]);
    } else if (part.heads(":predicates") || part.heads(":functions")) {
      for (size_t i = 1; i < part.items.size(); ++i) {
        if (!part.items[i].items.empty()) add(part.items[i].items[0]);
      }
    } else if (part.heads(":action") || part.heads(":durative-action")) {
      if (part.items.size() > 1) add(part.items[1]);
    }
    gather_within(part);
  }

  // Types named in typed lists, and the names of preferences, wherever they stand.
  void gather_within(const Node& node) {
    if (node.heads("preference") && node.items.size() > 2) add(node.items[1]);
    for (size_t i = 0; i < node.items.size(); ++i) {
      const Node& item = node.items[i];
      if (item.is_atom() && item.atom == "-" && i + 1 < node.items.size()) {
        const Node& type = node.items[i + 1];
        if (type.heads("either")) {
          for (size_t k = 1; k < type.items.size(); ++k) add(type.items[k]);
        } else {
          add(type);
        }
      }
      gather_within(item);
    }
  }

  std::set<std::string> names_;
};

// Gives every name a new spelling, one to one, in the order of the names, so that the result does
// not depend on where a name first appears.
std::map<std::string, std::string> respellings(const std::set<std::string>& names, unsigned long seed) {
  constexpr int kTries = 10000;
  std::mt19937_64 random(seed);
  const auto has_letter = [](const std::string& name) {
    return std::ranges::any_of(name, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  };
  std::map<std::string, std::string> spelt;
  std::set<std::string> taken;  // the new spellings, and the names that keep theirs
  for (const std::string& name : names) {
    if (!has_letter(name)) taken.insert(name);
  }
  for (const std::string& name : names) {
    if (!has_letter(name)) continue;
    for (int attempt = 0;; ++attempt) {
      if (attempt == kTries) stop("no new spelling left for '" + name + "'");
      std::string candidate = name;
      for (char& c : candidate) {
        if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>('a' + random() % 26);
      }
      // Where every spelling of a name's shape is in use, as with many one-letter names, the
      // names are shuffled among themselves, and the last may keep its own.
      const bool own_allowed = attempt >= kTries / 2;
      if ((candidate == name && !own_allowed) || taken.contains(candidate) || kLanguageWords.contains(candidate)) {
        continue;
      }
      taken.insert(candidate);
      spelt[name] = candidate;
      break;
    }
  }
  return spelt;
}

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) stop(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

void collect_atoms(const Node& node, std::vector<const Node*>& atoms) {
  if (node.is_atom()) atoms.push_back(&node);
  for (const Node& item : node.items) collect_atoms(item, atoms);
}

// The atom in the case of the one it replaces, letter by letter.
std::string in_case_of(std::string spelling, std::string_view original) {
  for (size_t i = 0; i < spelling.size(); ++i) {
    if (std::isupper(static_cast<unsigned char>(original[i]))) {
      spelling[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(spelling[i])));
    }
  }
  return spelling;
}

void write_respelt(const std::string& text, const Node& file, const std::map<std::string, std::string>& spelt,
                   const char* path) {
  std::vector<const Node*> atoms;
  collect_atoms(file, atoms);
  std::string out;
  size_t copied = 0;
  for (const Node* atom : atoms) {
    const auto found = spelt.find(lowered(atom->atom));
    if (found == spelt.end()) continue;
    out.append(text, copied, atom->offset - copied);
    out += in_case_of(found->second, atom->atom);
    copied = atom->offset + atom->atom.size();
  }
  out.append(text, copied);
  std::ofstream written(path, std::ios::binary);
  written << out;
  if (!written.flush()) stop(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) stop("usage: respell SEED DOMAIN PROBLEM OUT_DOMAIN OUT_PROBLEM");
  char* end = nullptr;
  const unsigned long seed = std::strtoul(argv[1], &end, 10);
  if (*end != '\0') stop("the seed is a number");

  const std::string domain_text = read_file(argv[2]);
  const std::string problem_text = read_file(argv[3]);
  const Node domain = Reader(domain_text).file();
  const Node problem = Reader(problem_text).file();
  Definitions definitions;
  definitions.gather(domain);
  definitions.gather(problem);
  const std::map<std::string, std::string> spelt = respellings(definitions.names(), seed);
  write_respelt(domain_text, domain, spelt, argv[4]);
  write_respelt(problem_text, problem, spelt, argv[5]);
}

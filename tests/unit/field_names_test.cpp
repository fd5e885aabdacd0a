// The naming rule of core/shell.h, read from the sources: the fields of
// ShellState and PrintState keep the product's PascalCase names for its
// shared state; every other field is lowerCamelCase (a private member with a
// trailing underscore).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kProductState = {"ShellState", "PrintState"};

struct Field {
  std::string owner;  // the innermost struct or class
  std::string name;
  int line = 0;
};

// Template arguments may hold parentheses (std::function<void(int)>); they
// are dropped so that only a function declaration keeps a "(".
std::string WithoutTemplateArguments(const std::string& code) {
  std::string out;
  int depth = 0;
  for (char c : code) {
    if (c == '<') ++depth;
    if (depth == 0) out += c;
    if (c == '>' && depth > 0) --depth;
  }
  return out;
}

// The data members declared directly in a struct or class body, one a line
// as the sources are formatted. Function bodies, enumerations and
// initialiser lists open braces of no owner, so nothing in them counts.
std::vector<Field> FieldsOf(std::istream& in) {
  static const std::regex opening(R"(^\s*(?:struct|class)\s+(\w+)[^;]*\{)");
  static const std::regex notAField(
      R"(^\s*(using|static|friend|enum|struct|class|return|typedef|template|namespace|extern|inline|constexpr|public|private|protected|case|default|#))");
  static const std::regex field(
      R"(^\s*[\w:<>,\s+-]+?[\s&*]+(\w+)\s*(\[[^\]]*\])?\s*(=[^;]*|\{[^;]*\})?;\s*$)");
  std::vector<Field> fields;
  std::vector<std::string> owners;  // "" for a brace of no struct
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string code = WithoutTemplateArguments(line.substr(0, line.find("//")));
    std::smatch m;
    if (!owners.empty() && !owners.back().empty() && code.find('(') == std::string::npos &&
        !std::regex_search(code, notAField) && std::regex_match(code, m, field))
      fields.push_back({owners.back(), m[1], number});
    long opens = std::count(code.begin(), code.end(), '{');
    const long closes = std::count(code.begin(), code.end(), '}');
    if (std::regex_search(code, m, opening)) {
      owners.push_back(m[1]);
      --opens;
    }
    for (; opens > 0; --opens) owners.emplace_back();
    for (long c = 0; c < closes && !owners.empty(); ++c) owners.pop_back();
  }
  return fields;
}

std::set<std::string> Names(const std::vector<Field>& fields) {
  std::set<std::string> names;
  for (const Field& f : fields) names.insert(f.owner + "." + f.name);
  return names;
}

TEST(FieldNames, TheReaderFindsFieldsAndOnlyFields) {
  std::istringstream text(R"(
struct Outer {
  static constexpr int kLimit = 3;
  int plainCount = 0;
  std::array<std::string, kLimit + 1> names;  // a comment; with a semicolon
  std::function<void(Shell&, int)> handler;
  enum class Kind { One, Two };
  struct Inner {
    bool Flag{};
  };
  Outer(int a) : plainCount(a) {}
  int Sum() const {
    int Local = plainCount;
    return Local;
  }
 private:
  int hidden_ = 1;
};
int NotInAStruct = 2;
)");
  EXPECT_EQ(Names(FieldsOf(text)),
            (std::set<std::string>{"Outer.plainCount", "Outer.names", "Outer.handler", "Inner.Flag",
                                   "Outer.hidden_"}));
}

TEST(FieldNames, ProductStateIsPascalCaseAndEveryOtherFieldLowerCamelCase) {
  static const std::regex pascal("[A-Z][A-Za-z0-9]*");
  static const std::regex lowerCamel("[a-z][A-Za-z0-9]*_?");
  const fs::path source = fs::path(ORBIDEX_SOURCE_DIR) / "src";
  std::set<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    const std::string file = fs::relative(entry.path(), source).string();
    for (const Field& f : FieldsOf(in)) {
      seen.insert(f.owner + "." + f.name);
      const bool productState = kProductState.count(f.owner) > 0;
      EXPECT_TRUE(std::regex_match(f.name, productState ? pascal : lowerCamel))
          << file << ":" << f.line << ": " << f.owner << "." << f.name;
    }
  }
  // The reader saw the records of the context, so the rule was held.
  for (const char* name : {"ShellState.CurrentMenu", "PrintState.LoadedPlannerFont",
                           "Shell.fileNames", "Shell.printerTrouble", "FileNameTable.count"})
    EXPECT_EQ(seen.count(name), 1u) << name;
}

}  // namespace

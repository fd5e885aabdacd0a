// The naming rule of core/shell.h, read from the sources: the fields of
// ShellState and PrintState keep the product's PascalCase names for its
// shared state; every other field is lowerCamelCase (a private member with a
// trailing underscore).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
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

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<std::string> Words(const std::string& code) {
  std::vector<std::string> words;
  std::istringstream in(code);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The struct or class a line opens a body of ("struct Name {", "class Name
// : public Base {"), or "" (a variable "struct tm when{};" opens none).
std::string OpenedOwner(const std::string& code) {
  const std::vector<std::string> words = Words(code);
  if (words.size() < 2 || (words[0] != "struct" && words[0] != "class") ||
      words.back().back() != '{')
    return "";
  std::string name;
  for (char c : words[1]) {
    if (!IsWordChar(c)) break;
    name += c;
  }
  return name;
}

// The name a line declares as a data member ("Type name = value;", "Type
// name[3];", "Type name{};"), or "" for any other line.
std::string DeclaredField(const std::string& code) {
  static const std::set<std::string> notAField = {
      "using",    "static",     "friend",    "enum",     "struct",  "class",     "return",
      "typedef",  "template",   "namespace", "extern",   "inline",  "constexpr", "public:",
      "private:", "protected:", "case",      "default:", "#include"};
  const std::vector<std::string> words = Words(code);
  // Parentheses make a function, or the rest of one wrapped onto this line.
  if (words.empty() || notAField.count(words[0]) || code.find_first_of("()") != std::string::npos)
    return "";
  if (!IsWordChar(words[0][0]) && words[0][0] != ':') return "";  // "}, other{};"
  const auto semicolon = code.find_last_not_of(" \t");
  if (code[semicolon] != ';') return "";
  std::string declaration = code.substr(0, std::min(code.find_first_of("={["), semicolon));
  while (!declaration.empty() && !IsWordChar(declaration.back())) declaration.pop_back();
  std::size_t begin = declaration.size();
  while (begin > 0 && IsWordChar(declaration[begin - 1])) --begin;
  if (begin == 0 || declaration.find_first_not_of(" \t") == begin) return "";  // no type
  return declaration.substr(begin);
}

// The data members declared directly in a struct or class body, one a line
// as the sources are formatted. Function bodies, enumerations and
// initialiser lists open braces of no owner, so nothing in them counts.
std::vector<Field> FieldsOf(std::istream& in) {
  std::vector<Field> fields;
  std::vector<std::string> owners;  // "" for a brace of no struct
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // "<" may also compare, so the braces are counted on the line as written.
    const std::string code = line.substr(0, line.find("//"));
    if (!owners.empty() && !owners.back().empty())
      if (const std::string name = DeclaredField(WithoutTemplateArguments(code)); !name.empty())
        fields.push_back({owners.back(), name, number});
    long opens = std::count(code.begin(), code.end(), '{');
    const long closes = std::count(code.begin(), code.end(), '}');
    if (const std::string owner = OpenedOwner(code); !owner.empty()) {
      owners.push_back(owner);
      --opens;
    }
    for (; opens > 0; --opens) owners.emplace_back();
    for (long c = 0; c < closes && !owners.empty(); ++c) owners.pop_back();
  }
  return fields;
}

bool IsPascalCase(const std::string& name) {
  return !name.empty() && std::isupper(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A private member may end in one underscore.
bool IsLowerCamelCase(const std::string& name) {
  const std::string stem =
      !name.empty() && name.back() == '_' ? name.substr(0, name.size() - 1) : name;
  return !stem.empty() && std::islower(static_cast<unsigned char>(stem[0])) &&
         std::all_of(stem.begin(), stem.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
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
    for (int i = 0; i < Local; ++i) {
      int Inside = i;
    }
    return Local;
  }
  void Wrapped(int first,
               std::string& Second);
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
      EXPECT_TRUE(productState ? IsPascalCase(f.name) : IsLowerCamelCase(f.name))
          << file << ":" << f.line << ": " << f.owner << "." << f.name;
    }
  }
  // The reader saw the records of the context, so the rule was held.
  for (const char* name : {"ShellState.CurrentMenu", "PrintState.LoadedPlannerFont",
                           "Shell.fileNames", "Shell.printerTrouble", "FileNameTable.count"})
    EXPECT_EQ(seen.count(name), 1u) << name;
}

}  // namespace

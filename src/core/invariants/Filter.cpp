/*
 * Compiles a textual row condition and evaluates it on rows in three-valued logic. CompileFilter
 * runs a recursive descent parser that appends nodes to one vector, operands before the nodes that
 * use them, and links them by index. Filter::Evaluate walks the conditions from the root and hands
 * comparisons of numbers to FilterArithmetic, which tries 64-bit integers first and falls back on
 * GMP rationals. A cell that cannot be read makes its comparison Unknown. Cells are found by slot,
 * so the values of a row must come in the order in which the parser collected the columns.
 */
#include "invariants/Filter.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace {

// End also stands for a character the lexer could not read; error_ is set by then, which tells the
// two apart.
enum class Token : uint8_t {
  End,
  Number,
  Name,
  Compare,
  LeftParen,
  RightParen,
  Not,
  And,
  Or,
  True,
  False,
  // Arithmetic.
  Plus,
  Minus,
  Times,
  Divide,
  Comma,
};

// The text is a view into the parsed string, so a copy taken before Next() stays readable while
// that string lives.
struct Lexeme {
  Token token = Token::End;
  size_t at = 0;  // byte offset in the text
  std::string_view text;
};

// Nesting beyond this is refused rather than recursed into.
constexpr int kMaxDepth = 200;

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// One method per precedence level, loosest first: Or, And, Not, Comparison, Sum, Term, Unary,
// Operand. Each starts with next_ on the first token of its phrase, leaves next_ on the first
// token after it, and returns a node index, or -1 once Fail has recorded a message. The depth
// argument grows only at 'not', unary minus, a parenthesis or a function call, because these are
// the places where the grammar recurses into itself.
class FilterParser {
 public:
  using Node = Filter::Node;
  FilterParser(std::string_view text, Filter& out) : text_(text), out_(out) {}

  bool Parse(std::string& error) {
    Next();
    if (next_.token == Token::End && error_.empty()) return true;  // blank: every row
    const int32_t root = Or(0);
    // The grammar stops at the first token it cannot use, so anything left over is an error, as
    // the y in 'x > 1 y'.
    if (root >= 0 && next_.token != Token::End)
      Fail(next_.at, next_.token == Token::RightParen
                         ? "')' without '('"
                         : "expected 'and', 'or' or the end, found '" + std::string(next_.text) + "'");
    if (root >= 0 && error_.empty() && !out_.nodes_[root].condition)
      Fail(0, "a number is not a condition; compare it, as in 'diameter <= 6'");
    // Tested even when root is valid: an unreadable character looks like End to the methods above,
    // and only error_ shows that the text was cut short.
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    out_.root_ = root;
    return true;
  }

 private:
  // 1-based character position of a byte offset, counting each UTF-8 character once.
  size_t Position(size_t at) const {
    // Bytes of the form 10xxxxxx continue a character and are not counted. In 'é = 1' the '=' is
    // at byte 3, with é and the space before it, so its position is 3.
    size_t chars = 0;
    for (size_t i = 0; i < at && i < text_.size(); ++i)
      chars += (static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80;
    return chars + 1;
  }

  int32_t Fail(size_t at, const std::string& what) {
    // The first message wins. Later complaints, such as a missing operand after an unreadable
    // character, only follow from it. The -1 lets callers fail and return in one statement.
    if (error_.empty()) error_ = "position " + std::to_string(Position(at)) + ": " + what;
    return -1;
  }

  // Reads one token into next_ and moves pos_ past it. There is no decimal point in the language:
  // '2.5' gives the number 2 and then an error at the dot, and such a value is written 5/2.
  void Next() {
    size_t i = pos_;
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r'))
      ++i;
    // At the end of the text the offset equals text_.size(), even after trailing blanks; Operand
    // relies on this to tell a text that ends too early from a character that could not be read.
    next_ = {Token::End, i, {}};
    if (i == text_.size()) {
      pos_ = i;
      return;
    }
    const char c = text_[i];
    size_t end = i + 1;
    if (IsNameStart(c)) {
      while (end < text_.size() && (IsNameStart(text_[end]) || IsDigit(text_[end]))) ++end;
      const std::string_view word = text_.substr(i, end - i);
      // Keywords match in lower case only; other spellings become names and are looked up as
      // columns.
      next_.token = word == "not"     ? Token::Not
                    : word == "and"   ? Token::And
                    : word == "or"    ? Token::Or
                    : word == "true"  ? Token::True
                    : word == "false" ? Token::False
                                      : Token::Name;
    } else if (IsDigit(c)) {
      while (end < text_.size() && IsDigit(text_[end])) ++end;
      next_.token = Token::Number;
    } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == ',') {
      next_.token = c == '+'   ? Token::Plus
                    : c == '-' ? Token::Minus
                    : c == '*' ? Token::Times
                    : c == '/' ? Token::Divide
                               : Token::Comma;
    } else if (c == '(' || c == ')') {
      next_.token = c == '(' ? Token::LeftParen : Token::RightParen;
    } else if ((c == '=' || c == '!' || c == '<' || c == '>') && end < text_.size() && text_[end] == '=') {
      // Two-character operators are tried before the single '<' and '>', otherwise '<=' would
      // split into '<' and a stray '='.
      ++end;
      next_.token = Token::Compare;
    } else if (c == '<' || c == '>') {
      next_.token = Token::Compare;
    } else {
      // Left as End with an error; the character is named as the user typed it.
      while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
      const std::string shown(text_.substr(i, end - i));
      Fail(i, c == '=' ? "'=' is not an operator; use '=='" : "unexpected character '" + shown + "'");
    }
    next_.text = text_.substr(i, end - i);
    pos_ = end;
  }

  int32_t Add(Node node) {
    // Nodes refer to each other by index because push_back may move the vector; a reference to a
    // node must not be used after the next Add.
    out_.nodes_.push_back(node);
    return static_cast<int32_t>(out_.nodes_.size()) - 1;
  }

  int32_t Binary(Node::Kind kind, int32_t left, int32_t right) {
    // The result is a condition. Op::Eq, the slot -1 and the number 0 only fill fields that these
    // kinds do not use, and Not leaves right at -1.
    return Add({kind, Node::Op::Eq, true, left, right, -1, 0});
  }

  bool ExpectCondition(int32_t node, size_t at, std::string_view word) {
    if (out_.nodes_[node].condition) return true;
    Fail(at, "'" + std::string(word) + "' needs a condition here, not a number");
    return false;
  }

  int32_t Or(int depth) {
    // The start of an operand is noted before it is parsed, so that a message about its type
    // points at the operand and not at the operator. After the first round left is a condition by
    // construction, so overwriting the offset does no harm.
    size_t at = next_.at;
    int32_t left = And(depth);
    while (left >= 0 && next_.token == Token::Or) {
      if (!ExpectCondition(left, at, "or")) return -1;
      Next();
      at = next_.at;
      const int32_t right = And(depth);
      if (right < 0 || !ExpectCondition(right, at, "or")) return -1;
      left = Binary(Node::Kind::Or, left, right);
    }
    return left;
  }

  int32_t And(int depth) {
    size_t at = next_.at;
    int32_t left = Not(depth);
    while (left >= 0 && next_.token == Token::And) {
      if (!ExpectCondition(left, at, "and")) return -1;
      Next();
      at = next_.at;
      const int32_t right = Not(depth);
      if (right < 0 || !ExpectCondition(right, at, "and")) return -1;
      left = Binary(Node::Kind::And, left, right);
    }
    return left;
  }

  int32_t Not(int depth) {
    // 'not' binds looser than a comparison: 'not a == b' means not (a == b).
    if (next_.token != Token::Not) return Comparison(depth);
    if (depth >= kMaxDepth) return Fail(next_.at, "nested too deeply");
    Next();
    const size_t at = next_.at;
    // Repeated 'not' recurses without a parenthesis, so it has to use up depth as well.
    const int32_t operand = Not(depth + 1);
    if (operand < 0 || !ExpectCondition(operand, at, "not")) return -1;
    return Binary(Node::Kind::Not, operand, -1);
  }

  int32_t Comparison(int depth) {
    const int32_t left = Sum(depth);
    // Without an operator the operand passes through unchanged, be it a number or a condition; the
    // callers check which one they need.
    if (left < 0 || next_.token != Token::Compare) return left;
    const Lexeme op = next_;
    Next();
    const int32_t right = Sum(depth);
    if (right < 0) return -1;
    const bool lc = out_.nodes_[left].condition, rc = out_.nodes_[right].condition;
    const std::string_view o = op.text;
    // Both sides must be of the same type, since Filter::Condition decides from the left node
    // alone how to compare the two.
    if (lc != rc) return Fail(op.at, "'" + std::string(o) + "' compares a condition with a number");
    if (lc && o != "==" && o != "!=") return Fail(op.at, "conditions can only be compared with == or !=");
    // '1 < x < 5' ends up here with next_ on the second '<'.
    if (next_.token == Token::Compare)
      return Fail(next_.at, "comparisons cannot be chained; join them with 'and'");
    const Node::Op kind = o == "=="   ? Node::Op::Eq
                          : o == "!=" ? Node::Op::Ne
                          : o == "<"  ? Node::Op::Lt
                          : o == "<=" ? Node::Op::Le
                          : o == ">"  ? Node::Op::Gt
                                      : Node::Op::Ge;
    return Add({Node::Kind::Compare, kind, true, left, right, -1, 0});
  }

  // An operand of arithmetic: a number, not a condition; false with the message.
  bool ExpectNumber(int32_t node, size_t at, std::string_view op) {
    if (!out_.nodes_[node].condition) return true;
    Fail(at, "'" + std::string(op) + "' needs numbers, not a condition");
    return false;
  }

  int32_t Arithmetic(Node::Kind kind, int32_t left, int32_t right) {
    // Depth does not limit a chain like 1 + 1 + 1, which is parsed in a loop but builds a tree one
    // level higher per operator. Leaves have height 0, so 1000 additions in a row are accepted and
    // the next one is refused.
    const int32_t height = 1 + std::max(Height(left), right >= 0 ? Height(right) : 0);
    if (height > kMaxHeight) return Fail(next_.at, "nested too deeply");
    const int32_t node = Add({kind, Node::Op::Eq, false, left, right, -1, 0});
    // height_ runs parallel to the nodes; the zeros filled in belong to the leaves and conditions
    // added since the last arithmetic node.
    height_.resize(out_.nodes_.size(), 0);
    height_[node] = height;
    return node;
  }

  int32_t Height(int32_t node) const {
    // Nodes newer than the last arithmetic node have no entry yet, and they are leaves or
    // conditions.
    return node < static_cast<int32_t>(height_.size()) ? height_[node] : 0;
  }

  int32_t Sum(int depth) {
    size_t at = next_.at;
    int32_t left = Term(depth);
    // The loop makes operators of equal rank group to the left: 10 - 3 - 2 becomes (10 - 3) - 2 =
    // 5.
    while (left >= 0 && (next_.token == Token::Plus || next_.token == Token::Minus)) {
      const Lexeme op = next_;
      if (!ExpectNumber(left, at, op.text)) return -1;
      Next();
      at = next_.at;
      const int32_t right = Term(depth);
      if (right < 0 || !ExpectNumber(right, at, op.text)) return -1;
      left = Arithmetic(op.token == Token::Plus ? Node::Kind::Add : Node::Kind::Subtract, left, right);
    }
    return left;
  }

  int32_t Term(int depth) {
    size_t at = next_.at;
    int32_t left = Unary(depth);
    while (left >= 0 && (next_.token == Token::Times || next_.token == Token::Divide)) {
      const Lexeme op = next_;
      if (!ExpectNumber(left, at, op.text)) return -1;
      Next();
      at = next_.at;
      const int32_t right = Unary(depth);
      if (right < 0 || !ExpectNumber(right, at, op.text)) return -1;
      // Catches divisors that are zero on every row, such as 0 or (2 - 2). A divisor like x - x
      // contains cells, passes here and makes the comparison Unknown during evaluation.
      if (op.token == Token::Divide && ConstantZero(right)) return Fail(at, "division by zero");
      left = Arithmetic(op.token == Token::Times ? Node::Kind::Multiply : Node::Kind::Divide, left, right);
    }
    return left;
  }

  int32_t Unary(int depth) {
    // Unary minus binds tighter than '*', so '-x * y' is (-x) * y.
    if (next_.token != Token::Minus) return Operand(depth);
    if (depth >= kMaxDepth) return Fail(next_.at, "nested too deeply");
    Next();
    const size_t at = next_.at;
    const int32_t operand = Unary(depth + 1);
    if (operand < 0 || !ExpectNumber(operand, at, "-")) return -1;
    // A negative number stays a number, as "-5" always was.
    Node& n = out_.nodes_[operand];
    // The literal can be changed in place because it has just been parsed and no other node refers
    // to it yet. Literals above the 64-bit range are BigNumber nodes and get a Negate node
    // instead. INT64_MIN is excluded because its negation overflows.
    if (n.kind == Node::Kind::Number && n.number != INT64_MIN) {
      n.number = -n.number;
      return operand;
    }
    return Arithmetic(Node::Kind::Negate, operand, -1);
  }

  // min(a, b), max(a, b), abs(x); the name read, next_ on '('.
  int32_t Function(const Lexeme& name, int depth) {
    if (depth >= kMaxDepth) return Fail(name.at, "nested too deeply");
    const bool abs = name.text == "abs";
    const std::string usage = abs ? "'abs' takes one number, as in 'abs(x)'"
                                  : "'" + std::string(name.text) + "' takes two numbers, as in '" +
                                        std::string(name.text) + "(a, b)'";
    Next();
    std::vector<int32_t> arguments;
    while (true) {
      const size_t at = next_.at;
      // Arguments are sums, so a comparison inside one needs parentheses, and ExpectNumber then
      // refuses it as a condition. In 'min(a < b, c)' parsing stops at '<' and the usage message
      // is shown.
      const int32_t argument = Sum(depth + 1);
      if (argument < 0 || !ExpectNumber(argument, at, name.text)) return -1;
      arguments.push_back(argument);
      if (next_.token != Token::Comma) break;
      Next();
    }
    if (next_.token != Token::RightParen)
      return Fail(next_.at, next_.token == Token::End && next_.at >= text_.size()
                                ? "missing ')' for the '(' at position " +
                                      std::to_string(Position(name.at) + name.text.size())
                                : usage);
    // The count is checked only after the closing parenthesis, so the loop may have collected more
    // arguments than the function takes.
    if (arguments.size() != (abs ? 1u : 2u)) return Fail(name.at, usage);
    Next();
    const Node::Kind kind = abs ? Node::Kind::Abs : (name.text == "min" ? Node::Kind::Min : Node::Kind::Max);
    // abs has a single operand and leaves right at -1, which the height computation and the walk
    // in ConstantZero both test for.
    return Arithmetic(kind, arguments[0], abs ? -1 : arguments[1]);
  }

  // Whether a number node reads no cell and is zero.
  bool ConstantZero(int32_t node) const;

  int32_t Operand(int depth) {
    const Lexeme here = next_;
    switch (here.token) {
      case Token::Number: {
        // Digits that do not fit 64 bits, such as 9223372036854775808, stay as text in numbers_,
        // and the slot of the node is their index there.
        const std::optional<int64_t> value = ParseInteger<int64_t>(here.text);
        Next();
        if (value) return Add({Node::Kind::Number, Node::Op::Eq, false, -1, -1, -1, *value});
        out_.numbers_.emplace_back(here.text);
        const int32_t index = static_cast<int32_t>(out_.numbers_.size()) - 1;
        return Add({Node::Kind::BigNumber, Node::Op::Eq, false, -1, -1, index, 0});
      }
      case Token::True:
      case Token::False:
        Next();
        return Add({Node::Kind::Truth, Node::Op::Eq, true, -1, -1, -1, here.token == Token::True});
      case Token::Name: {
        const std::optional<Column> column = FindColumn(here.text);
        if (!column) {
          // Function names are tried only when no column has that name, so a column wins over a
          // function. They are not keywords: without a following '(' the name is reported as an
          // unknown column.
          if (here.text == "min" || here.text == "max" || here.text == "abs") {
            Next();
            if (next_.token == Token::LeftParen) return Function(here, depth);
          }
          return Fail(here.at, "unknown column '" + std::string(here.text) + "'");
        }
        const ColumnInfo& info = InfoOf(*column);
        if (info.type == ColumnType::Text)
          return Fail(here.at, "column '" + std::string(here.text) + "' is text and cannot be compared");
        if (info.type == ColumnType::Polynomial)
          return Fail(here.at, "column '" + std::string(here.text) +
                                   "' is a polynomial and cannot be compared or used in arithmetic");
        auto& columns = out_.columns_;
        // Each column is collected once and its uses share a slot: 'x > 1 and x < 5' needs a
        // single value per row.
        const auto found = std::find(columns.begin(), columns.end(), *column);
        const int32_t slot = static_cast<int32_t>(found - columns.begin());
        if (found == columns.end()) columns.push_back(*column);
        Next();
        // Only a Boolean column is a condition on its own; other columns that get this far count
        // as numbers and need a comparison.
        return Add({Node::Kind::Cell, Node::Op::Eq, info.type == ColumnType::Boolean, -1, -1, slot, 0});
      }
      case Token::LeftParen: {
        if (depth >= kMaxDepth) return Fail(here.at, "nested too deeply");
        Next();
        // Parentheses restart at the loosest level, so they may hold a condition or a number, and
        // the inner node is returned without a node of its own.
        const int32_t inner = Or(depth + 1);
        if (inner < 0) return -1;
        if (next_.token != Token::RightParen)
          return Fail(next_.at, "missing ')' for the '(' at position " + std::to_string(Position(here.at)));
        Next();
        return inner;
      }
      case Token::End:
        return Fail(here.at, error_.empty() && here.at >= text_.size() ? "the condition ends too early"
                                                                       : "expected a column or a number");
      default:
        return Fail(here.at, "expected a column, a number or '(', found '" + std::string(here.text) + "'");
    }
  }

  // Arithmetic deeper than this is refused: its evaluation recurses.
  static constexpr int32_t kMaxHeight = 1000;

  std::string_view text_;
  Filter& out_;
  size_t pos_ = 0;
  Lexeme next_;
  std::string error_;
  std::vector<int32_t> height_;  // of the arithmetic nodes
};

// Parses into a local filter and moves it out only on success, so a faulty text leaves the
// caller's filter as it was. The error is written only on failure.
bool CompileFilter(std::string_view text, Filter& filter, std::string& error) {
  Filter compiled;
  FilterParser parser(text, compiled);
  if (!parser.Parse(error)) return false;
  filter = std::move(compiled);
  return true;
}

// The value of a number node on a row: on 64-bit integers while they suffice, exactly (GMP
// rationals) from the first value that leaves them.
class FilterArithmetic {
 public:
  using Node = Filter::Node;
  enum class Got : uint8_t { Absent, Small, Exact };

  // Keeps a reference and a span, not copies, so the filter and the row must outlive the object.
  FilterArithmetic(const Filter& f, std::span<const Value> values) : f_(f), values_(values) {}

  // Small: out holds the value; Exact: ask Exact.
  Got Small(int32_t index, int64_t& out) const {
    // Expects a number node; the type checks of the parser see to that. After Absent or Exact the
    // content of out is meaningless, as an overflowing builtin has stored a wrapped value in it.
    const Node& n = f_.nodes_[index];
    switch (n.kind) {
      case Node::Kind::Number:
        out = n.number;
        return Got::Small;
      case Node::Kind::Cell: {
        const Value& v = values_[n.slot];
        if (v.kind == Value::Kind::Integer || v.kind == Value::Kind::Boolean) {
          out = v.integer;
          return Got::Small;
        }
        return Readable(v) ? Got::Exact : Got::Absent;
      }
      case Node::Kind::Negate:
      case Node::Kind::Abs: {
        const Got g = Small(n.left, out);
        if (g != Got::Small) return g;
        // The negation of INT64_MIN is 2^63, one more than an int64_t can hold.
        if (out == INT64_MIN) return Got::Exact;
        if (n.kind == Node::Kind::Negate || out < 0) out = -out;
        return Got::Small;
      }
      case Node::Kind::Add:
      case Node::Kind::Subtract:
      case Node::Kind::Multiply:
      case Node::Kind::Divide:
      case Node::Kind::Min:
      case Node::Kind::Max: {
        int64_t a = 0, b = 0;
        const Got ga = Small(n.left, a), gb = Small(n.right, b);
        // Absent goes before Exact: no rational arithmetic can bring back a missing operand, so
        // the slow path is skipped.
        if (ga == Got::Absent || gb == Got::Absent) return Got::Absent;
        if (ga == Got::Exact || gb == Got::Exact) return Got::Exact;
        switch (n.kind) {
          case Node::Kind::Add:
            return __builtin_add_overflow(a, b, &out) ? Got::Exact : Got::Small;
          case Node::Kind::Subtract:
            return __builtin_sub_overflow(a, b, &out) ? Got::Exact : Got::Small;
          case Node::Kind::Multiply:
            return __builtin_mul_overflow(a, b, &out) ? Got::Exact : Got::Small;
          case Node::Kind::Divide:
            if (b == 0) return Got::Absent;  // a cell that is zero: a constant zero was refused
            // The overflow test has to come before a % b, which is undefined for INT64_MIN and -1.
            // Division never truncates: 6 / 3 stays Small with 2, while 7 / 2 turns Exact, so that
            // 7 / 2 * 2 == 7 holds.
            if ((a == INT64_MIN && b == -1) || a % b != 0) return Got::Exact;
            out = a / b;
            return Got::Small;
          case Node::Kind::Min:
            out = std::min(a, b);
            return Got::Small;
          default:
            out = std::max(a, b);
            return Got::Small;
        }
      }
      default:  // BigNumber
        return Got::Exact;
    }
  }

  // False when a cell is absent or a divisor zero.
  bool Exact(int32_t index, mpq_class& out) const {
    // Computes the subtree again from its leaves, reusing nothing from Small. The left operand is
    // built in out itself and only the right one needs a temporary.
    const Node& n = f_.nodes_[index];
    switch (n.kind) {
      case Node::Kind::Number:
        out = mpq_class(mpz_class(static_cast<long>(n.number)));
        return true;
      case Node::Kind::BigNumber:
        out = mpq_class(mpz_class(f_.numbers_[n.slot]));
        return true;
      case Node::Kind::Cell:
        return CellValue(values_[n.slot], out);
      case Node::Kind::Negate:
      case Node::Kind::Abs:
        if (!Exact(n.left, out)) return false;
        out = n.kind == Node::Kind::Negate ? mpq_class(-out) : mpq_class(abs(out));
        return true;
      default: {
        mpq_class b;
        if (!Exact(n.left, out) || !Exact(n.right, b)) return false;
        switch (n.kind) {
          case Node::Kind::Add:
            out += b;
            return true;
          case Node::Kind::Subtract:
            out -= b;
            return true;
          case Node::Kind::Multiply:
            out *= b;
            return true;
          case Node::Kind::Divide:
            // A zero divisor may show up only here, when its operands had left the 64-bit range;
            // GMP must not be asked to divide by it.
            if (sgn(b) == 0) return false;
            out /= b;
            return true;
          case Node::Kind::Min:
            if (b < out) out = b;
            return true;
          default:
            if (b > out) out = b;
            return true;
        }
      }
    }
  }

  // -1, 0, 1, or 2 when unknown.
  int Compare(int32_t left, int32_t right) const {
    int64_t a = 0, b = 0;
    const Got ga = Small(left, a), gb = Small(right, b);
    if (ga == Got::Absent || gb == Got::Absent) return 2;
    // Both sides are known integers. If only one side is Small, the pair is still compared as
    // rationals: 7 / 2 against 3 gives 1.
    if (ga == Got::Small && gb == Got::Small) return a < b ? -1 : (a == b ? 0 : 1);
    mpq_class x, y;
    if (!Exact(left, x) || !Exact(right, y)) return 2;
    const int c = cmp(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }

 private:
  // A cell that is a number: whole, fraction, or a finite real.
  static bool Readable(const Value& v) {
    switch (v.kind) {
      case Value::Kind::Integer:
      case Value::Kind::Boolean:
      case Value::Kind::BigInteger:
      case Value::Kind::Fraction:
        return true;
      case Value::Kind::Real:
        // Infinities and NaN have no rational value, so they count as absent.
        return std::isfinite(v.real);
      default:
        return false;
    }
  }

  static bool CellValue(const Value& v, mpq_class& out) {
    if (!Readable(v)) return false;
    switch (v.kind) {
      case Value::Kind::BigInteger:
        out = mpq_class(mpz_class(v.text));
        return true;
      case Value::Kind::Fraction:
        out = mpq_class(v.text);
        // GMP expects rationals in lowest terms with a positive denominator for arithmetic and
        // comparison; 6/4 read from text becomes 3/2 here.
        out.canonicalize();
        return true;
      case Value::Kind::Real:
        // The conversion is exact, without decimal rounding: a real 0.5 equals 1 / 2, but a real
        // 0.1 differs from 1 / 10, as binary floating point cannot hold a tenth.
        out = mpq_class(v.real);
        return true;
      default:
        out = mpq_class(mpz_class(static_cast<long>(v.integer)));
        return true;
    }
  }

  const Filter& f_;
  std::span<const Value> values_;
};

bool FilterParser::ConstantZero(int32_t node) const {
  // Constant: no cell below.
  std::vector<int32_t> stack{node};
  while (!stack.empty()) {
    const Node& n = out_.nodes_[stack.back()];
    stack.pop_back();
    // Must be settled before the evaluation below, which runs on an empty row and has no values to
    // index.
    if (n.kind == Node::Kind::Cell) return false;
    if (n.left >= 0) stack.push_back(n.left);
    if (n.right >= 0) stack.push_back(n.right);
  }
  mpq_class value;
  return FilterArithmetic(out_, {}).Exact(node, value) && sgn(value) == 0;
}

// Values are indexed by slot, so the span must cover each column the filter collected.
Truth Filter::Evaluate(std::span<const Value> values) const {
  if (root_ < 0) return Truth::True;
  return Condition(root_, values);
}

Truth Filter::Condition(int32_t index, std::span<const Value> values) const {
  const Node& node = nodes_[index];
  switch (node.kind) {
    case Node::Kind::Truth:
      return node.number ? Truth::True : Truth::False;
    case Node::Kind::Cell: {
      const Value& v = values[node.slot];
      if (v.kind != Value::Kind::Boolean && v.kind != Value::Kind::Integer) return Truth::Unknown;
      return v.integer ? Truth::True : Truth::False;
    }
    case Node::Kind::Not: {
      const Truth t = Condition(node.left, values);
      // Unknown survives negation, so a row with a missing cell meets neither a condition nor its
      // opposite.
      return t == Truth::Unknown ? t : (t == Truth::True ? Truth::False : Truth::True);
    }
    case Node::Kind::And: {
      const Truth a = Condition(node.left, values);
      // False decides 'and' even beside an Unknown, from either side; Unknown results only when
      // the other side does not settle it.
      if (a == Truth::False) return a;
      const Truth b = Condition(node.right, values);
      return b == Truth::False ? b
                               : (a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::True);
    }
    case Node::Kind::Or: {
      const Truth a = Condition(node.left, values);
      // Mirror image of 'and': True decides even beside an Unknown.
      if (a == Truth::True) return a;
      const Truth b = Condition(node.right, values);
      return b == Truth::True ? b
                              : (a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::False);
    }
    case Node::Kind::Compare: {
      int c = 2;
      if (nodes_[node.left].condition) {
        // Two conditions compared with == or !=.
        const Truth x = Condition(node.left, values), y = Condition(node.right, values);
        // Only equal or different matters, since the parser admits no other operators between
        // conditions; the 1 says nothing about order.
        if (x != Truth::Unknown && y != Truth::Unknown) c = x == y ? 0 : 1;
      } else {
        c = FilterArithmetic(*this, values).Compare(node.left, node.right);
      }
      // Comes before the operators so that '!=' on a missing cell is Unknown; the 2 would
      // otherwise pass for a difference.
      if (c == 2) return Truth::Unknown;
      bool result = false;
      switch (node.op) {
        case Node::Op::Eq:
          result = c == 0;
          break;
        case Node::Op::Ne:
          result = c != 0;
          break;
        case Node::Op::Lt:
          result = c < 0;
          break;
        case Node::Op::Le:
          result = c <= 0;
          break;
        case Node::Op::Gt:
          result = c > 0;
          break;
        case Node::Op::Ge:
          result = c >= 0;
          break;
      }
      return result ? Truth::True : Truth::False;
    }
    default:  // numbers are not conditions
      break;
  }
  return Truth::Unknown;
}

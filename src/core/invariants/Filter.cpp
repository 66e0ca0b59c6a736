#include "invariants/Filter.h"

#include <algorithm>

#include "text/Text.h"

namespace {

enum class Token : uint8_t { End, Number, Name, Compare, LeftParen, RightParen, Not, And, Or, True, False };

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

class FilterParser {
 public:
  using Node = Filter::Node;
  FilterParser(std::string_view text, Filter& out) : text_(text), out_(out) {}

  bool Parse(std::string& error) {
    Next();
    if (next_.token == Token::End && error_.empty()) return true;  // blank: every row
    const int32_t root = Or(0);
    if (root >= 0 && next_.token != Token::End)
      Fail(next_.at, next_.token == Token::RightParen
                         ? "')' without '('"
                         : "expected 'and', 'or' or the end, found '" + std::string(next_.text) + "'");
    if (root >= 0 && error_.empty() && !out_.nodes_[root].condition)
      Fail(0, "a number is not a condition; compare it, as in 'diameter <= 6'");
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
    size_t chars = 0;
    for (size_t i = 0; i < at && i < text_.size(); ++i)
      chars += (static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80;
    return chars + 1;
  }

  int32_t Fail(size_t at, const std::string& what) {
    if (error_.empty()) error_ = "position " + std::to_string(Position(at)) + ": " + what;
    return -1;
  }

  void Next() {
    size_t i = pos_;
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r'))
      ++i;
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
      next_.token = word == "not"     ? Token::Not
                    : word == "and"   ? Token::And
                    : word == "or"    ? Token::Or
                    : word == "true"  ? Token::True
                    : word == "false" ? Token::False
                                      : Token::Name;
    } else if (IsDigit(c) || (c == '-' && i + 1 < text_.size() && IsDigit(text_[i + 1]))) {
      while (end < text_.size() && IsDigit(text_[end])) ++end;
      next_.token = Token::Number;
    } else if (c == '(' || c == ')') {
      next_.token = c == '(' ? Token::LeftParen : Token::RightParen;
    } else if ((c == '=' || c == '!' || c == '<' || c == '>') && end < text_.size() && text_[end] == '=') {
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
    out_.nodes_.push_back(node);
    return static_cast<int32_t>(out_.nodes_.size()) - 1;
  }

  int32_t Binary(Node::Kind kind, int32_t left, int32_t right) {
    return Add({kind, Node::Op::Eq, true, left, right, -1, 0});
  }

  bool ExpectCondition(int32_t node, size_t at, std::string_view word) {
    if (out_.nodes_[node].condition) return true;
    Fail(at, "'" + std::string(word) + "' needs a condition here, not a number");
    return false;
  }

  int32_t Or(int depth) {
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
    if (next_.token != Token::Not) return Comparison(depth);
    if (depth >= kMaxDepth) return Fail(next_.at, "nested too deeply");
    Next();
    const size_t at = next_.at;
    const int32_t operand = Not(depth + 1);
    if (operand < 0 || !ExpectCondition(operand, at, "not")) return -1;
    return Binary(Node::Kind::Not, operand, -1);
  }

  int32_t Comparison(int depth) {
    const int32_t left = Operand(depth);
    if (left < 0 || next_.token != Token::Compare) return left;
    const Lexeme op = next_;
    Next();
    const int32_t right = Operand(depth);
    if (right < 0) return -1;
    const bool lc = out_.nodes_[left].condition, rc = out_.nodes_[right].condition;
    const std::string_view o = op.text;
    if (lc != rc) return Fail(op.at, "'" + std::string(o) + "' compares a condition with a number");
    if (lc && o != "==" && o != "!=") return Fail(op.at, "conditions can only be compared with == or !=");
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

  int32_t Operand(int depth) {
    const Lexeme here = next_;
    switch (here.token) {
      case Token::Number: {
        const std::optional<int64_t> value = ParseInteger<int64_t>(here.text);
        if (!value) return Fail(here.at, "number out of range: " + std::string(here.text));
        Next();
        return Add({Node::Kind::Number, Node::Op::Eq, false, -1, -1, -1, *value});
      }
      case Token::True:
      case Token::False:
        Next();
        return Add({Node::Kind::Truth, Node::Op::Eq, true, -1, -1, -1, here.token == Token::True});
      case Token::Name: {
        const std::optional<Column> column = FindColumn(here.text);
        if (!column) return Fail(here.at, "unknown column '" + std::string(here.text) + "'");
        const ColumnInfo& info = InfoOf(*column);
        if (info.type == ColumnType::Text)
          return Fail(here.at, "column '" + std::string(here.text) + "' is text and cannot be compared");
        auto& columns = out_.columns_;
        const auto found = std::find(columns.begin(), columns.end(), *column);
        const int32_t slot = static_cast<int32_t>(found - columns.begin());
        if (found == columns.end()) columns.push_back(*column);
        Next();
        return Add({Node::Kind::Cell, Node::Op::Eq, info.type == ColumnType::Boolean, -1, -1, slot, 0});
      }
      case Token::LeftParen: {
        if (depth >= kMaxDepth) return Fail(here.at, "nested too deeply");
        Next();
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

  std::string_view text_;
  Filter& out_;
  size_t pos_ = 0;
  Lexeme next_;
  std::string error_;
};

bool CompileFilter(std::string_view text, Filter& filter, std::string& error) {
  Filter compiled;
  FilterParser parser(text, compiled);
  if (!parser.Parse(error)) return false;
  filter = std::move(compiled);
  return true;
}

namespace {

// A number operand: absent (empty cell), a 64-bit value, or a larger one (digits).
struct Operand {
  enum class State : uint8_t { Absent, Small, Big } state = State::Absent;
  int64_t value = 0;
  const std::string* digits = nullptr;
};

int CompareOperands(const Operand& a, const Operand& b) {
  using State = Operand::State;
  if (a.state == State::Big || b.state == State::Big) {
    if (a.state != b.state) return a.state == State::Big ? 1 : -1;
    if (a.digits->size() != b.digits->size()) return a.digits->size() < b.digits->size() ? -1 : 1;
    return a.digits->compare(*b.digits) < 0 ? -1 : (*a.digits == *b.digits ? 0 : 1);
  }
  return a.value < b.value ? -1 : (a.value == b.value ? 0 : 1);
}

}  // namespace

Truth Filter::Evaluate(std::span<const Value> values) const {
  if (root_ < 0) return Truth::True;
  return Condition(root_, values);
}

Truth Filter::Condition(int32_t index, std::span<const Value> values) const {
  const Node& node = nodes_[index];
  auto number = [&](int32_t i) {
    const Node& n = nodes_[i];
    Operand o;
    if (n.kind != Node::Kind::Cell) return Operand{Operand::State::Small, n.number, nullptr};
    const Value& v = values[n.slot];
    if (v.kind == Value::Kind::BigInteger) return Operand{Operand::State::Big, 0, &v.text};
    if (v.kind == Value::Kind::Integer || v.kind == Value::Kind::Boolean)
      return Operand{Operand::State::Small, v.integer, nullptr};
    return o;
  };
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
      return t == Truth::Unknown ? t : (t == Truth::True ? Truth::False : Truth::True);
    }
    case Node::Kind::And: {
      const Truth a = Condition(node.left, values);
      if (a == Truth::False) return a;
      const Truth b = Condition(node.right, values);
      return b == Truth::False ? b
                               : (a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::True);
    }
    case Node::Kind::Or: {
      const Truth a = Condition(node.left, values);
      if (a == Truth::True) return a;
      const Truth b = Condition(node.right, values);
      return b == Truth::True ? b
                              : (a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::False);
    }
    case Node::Kind::Compare: {
      Operand a, b;
      if (nodes_[node.left].condition) {
        // Two conditions compared with == or !=.
        const Truth x = Condition(node.left, values), y = Condition(node.right, values);
        if (x == Truth::Unknown || y == Truth::Unknown) return Truth::Unknown;
        a = {Operand::State::Small, x == Truth::True, nullptr};
        b = {Operand::State::Small, y == Truth::True, nullptr};
      } else {
        a = number(node.left);
        b = number(node.right);
      }
      if (a.state == Operand::State::Absent || b.state == Operand::State::Absent) return Truth::Unknown;
      const int c = CompareOperands(a, b);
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
    case Node::Kind::Number:
      break;
  }
  return Truth::Unknown;
}

/*
 * Compiles the text of a condition into a postfix program and runs it against rows of integers.
 * The parser is recursive descent with one token of lookahead: its methods call each other from
 * the loosest binding, or, down to unary minus and single values, and append an operator once its
 * operands are in place. An error unwinds through them as false and becomes a message with a
 * position. A finished program is walked once for the stack size it needs, which Holds relies on.
 */
#include "census/WhereExpression.h"

#include <cctype>
#include <charconv>

// Must stay at global scope: WhereExpression befriends this name there, and a class in an unnamed
// namespace could not reach program_.
class WhereParser {
 public:
  WhereParser(std::string_view text, const std::function<int32_t(std::string_view)>& slotOf)
      : text_(text), slotOf_(slotOf) {}

  bool Parse(WhereExpression& into, std::string& error) {
    out_ = &into;
    Next();
    if (Or() && token_ != Token::End) Fail("expected and, or or the end");
    if (!error_.empty()) {
      // Points at the token where parsing stopped. The text "leaves ==" has 9 characters and fails
      // at its end, so the message says 10.
      error = "at " + std::to_string(tokenAt_ + 1) + ": " + error_;
      return false;
    }
    // Each number or column pushes one value; each two-sided operator takes one away.
    size_t depth = 0;
    // For a + b * 2 the program is a b 2 * +, the depth runs 1, 2, 3, 2, 1 and depth_ becomes 3.
    // Negate and Not replace the top value, so they leave the depth alone.
    for (const WhereExpression::Step& s : into.program_) {
      if (s.op == Op::Number || s.op == Op::Column)
        into.depth_ = std::max(into.depth_, ++depth);
      else if (s.op != Op::Negate && s.op != Op::Not)
        --depth;
    }
    return true;
  }

 private:
  using Op = WhereExpression::Op;
  enum class Token { End, Number, Name, Symbol, Bad };

  void Next() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    tokenAt_ = at_;
    word_ = {};
    if (at_ == text_.size()) {
      token_ = Token::End;
      return;
    }
    const char c = text_[at_];
    size_t end = at_ + 1;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
      token_ = Token::Number;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      while (end < text_.size() &&
             (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
        ++end;
      token_ = Token::Name;
    } else if (std::string_view("<>=!").find(c) != std::string_view::npos) {
      if (end < text_.size() && text_[end] == '=') ++end;
      token_ = Token::Symbol;
    } else if (std::string_view("()+-*").find(c) != std::string_view::npos) {
      token_ = Token::Symbol;
    } else {
      token_ = Token::Bad;
    }
    word_ = text_.substr(at_, end - at_);
    at_ = end;
  }

  bool Is(std::string_view word) const {
    return (token_ == Token::Symbol || token_ == Token::Name) && word_ == word;
  }
  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  void Emit(Op op, int64_t value = 0) { out_->program_.push_back({op, value}); }

  // The outermost call counts as one level, so 99 nested parentheses pass and 100 do not. Not and
  // Unary share the counter.
  bool Or() {
    // Bounded, so that a hostile condition cannot exhaust the stack.
    if (++nesting_ > 100) return Fail("the condition nests too deeply");
    if (!And()) return false;
    while (Is("or")) {
      Next();
      if (!And()) return false;
      Emit(Op::Or);
    }
    --nesting_;
    return true;
  }
  bool And() {
    if (!Not()) return false;
    while (Is("and")) {
      Next();
      if (!Not()) return false;
      Emit(Op::And);
    }
    return true;
  }
  // Sits above Compare, so not covers a whole comparison: not leaves == 9 means not (leaves == 9).
  bool Not() {
    if (Is("not")) {
      if (++nesting_ > 100) return Fail("the condition nests too deeply");
      Next();
      if (!Not()) return false;
      Emit(Op::Not);
      --nesting_;
      return true;
    }
    return Compare();
  }
  // Takes at most one operator. In a < b < c the second < is left over and ends in an error, while
  // (a < b) < c parses, its inner result counting as 0 or 1.
  bool Compare() {
    if (!Sum()) return false;
    static const std::pair<std::string_view, Op> kCompare[] = {{"<", Op::Less},    {"<=", Op::LessEqual},
                                                               {">", Op::Greater}, {">=", Op::GreaterEqual},
                                                               {"==", Op::Equal},  {"!=", Op::NotEqual}};
    for (const auto& [word, op] : kCompare) {
      if (token_ == Token::Symbol && word_ == word) {
        Next();
        if (!Sum()) return false;
        Emit(op);
        return true;
      }
    }
    if (Is("=") || Is("!")) return Fail("'" + std::string(word_) + "' is no operator: compare with == or !=");
    return true;
  }
  bool Sum() {
    if (!Product()) return false;
    while (Is("+") || Is("-")) {
      // Read before Next, which overwrites word_.
      const Op op = word_ == "+" ? Op::Add : Op::Subtract;
      Next();
      if (!Product()) return false;
      // Emitting inside the loop groups from the left: 7 - 2 - 1 becomes 7 2 - 1 -, which is 4 and
      // not 6.
      Emit(op);
    }
    return true;
  }
  bool Product() {
    if (!Unary()) return false;
    while (Is("*")) {
      Next();
      if (!Unary()) return false;
      Emit(Op::Multiply);
    }
    return true;
  }
  bool Unary() {
    if (Is("-")) {
      if (++nesting_ > 100) return Fail("the condition nests too deeply");
      Next();
      if (!Unary()) return false;
      Emit(Op::Negate);
      --nesting_;
      return true;
    }
    return Atom();
  }
  bool Atom() {
    if (token_ == Token::Number) {
      int64_t value = 0;
      auto [end, ec] = std::from_chars(word_.data(), word_.data() + word_.size(), value);
      // Fails before Next, so the reported position is that of the number itself.
      if (ec != std::errc()) return Fail("the number " + std::string(word_) + " is too large");
      Emit(Op::Number, value);
      Next();
      return true;
    }
    if (token_ == Token::Name && word_ != "and" && word_ != "or" && word_ != "not") {
      // Names are resolved once, here; the program keeps only the slot, so Holds looks up no
      // names.
      const int32_t slot = slotOf_(word_);
      if (slot < 0) return Fail("unknown column '" + std::string(word_) + "'");
      Emit(Op::Column, slot);
      Next();
      return true;
    }
    if (Is("(")) {
      Next();
      if (!Or()) return false;
      if (!Is(")")) return Fail("expected ')'");
      Next();
      return true;
    }
    if (token_ == Token::End) return Fail("the condition ends where a value was expected");
    return Fail("expected a column, a number or '(' instead of '" + std::string(word_) + "'");
  }

  std::string_view text_;
  const std::function<int32_t(std::string_view)>& slotOf_;
  size_t at_ = 0;
  size_t tokenAt_ = 0;
  int nesting_ = 0;
  Token token_ = Token::End;
  std::string_view word_;
  std::string error_;
  WhereExpression* out_ = nullptr;
};

std::optional<WhereExpression> WhereExpression::Parse(std::string_view text,
                                                      const std::function<int32_t(std::string_view)>& slotOf,
                                                      std::string& error) {
  WhereExpression e;
  WhereParser parser(text, slotOf);
  // A failed parse may leave part of a program in e, which is dropped here.
  if (!parser.Parse(e, error)) return std::nullopt;
  return e;
}

// The row needs an entry for each slot that slotOf gave during parsing; no index is checked here.
bool WhereExpression::Holds(const int64_t* row) const {
  std::vector<int64_t> stack(depth_);
  size_t top = 0;
  // Wrapping arithmetic: no value of a tree comes near the limits, and a typed product of huge
  // numbers must not be undefined behaviour.
  auto wrap = [](uint64_t x) { return static_cast<int64_t>(x); };
  for (const Step& s : program_) {
    if (s.op == Op::Number || s.op == Op::Column) {
      stack[top++] = s.op == Op::Number ? s.value : row[s.value];
      continue;
    }
    if (s.op == Op::Negate || s.op == Op::Not) {
      int64_t& a = stack[top - 1];
      a = s.op == Op::Not ? a == 0 : wrap(0 - static_cast<uint64_t>(a));
      continue;
    }
    // The right operand was pushed last, so it comes off first, and the result overwrites the left
    // one. For 7 - 2, b is 2 and the slot holding 7 becomes 5.
    const int64_t b = stack[--top];
    int64_t& a = stack[top - 1];
    const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    switch (s.op) {
      case Op::Add:
        a = wrap(ua + ub);
        break;
      case Op::Subtract:
        a = wrap(ua - ub);
        break;
      case Op::Multiply:
        a = wrap(ua * ub);
        break;
      case Op::Less:
        a = a < b;
        break;
      case Op::LessEqual:
        a = a <= b;
        break;
      case Op::Greater:
        a = a > b;
        break;
      case Op::GreaterEqual:
        a = a >= b;
        break;
      case Op::Equal:
        a = a == b;
        break;
      case Op::NotEqual:
        a = a != b;
        break;
      // Both sides are already computed, so nothing is short-circuited; any nonzero value counts
      // as true.
      case Op::And:
        a = a != 0 && b != 0;
        break;
      case Op::Or:
        a = a != 0 || b != 0;
        break;
      default:
        break;
    }
  }
  // A parsed program leaves exactly one value. It need not be a comparison: leaves - 9 holds
  // whenever leaves is not 9.
  return stack[0] != 0;
}

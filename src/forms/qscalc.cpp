/*
 * Computes the formulas of a form by rewriting text. evaluateExpression prepares an expression,
 * then evalCore replaces groups, functions, factorials and operators, in that order, by their
 * printed values until one number is left. tokenizeFormula has to run on a formula beforehand,
 * because recalculateDependents finds the fields that use a changed one by the row tokens it
 * places. For each of them the tokens give way to current field values, the result is stored, and
 * the fields that depend on it follow in turn. A failed numeric formula stores 0.
 */
#include "forms/qscalc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "forms/conversions.h"
#include "storage/dates.h"

namespace {

constexpr int kMaxNesting = 100; // parentheses deeper than this are an error

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExpLetter(char c) { return c == 'D' || c == 'E'; }
// Digits, ":", ";" and everything from "?" up belong to a word, which includes letters, "_" and
// bytes above 127. Blanks, quotes, parentheses, "+", "-", "*", "/" and the comparison signs end
// one. "^" and "\" count as word characters, so a field name is recognised beside them only with a
// blank between.
bool isWordChar(unsigned char c) { return (c >= 48 && c <= 59) || c >= 63; }

std::string numText(double v) { return doubleText(v); }

// inQuotes[i]: s[i] is a double quote or lies between a pair of them.
std::vector<bool> quoteMask(const std::string& s) {
    // A quote without a partner masks everything after it, up to the end of the text.
    std::vector<bool> m(s.size());
    bool in = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') {
            m[i] = true;
            in = !in;
        } else {
            m[i] = in;
        }
    }
    return m;
}

// First occurrence of pat at or after from that lies outside quoted text.
size_t findOutside(const std::string& s, std::string_view pat, size_t from = 0) {
    // The mask is built afresh from the current text, so callers may edit s between searches. Only
    // the first character of a match is tested against it.
    std::vector<bool> m = quoteMask(s);
    for (size_t i = s.find(pat, from); i != std::string::npos; i = s.find(pat, i + 1))
        if (!m[i]) return i;
    return std::string::npos;
}

// ---- Operands ---------------------------------------------------------------

// Start of the number that ends right before index i.
size_t leftStart(const std::string& s, size_t i) {
    // Walks back over digits, points, exponent letters and signs. A sign belongs to the number
    // only at the very start of the text or after an exponent letter: in "2-3*4" the left operand
    // of "*" starts at the 3, in "1E-5*2" at the 1. In "1AND5*2" the walk also takes the D of AND,
    // which the last loop drops again.
    size_t k = i;
    while (k > 0) {
        char c = s[k - 1];
        if (isDigit(c) || c == '.' || isExpLetter(c)) {
            --k;
        } else if ((c == '+' || c == '-') && (k == 1 || isExpLetter(s[k - 2]))) {
            --k;
        } else {
            break;
        }
    }
    // An exponent letter with no mantissa before it belongs to a word.
    while (k < i && isExpLetter(s[k])) ++k;
    return k;
}

// End of the number that starts at index j (j itself when there is none).
size_t rightEnd(const std::string& s, size_t j) { return j + leadingNumberLength(std::string_view(s).substr(j)); }

bool hasDigit(std::string_view s) {
    for (char c : s)
        if (isDigit(c)) return true;
    return false;
}

// err is set on failure but never cleared, so one flag can cover several reads.
double readValue(std::string_view s, bool& err) {
    bool e = false;
    double v = readLeadingNumber(s, e);
    if (e) err = true;
    return v;
}

// True only for text spelled the way numText prints the value, with or without a "+" in front; any
// other spelling goes through the full evaluation. value is written even when the result is false.
bool isPlainNumber(const std::string& s, double& value) {
    bool e = false;
    size_t used = 0;
    value = readLeadingNumber(s, e, &used);
    if (e || used != s.size()) return false;
    std::string back = numText(value);
    return back == s || "+" + back == s;
}

// Rounds to a signed 32-bit integer, halves to even.
bool roundLong(double x, int64_t& out) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range test is negated so that
    // NaN, which fails both comparisons, is refused as well.
    double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
    out = static_cast<int64_t>(r);
    return true;
}

// ---- Functions ----------------------------------------------------------------

struct MathGuard {
    // Stays set once any step has failed. The root, logarithm and quotient helpers return 0 for a
    // bad argument, so a nested formula runs to its end and applyFunction tests the flag once.
    // Nothing resets it, hence one fresh object per call.
    bool bad = false;
    double sqr(double x) {
        if (x < 0) bad = true;
        return x < 0 ? 0 : std::sqrt(x);
    }
    double log(double x) {
        if (x <= 0) bad = true;
        return x <= 0 ? 0 : std::log(x);
    }
    double div(double a, double b) {
        if (b == 0) bad = true;
        return b == 0 ? 0 : a / b;
    }
    double exp(double x) {
        double r = std::exp(x);
        if (!std::isfinite(r)) bad = true;
        return r;
    }
};

double sgn(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// Half pi as a single, as the inverse functions use it.
const double kHalfPi = static_cast<double>(static_cast<float>(1.57079632679489661923));

bool applyFunction(int index, double x, double& r) {
    MathGuard m;
    // The case numbers are positions in kFunctions: 0 is ARCSINH, 28 is NOT. A name inserted there
    // shifts every case after it.
    switch (index) {
    case 0: r = m.log(x + m.sqr(x * x + 1)); break;
    case 1: r = m.log(x + m.sqr(x * x - 1)); break;
    case 2: r = m.log(m.div(1 + x, 1 - x)) / 2; break;
    case 3: r = m.log(m.div(m.sqr(1 - x * x) + 1, x)); break;
    case 4: r = m.log(m.div(sgn(x) * m.sqr(x * x + 1) + 1, x)); break;
    case 5: r = m.log(m.div(x + 1, x - 1)) / 2; break;
    case 6: r = std::atan(m.div(x, m.sqr(1 - x * x))); break;
    case 7: r = kHalfPi - std::atan(m.div(x, m.sqr(1 - x * x))); break;
    case 8: r = std::atan(m.div(x, m.sqr(x * x - 1))) + sgn(sgn(x) - 1) * kHalfPi; break;
    case 9: r = std::atan(m.div(x, m.sqr(x * x - 1))) + (sgn(x) - 1) * kHalfPi; break;
    case 10: r = std::atan(x) + 2 * std::atan(1.0); break;
    case 11: r = (m.exp(x) - m.exp(-x)) / 2; break;
    case 12: r = m.div(m.exp(x) - m.exp(-x), m.exp(x) + m.exp(-x)); break;
    case 13: r = m.div(2, m.exp(x) + m.exp(-x)); break;
    case 14: r = m.div(2, m.exp(x) - m.exp(-x)); break;
    case 15: r = m.div(m.exp(x) + m.exp(-x), m.exp(x) - m.exp(-x)); break;
    case 16: r = m.div(1, std::cos(x)); break;
    case 17: r = m.div(1, std::sin(x)); break;
    case 18: r = m.div(1, std::tan(x)); break;
    case 19: r = std::sin(x); break;
    case 20: r = std::cos(x); break;
    case 21: r = std::tan(x); break;
    case 22: r = std::atan(x); break;
    case 23: r = m.log(x); break;
    case 24: r = m.exp(x); break;
    case 25: r = m.sqr(x); break;
    case 26: r = m.log(x) / std::log(10.0); break;
    case 27: r = std::fabs(x); break;
    case 28: {
        int64_t n;
        // The bits of the rounded 32-bit integer are flipped, so -1 (true) and 0 (false) change
        // places and 5 gives -6.
        if (!roundLong(x, n)) return false;
        r = static_cast<double>(~static_cast<int32_t>(n));
        break;
    }
    default: return false;
    }
    // The finite test catches results that overflowed without any guarded step failing.
    return !m.bad && std::isfinite(r);
}

// Longer names come before the names they contain.
constexpr std::string_view kFunctions[] = {
    "ARCSINH", "ARCCOSH", "ARCTANH", "ARCSECH", "ARCCSCH", "ARCCOTH", "ARCSIN", "ARCCOS",
    "ARCSEC",  "ARCCSC",  "ARCCOT",  "SINH",    "TANH",    "SECH",    "CSCH",   "COTH",
    "SEC",     "CSC",     "COT",     "SIN",     "COS",     "TAN",     "ATN",    "LOG",
    "EXP",     "SQR",     "CLG",     "ABS",     "NOT",
};

// ---- Binary operators ------------------------------------------------------------

enum class Op { Pow, Mul, Div, IntDiv, Mod, Add, Sub, Eq, Gt, Lt, And, Or };

bool applyOp(Op op, double a, double b, double& r) {
    int64_t x, y;
    switch (op) {
    case Op::Pow:
        if (a == 0 && b < 0) return false;
        r = std::pow(a, b);
        break;
    case Op::Mul: r = a * b; break;
    case Op::Div:
        if (b == 0) return false;
        r = a / b;
        break;
    case Op::IntDiv:
    case Op::Mod:
        // Operands are rounded before the division: 7.5 MOD 2 is worked out as 8 MOD 2, which is
        // 0. The quotient is cut towards zero and the remainder has the sign of the left operand,
        // so -7\2 is -3 and -7 MOD 2 is -1. The 64-bit integers leave room for the result of
        // -2147483648\-1.
        if (!roundLong(a, x) || !roundLong(b, y) || y == 0) return false;
        r = static_cast<double>(op == Op::IntDiv ? x / y : x % y);
        break;
    case Op::Add: r = a + b; break;
    case Op::Sub: r = a - b; break;
    // True is -1, which has all bits set, so the bitwise AND, OR and NOT also work as logical
    // operators on comparison results.
    case Op::Eq: r = a == b ? -1 : 0; break;
    case Op::Gt: r = a > b ? -1 : 0; break;
    case Op::Lt: r = a < b ? -1 : 0; break;
    case Op::And:
    case Op::Or:
        if (!roundLong(a, x) || !roundLong(b, y)) return false;
        r = static_cast<double>(op == Op::And ? (static_cast<int32_t>(x) & static_cast<int32_t>(y))
                                              : (static_cast<int32_t>(x) | static_cast<int32_t>(y)));
        break;
    }
    // Refuses overflow and also powers without a real value, such as -8 to the power 0.5.
    return std::isfinite(r);
}

struct Found {
    // npos means that the level has no operator left.
    size_t at = std::string::npos;
    size_t len = 0;
    Op op = Op::Add;
};

// Leftmost operator of a level outside quoted text.
Found findOperator(const std::string& s, int level) {
    // Level 1 binds tightest and level 6 loosest: power, then products with both divisions and
    // MOD, then sums, comparisons, AND, OR. Operators within one level rank equally, so the
    // leftmost one is taken whichever it is.
    std::vector<bool> m = quoteMask(s);
    for (size_t i = 0; i < s.size(); ++i) {
        if (m[i]) continue;
        char c = s[i];
        auto word = [&](std::string_view w) { return s.compare(i, w.size(), w) == 0; };
        switch (level) {
        case 1:
            if (c == '^') return {i, 1, Op::Pow};
            break;
        case 2:
            if (c == '*') return {i, 1, Op::Mul};
            if (c == '/') return {i, 1, Op::Div};
            if (c == '\\') return {i, 1, Op::IntDiv};
            if (word("MOD")) return {i, 3, Op::Mod};
            break;
        case 3:
            // A "+" after an exponent letter and a "-" not after a digit are signs.
            if (c == '+' && i > 0 && !isExpLetter(s[i - 1])) return {i, 1, Op::Add};
            if (c == '-' && i > 0 && isDigit(s[i - 1])) return {i, 1, Op::Sub};
            break;
        case 4:
            if (c == '=') return {i, 1, Op::Eq};
            if (c == '>') return {i, 1, Op::Gt};
            if (c == '<') return {i, 1, Op::Lt};
            break;
        case 5:
            if (word("AND")) return {i, 3, Op::And};
            break;
        case 6:
            if (word("OR")) return {i, 2, Op::Or};
            break;
        }
    }
    return {};
}

// Compares the two quoted texts around a comparison at i.
bool compareTexts(std::string& s, const Found& f) {
    // Needs a closing quote right before the operator and an opening one right after it. In
    // "AB"="AB", counting the quotes, the operator is at 4, open is 0 and close is 8, so all nine
    // characters become -1. Texts compare byte by byte, and a text that is the beginning of a
    // longer one is the smaller.
    size_t i = f.at;
    if (i < 2 || s[i - 1] != '"') return false;
    size_t open = s.rfind('"', i - 2);
    if (open == std::string::npos || i + 1 >= s.size() || s[i + 1] != '"') return false;
    size_t close = s.find('"', i + 2);
    if (close == std::string::npos) return false;
    std::string_view a = std::string_view(s).substr(open + 1, i - 1 - (open + 1));
    std::string_view b = std::string_view(s).substr(i + 2, close - (i + 2));
    int c = a.compare(b);
    bool truth = f.op == Op::Eq ? c == 0 : f.op == Op::Gt ? c > 0 : c < 0;
    s.replace(open, close + 1 - open, truth ? "-1" : "0");
    return true;
}

// Each pass replaces the leftmost operator and its two operands by the result and scans again, so
// operators of one level group from the left: "10-4-3" becomes "6-3" and then "3", and "2^3^2" is
// 64.
bool applyLevel(std::string& s, int level) {
    for (;;) {
        Found f = findOperator(s, level);
        if (f.at == std::string::npos) return true;
        if (level == 4 && f.at > 0 && s[f.at - 1] == '"') {
            if (!compareTexts(s, f)) return false;
            continue;
        }
        if (f.at == 0) return false;
        size_t ls = leftStart(s, f.at);
        size_t re = rightEnd(s, f.at + f.len);
        std::string_view left = std::string_view(s).substr(ls, f.at - ls);
        // The left part can be a lone point or sign, which is no operand; an end equal to the
        // start means nothing numeric follows the operator.
        if (!hasDigit(left) || re == f.at + f.len) return false;
        bool err = false;
        double a = readValue(left, err);
        double b = readValue(std::string_view(s).substr(f.at + f.len, re - f.at - f.len), err);
        double r = 0;
        if (err || !applyOp(f.op, a, b, r)) return false;
        // In "2+3*4" the "*" is at 3 and its operands span 2 to 5, so the text becomes "2+12" and
        // the next level finishes it. Later steps see only the digits printed here.
        s.replace(ls, re - ls, numText(r));
    }
}

double evalCore(std::string s, bool& err, int depth);

// Parentheses outside quoted text pair up.
bool balanced(const std::string& s) {
    // This only counts, so ")(" passes; reduceGroups then finds no partner for its "(" and fails.
    std::vector<bool> m = quoteMask(s);
    long balance = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!m[i]) balance += s[i] == '(' ? 1 : s[i] == ')' ? -1 : 0;
    return balance == 0;
}

// Parenthesised groups, left to right, each evaluated on its own and put
// back as its value. False on an error inside one.
bool reduceGroups(std::string& s, int depth) {
    for (;;) {
        size_t p = findOutside(s, "(");
        if (p == std::string::npos) return true;
        // level pairs the "(" at p with its own ")", leaving inner groups to the recursion.
        // "2*(3+(4-1))" hands "3+(4-1)" to evalCore, gets 6 back and goes on with "2*6". The
        // growing depth is what lets evalCore stop at kMaxNesting.
        std::vector<bool> m = quoteMask(s);
        int level = 0;
        size_t q = p;
        for (; q < s.size(); ++q) {
            if (m[q]) continue;
            if (s[q] == '(') ++level;
            else if (s[q] == ')' && --level == 0) break;
        }
        if (q >= s.size()) return false;
        std::string inner = s.substr(p + 1, q - p - 1);
        double v;
        bool err = false;
        if (!isPlainNumber(inner, v)) v = evalCore(inner, err, depth + 1);
        if (err) return false;
        s.replace(p, q + 1 - p, numText(v));
    }
}

// Every function name, in table order, with the number after it replaced by
// the function's value. False on a missing operand or a domain error.
bool applyFunctions(std::string& s) {
    // A function takes the number straight after its name and binds tighter than any operator:
    // "SQR16^2" is 4^2. An argument in parentheses has already become a number. Since the names
    // run in table order, "ABSSQR4" works, as SQR is replaced first, while "SQRABS4" fails because
    // SQR finds no number after it.
    for (size_t fn = 0; fn < std::size(kFunctions); ++fn) {
        const std::string_view name = kFunctions[fn];
        for (size_t from = 0;;) {
            const size_t i = findOutside(s, name, from);
            if (i == std::string::npos) break;
            const size_t j = i + name.size();
            const size_t e = rightEnd(s, j);
            if (e == j) return false;
            bool err = false;
            const double x = readValue(std::string_view(s).substr(j, e - j), err);
            double r = 0;
            if (err || !applyFunction(static_cast<int>(fn), x, r)) return false;
            const std::string t = numText(r);
            s.replace(i, e - i, t);
            from = i + t.size();
        }
    }
    return true;
}

// Each "!" with the up to four digits before it replaced by the factorial.
bool applyFactorials(std::string& s) {
    for (;;) {
        const size_t i = findOutside(s, "!");
        if (i == std::string::npos) return true;
        size_t k = i;
        while (k > 0 && isDigit(s[k - 1])) --k;
        // Four digits at most keep std::stoi within range, and 170 is the largest number whose
        // factorial a double can hold.
        if (k == i || i - k > 4) return false;
        const int n = std::stoi(s.substr(k, i - k));
        if (n > 170) return false;
        double f = 1;
        for (int j = 2; j <= n; ++j) f *= j;
        s.replace(k, i + 1 - k, numText(f));
    }
}

// Sign pairs outside quoted text: "++" and "--" are "+", "-+" is "-".
void foldSigns(std::string& s) {
    // Negative values put back for groups and functions bring their sign along: "5-(-3)" has
    // become "5--3" here and turns into "5+3". "+-" stays, because findOperator takes the "+" as
    // the operator and the "-" then belongs to the right operand. The scan restarts after each
    // change, since the new sign can form another pair.
    for (;;) {
        std::vector<bool> m = quoteMask(s);
        size_t i = 0;
        for (; i + 1 < s.size(); ++i) {
            if (m[i] || m[i + 1]) continue;
            if ((s[i] == '+' || s[i] == '-') && s[i + 1] == '+') break;
            if (s[i] == '-' && s[i + 1] == '-') break;
        }
        if (i + 1 >= s.size()) return;
        s.replace(i, 2, s[i] == s[i + 1] ? "+" : "-");
    }
}

double evalCore(std::string s, bool& err, int depth) {
    auto fail = [&] {
        err = true;
        return 0.0;
    };
    // A leading "%" marks text on which evaluateExpression has failed before.
    if (depth > kMaxNesting || (!s.empty() && s[0] == '%') || !balanced(s)) return fail();
    // Groups go first, so that functions and operators find bare numbers beside them.
    if (!reduceGroups(s, depth)) return fail();
    double plain;
    if (isPlainNumber(s, plain)) return plain;
    if (!applyFunctions(s) || !applyFactorials(s)) return fail();
    foldSigns(s);
    for (int level = 1; level <= 6; ++level)
        if (!applyLevel(s, level)) return fail();
    return readValue(s, err);
}

} // namespace

int evaluatorToday(Console& con) {
    // The day is fetched only when con holds none and is then kept, so later formulas see the same
    // date even past midnight. tm_year counts from 1900 and tm_mon from 0.
    if (!con.evaluatorDay) {
        std::tm now = localNow(con);
        con.evaluatorDay = dayNumber(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    }
    return *con.evaluatorDay;
}

// On failure the result is 0 and text gets a "%" in front, so evaluating the same text again fails
// at once. On success text is left as it was; all rewriting happens in a copy.
double evaluateExpression(std::string& text, bool& error, int today) {
    error = false;
    std::string s;
    bool inQuotes = false;
    for (char c : text) {
        if (c == '"') inQuotes = !inQuotes;
        if (c != ' ' || inQuotes) s += c;
    }
    // Constants by plain search; one inside quoted text ends the search.
    auto replaceConstant = [&](std::string_view name, const std::string& value) {
        size_t from = 0;
        for (size_t i; (i = s.find(name, from)) != std::string::npos;) {
            size_t quotes = 0;
            for (size_t k = 0; k < i; ++k) quotes += s[k] == '"';
            if (quotes % 2) break;
            s.replace(i, name.size(), value);
            from = i + value.size();
        }
    };
    replaceConstant("PI", "3.14159265358979323846");
    // This runs before the upper-casing below, so only a lower-case e is the constant and the E in
    // "1E5" or "EXP" is left alone. "PI" and "@TODAY" must likewise be in capitals to be found.
    replaceConstant("e", "2.71828182845904523536");
    if (s.find("@TODAY") != std::string::npos) replaceConstant("@TODAY", std::to_string(today));
    // Quoted text is upper-cased too, so text comparisons ignore the case of a to z.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    double v = evalCore(std::move(s), error, 0);
    if (error) {
        text = "%" + text;
        return 0;
    }
    return v;
}

// ---- Formulas of a form ----------------------------------------------------------

std::string fieldToken(int row) {
    // The filling blanks matter: recalc searches for the row number with a blank behind it, and
    // substitute skips the filling up to the same width.
    std::string t = "F " + std::to_string(row);
    if (t.size() < kFieldTokenWidth) t.resize(kFieldTokenWidth, ' ');
    return t;
}

void tokenizeFormula(std::string& formula, const FieldTable& table) {
    // Characters that belong to tokens already placed are never matched again.
    std::vector<bool> placed(formula.size(), false);
    // Rows are taken in ascending order, so of two fields with the same name the first gets all
    // matches.
    int last = lastFieldIndex(table);
    for (int row = 1; row <= last; ++row) {
        std::string name = fieldName(table[row]);
        if (name.empty()) continue;
        std::string token = fieldToken(row);
        for (size_t from = 0;;) {
            size_t k = formula.find(name, from);
            if (k == std::string::npos) break;
            size_t end = k + name.size();
            bool whole = (k == 0 || !isWordChar(static_cast<unsigned char>(formula[k - 1]))) &&
                         (end == formula.size() || !isWordChar(static_cast<unsigned char>(formula[end])));
            // Take a field named F in row 1: its token "F 1" contains the name as a whole word
            // again, and without this test the rescan from 0 would replace it forever.
            for (size_t i = k; whole && i < end; ++i) whole = !placed[i];
            if (!whole) {
                from = k + 1;
                continue;
            }
            formula.replace(k, name.size(), token);
            // The mask has to grow and shrink with the formula, or later positions would be tested
            // against the wrong characters.
            placed.erase(placed.begin() + static_cast<long>(k), placed.begin() + static_cast<long>(end));
            placed.insert(placed.begin() + static_cast<long>(k), token.size(), true);
            from = 0;
        }
    }
}

namespace {

bool isNumericTarget(int t) { return isNumberType(t) || isDateType(t); }

// The value a numeric or date source contributes to a numeric formula.
std::string sourceNumber(const FieldValues& v, const FieldDef& f) {
    bool blank;
    double x = storedNumber(v.record(), f, blank);
    // A blank field counts as 0, which keeps the formula computable. A single is printed as a
    // single because 0.1 widened to a double would enter the formula as about 0.10000000149.
    if (blank) return "0";
    return effectiveType(f) == kFieldSingle ? singleText(static_cast<float>(x)) : doubleText(x);
}

// The record bytes of a text-like target are all blanks or zero bytes.
bool targetBlank(const FieldValues& v, const FieldDef& f) {
    int t = effectiveType(f);
    int n = isPatternType(t) ? fixedSize(t) : f.length;
    // A field without a length or a place in the record, or one reaching past its end, counts as
    // blank. position starts at 1, the offset at 0.
    if (n <= 0 || f.position < 1) return true;
    const std::string& rec = v.record();
    size_t off = static_cast<size_t>(f.position - 1);
    if (off + static_cast<size_t>(n) > rec.size()) return true;
    for (int i = 0; i < n; ++i)
        if (rec[off + i] != ' ' && rec[off + i] != '\0') return false;
    return true;
}

// A formula with its field tokens replaced by the fields' values.
struct Substituted {
    std::string expression; // a numeric target's expression to evaluate
    std::string text;       // a text target's joined pieces
    bool pieces = false;    // the text had a piece already when a token came
};

// The row of the field token whose "F " is at k, and where its digits end;
// row 0 when no token of a row 1..last starts there.
int tokenRow(const std::string& formula, size_t k, int last, size_t& digitsEnd) {
    // The loop stops once row exceeds 100000, long before an int could overflow. digitsEnd is set
    // for a rejected token too, because substitute copies up to it.
    size_t q = k + 2;
    int row = 0;
    while (q < formula.size() && isDigit(formula[q]) && row <= 100000) row = row * 10 + (formula[q++] - '0');
    digitsEnd = q;
    return q == k + 2 || row < 1 || row > last ? 0 : row;
}

// What a source field gives a numeric formula: its stored value, or its
// display text, quoted when it stands beside a comparison.
void appendNumericSource(Substituted& sub, const std::string& formula, size_t tokenEnd, const FieldValues& v,
                         const FieldDef& src, int row) {
    if (isNumericTarget(effectiveType(src))) {
        sub.expression += sourceNumber(v, src);
        return;
    }
    auto cmp = [](char c) { return c == '=' || c == '>' || c == '<'; };
    // The left neighbour is looked up in the expression built so far, the right one in the rest of
    // the formula. If field 3 shows KG, its token before ="KG" becomes "KG" in quotes, the form
    // compareTexts needs. Blanks at the end of the display text stay inside the quotes and count
    // in the comparison. Away from a comparison the text goes in bare, so a text of 12 serves as a
    // number.
    const size_t before = sub.expression.find_last_not_of(' ');
    const size_t after = formula.find_first_not_of(' ', tokenEnd);
    const bool quote = (before != std::string::npos && cmp(sub.expression[before])) ||
                       (after != std::string::npos && cmp(formula[after]));
    sub.expression += quote ? "\"" + v.text[row] + "\"" : v.text[row];
}

// What a source field gives a text formula: its display text right-trimmed,
// then the quoted literal that follows before the next token, if any.
void appendTextSource(Substituted& sub, const std::string& formula, size_t tokenEnd, const FieldValues& v, int row) {
    // With AB in field 1 and C in field 2, the formula F 1 " x " F 2 first gives "AB x ", then the
    // second token sets pieces and completes "AB x C". A literal without a closing quote runs to
    // the end of the formula.
    if (!sub.text.empty()) sub.pieces = true;
    sub.text += trimRight(v.text[row], " ");
    const size_t open = formula.find('"', tokenEnd);
    const size_t next = formula.find("F ", tokenEnd);
    if (open != std::string::npos && (next == std::string::npos || open < next)) {
        const size_t close = formula.find('"', open + 1);
        sub.text += formula.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
}

// Replaces the formula's tokens left to right.
Substituted substitute(const std::string& formula, bool numeric, const FieldValues& v, const FieldTable& table,
                       int last) {
    Substituted sub;
    size_t p = 0;
    while (p < formula.size()) {
        const size_t k = formula.find("F ", p);
        if (k == std::string::npos) {
            sub.expression.append(formula, p, std::string::npos);
            break;
        }
        size_t end = 0;
        const int row = tokenRow(formula, k, last, end);
        if (row == 0) {
            // No valid token, so "F " and any digits are copied as they stand. end is at least k +
            // 2 here, so the loop moves on.
            sub.expression.append(formula, p, end - p);
            p = end;
            continue;
        }
        while (end < formula.size() && end < k + kFieldTokenWidth && formula[end] == ' ') ++end;
        // The text before the token is added first, because appendNumericSource looks at its last
        // character for a comparison sign.
        sub.expression.append(formula, p, k - p);
        if (numeric) appendNumericSource(sub, formula, end, v, table[row], row);
        else appendTextSource(sub, formula, end, v, row);
        p = end;
    }
    return sub;
}

// Puts a recalculated value into target t: a number (0 when it failed or
// lies outside the range) into the record, a text into the display text
// when it has several pieces or the target is blank.
void storeCalculated(int t, Substituted& sub, bool numeric, FieldValues& v, const FieldTable& table,
                     int today) {
    const FieldDef& target = table[t];
    if (numeric) {
        bool err = false;
        double value = evaluateExpression(sub.expression, err, today);
        if (err || value < target.minimum || value > target.maximum) value = 0;
        storeNumber(v.record(), target, value);
        // The display text is reloaded from the record, so it shows what was stored and not the
        // unrounded result.
        loadFieldsFromRecord(t, t, v, table);
    } else if (sub.text.empty()) {
        loadFieldsFromRecord(t, t, v, table);
    } else {
        // A formula of one piece only fills an empty target, so text already there survives;
        // several pieces replace it each time.
        if (sub.pieces || targetBlank(v, target)) v.text[t] = padTo(sub.text, displayWidth(target));
        storeFieldToRecord(t, v, table);
    }
}

// Works depth first: each field whose formula names the changed one is computed, stored and
// redrawn, and then its own dependents are handled before the next row is looked at.
void recalc(Console& con, FormState& st, int changed, FieldValues& v, const FieldTable& table,
            std::vector<char>& busy) {
    // The blank at the end keeps row 1 from matching the token of row 12.
    const std::string key = "F " + std::to_string(changed) + " ";
    // The shortest of the three tables sets the limit, so no index below runs past an end.
    const int last = std::min({lastFieldIndex(table), static_cast<int>(v.text.size()) - 1,
                               static_cast<int>(v.formula.size()) - 1});
    for (int t = 1; t <= last; ++t) {
        const FieldDef& target = table[t];
        // A field still being worked on further up the chain is skipped, which ends circular
        // formulas.
        if (isHeaderRow(target) || busy[t]) continue;
        if (v.formula[t].find(key) == std::string::npos) continue;
        busy[t] = 1;
        const bool numeric = isNumericTarget(effectiveType(target));
        Substituted sub = substitute(v.formula[t], numeric, v, table, last);
        storeCalculated(t, sub, numeric, v, table, evaluatorToday(con));
        // Fields of other sections are recalculated as well but not drawn, as they are not on the
        // screen.
        if (t > st.base && t <= sectionLast(table, st.base)) redisplayFields(con, t, t, v, table);
        recalc(con, st, t, v, table, busy);
        // Cleared so that the field can be computed again by another route. If 3 uses 1 and 4, and
        // 4 uses 1, a change of 1 first computes 3 with the old 4, then 4, and from there 3 once
        // more with the new value.
        busy[t] = 0;
    }
}

} // namespace

void recalculateDependents(Console& con, FormState& state, int changed, FieldValues& values,
                           const FieldTable& table) {
    if (values.text.empty()) return;
    std::vector<char> busy(table.size(), 0);
    // The changed field is marked from the start, so a formula that leads back to it cannot
    // overwrite the value just entered.
    if (changed >= 0 && changed < static_cast<int>(busy.size())) busy[changed] = 1;
    recalc(con, state, changed, values, table, busy);
}

/*
 * Reads Visio ShapeSheet formulas with a lexer and a recursive-descent parser. With a Resolver the
 * parser also evaluates; without one it only checks syntax. A Value carries a scalar or a point,
 * plus the frame of the shape a cell reference came from. PNT builds a point, and PAR asks the
 * resolver to carry that point into page coordinates. Arithmetic keeps only x, so a point survives
 * only through PNT and PAR. Three token-level scans find glue targets, RUNADDON names and shape
 * references to rename, without evaluating. Syntax errors are a private exception that each public
 * entry turns into false, 0, nothing or the unchanged formula.
 */
#include "platform/office/VisioFormula.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace platform::office::visio_formula {
namespace {

// Thrown by the lexer and the parser alike, and caught only by Tokens and the public entry points,
// so it never leaves this file.
struct SyntaxError : std::runtime_error {
    SyntaxError() : std::runtime_error("formula syntax") {}
};

// Op is one of the single characters + - * / ( ) , ! while Text is double-quoted and QuotedName
// single-quoted.
enum class Kind { End, Number, Text, Name, QuotedName, Op };

struct Token {
    Kind kind = Kind::End;
    std::string text;  // a name, or the op character
    double number = 0;
    // Offsets into the formula text, begin inclusive and end exclusive; RenameShapeReferences
    // splices by them, so they must index the same string that was lexed.
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A dot may continue a name, so Connections.Center.X or Geometry1.X1 lexes as one Name token.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Inches per unit of a unit word written after a number.
std::optional<double> UnitFactor(std::string_view unit)
{
    // Case and a trailing dot are ignored; angles come out in radians, so 90 deg gives pi/2, about
    // 1.5708.
    if (EqualNoCase(unit, "in") || EqualNoCase(unit, "in."))
        return 1.0;
    if (EqualNoCase(unit, "pt") || EqualNoCase(unit, "pt."))
        return 1.0 / 72.0;
    if (EqualNoCase(unit, "mm") || EqualNoCase(unit, "mm."))
        return 1.0 / 25.4;
    if (EqualNoCase(unit, "cm") || EqualNoCase(unit, "cm."))
        return 1.0 / 2.54;
    if (EqualNoCase(unit, "ft") || EqualNoCase(unit, "ft."))
        return 12.0;
    if (EqualNoCase(unit, "deg") || EqualNoCase(unit, "deg."))
        return std::numbers::pi / 180.0;
    if (EqualNoCase(unit, "rad") || EqualNoCase(unit, "rad."))
        return 1.0;
    return std::nullopt;
}

class Lexer {
public:
    // A single leading '=' is skipped, after any blanks, so "=2*PinX" and "2*PinX" lex the same.
    explicit Lexer(std::string_view text) : s_(text)
    {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == '=')
            ++pos_;
    }

    Token Next()
    {
        SkipBlanks();
        Token t;
        t.begin = pos_;
        if (pos_ >= s_.size()) {
            t.end = pos_;
            return t;
        }
        const char c = s_[pos_];
        // A dot starts a number only when a digit follows, so ".5" is a number while a lone dot is
        // a syntax error.
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && pos_ + 1 < s_.size() &&
                                                            std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
            ReadNumber(t);
        } else if (IsNameStart(c)) {
            while (pos_ < s_.size() && IsNameChar(s_[pos_]))
                ++pos_;
            t.kind = Kind::Name;
            t.text = std::string(s_.substr(t.begin, pos_ - t.begin));
        } else if (c == '"' || c == '\'') {
            t.kind = c == '"' ? Kind::Text : Kind::QuotedName;
            t.text = ReadQuoted(c);
        } else if (std::string_view("+-*/(),!").find(c) != std::string_view::npos) {
            t.kind = Kind::Op;
            t.text = std::string(1, c);
            ++pos_;
        } else {
            // Any other sign, such as '=' inside a formula, '<' or '&', is a syntax error.
            throw SyntaxError();
        }
        t.end = pos_;
        return t;
    }

    // Looks ahead by lexing and rewinding; a bad next token still throws here.
    Token Peek()
    {
        const std::size_t saved = pos_;
        Token t = Next();
        pos_ = saved;
        return t;
    }

    std::string_view source() const { return s_; }

private:
    void SkipBlanks()
    {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }

    void ReadNumber(Token& t)
    {
        std::size_t end = pos_;
        // Every digit and dot is taken, so "1.2.3" reaches from_chars whole, which stops early,
        // and the ptr check turns that into a syntax error.
        while (end < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '.'))
            ++end;
        // An e is an exponent only when digits follow, after an optional sign. In "2e" the e stays
        // behind, is not a unit, and lexes next as a Name.
        if (end < s_.size() && (s_[end] == 'e' || s_[end] == 'E')) {
            std::size_t exp = end + 1;
            if (exp < s_.size() && (s_[exp] == '+' || s_[exp] == '-'))
                ++exp;
            if (exp < s_.size() && std::isdigit(static_cast<unsigned char>(s_[exp]))) {
                end = exp;
                while (end < s_.size() && std::isdigit(static_cast<unsigned char>(s_[end])))
                    ++end;
            }
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(s_.data() + pos_, s_.data() + end, value);
        if (ec != std::errc() || ptr != s_.data() + end)
            throw SyntaxError();
        pos_ = end;
        // A unit word may follow, with a blank between.
        std::size_t unitStart = pos_;
        // Only spaces, not tabs, may separate number and unit. For example, "3 pt" scales to 3/72,
        // about 0.0417 inches. An unknown word leaves pos_ after the number, so the word is lexed
        // next as a Name.
        while (unitStart < s_.size() && s_[unitStart] == ' ')
            ++unitStart;
        std::size_t unitEnd = unitStart;
        while (unitEnd < s_.size() && std::isalpha(static_cast<unsigned char>(s_[unitEnd])))
            ++unitEnd;
        if (unitEnd > unitStart) {
            // A dot after the unit word is taken with it for the "in." forms; if the word is not a
            // known unit, pos_ is not moved at all.
            if (unitEnd < s_.size() && s_[unitEnd] == '.')
                ++unitEnd;
            if (const auto factor = UnitFactor(s_.substr(unitStart, unitEnd - unitStart))) {
                value *= *factor;
                pos_ = unitEnd;
            }
        }
        t.kind = Kind::Number;
        t.number = value;
    }

    // A text in quotes, a doubled quote standing for one.
    std::string ReadQuoted(char quote)
    {
        std::string text;
        // Skips the opening quote; a formula that ends before the closing quote throws.
        ++pos_;
        while (true) {
            if (pos_ >= s_.size())
                throw SyntaxError();
            if (s_[pos_] == quote) {
                // A doubled quote stands for one quote, so 'A''B' reads as A'B.
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == quote) {
                    text += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return text;
            }
            text += s_[pos_++];
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// A scalar in x, or a point in x and y when point is set. frame is whatever Resolver::Read wrote
// for a cell reference, -1 when nothing set it.
struct Value {
    double x = 0;
    double y = 0;
    bool point = false;
    int frame = -1;
};

// An Op token always carries exactly one character, so text[0] exists whenever the kind check
// passes.
bool IsOp(const Token& t, char op) { return t.kind == Kind::Op && t.text[0] == op; }

void Expect(Lexer& lexer, char op)
{
    if (!IsOp(lexer.Next(), op))
        throw SyntaxError();
}

// Parses, and evaluates when a resolver is given.
class Parser {
public:
    // With a null resolver, every cell reads as 0 and PAR leaves points untouched, so parsing
    // alone checks only the grammar.
    Parser(std::string_view text, Resolver* resolver) : lexer_(text), resolver_(resolver) {}

    Value Formula()
    {
        // An empty or blank formula, or a bare "=", gives the zero value rather than an error.
        if (lexer_.Peek().kind == Kind::End)
            return {};
        Value v = Expression();
        // Anything left after one full expression, such as "1 2", is a syntax error.
        if (lexer_.Next().kind != Kind::End)
            throw SyntaxError();
        return v;
    }

private:
    Value Expression()
    {
        Value v = Term();
        for (Token t = lexer_.Peek(); IsOp(t, '+') || IsOp(t, '-'); t = lexer_.Peek()) {
            lexer_.Next();
            const Value r = Term();
            // Sums keep only x: the result is a plain scalar with y 0 and frame -1, even when both
            // sides were points.
            v = {IsOp(t, '+') ? v.x + r.x : v.x - r.x};
        }
        return v;
    }

    Value Term()
    {
        Value v = Factor();
        for (Token t = lexer_.Peek(); IsOp(t, '*') || IsOp(t, '/'); t = lexer_.Peek()) {
            lexer_.Next();
            const Value r = Factor();
            // Division by zero gives 0 rather than infinity, so "4/0" evaluates to 0.
            v = {IsOp(t, '*') ? v.x * r.x : (r.x == 0 ? 0 : v.x / r.x)};
        }
        return v;
    }

    Value Factor()
    {
        const Token t = lexer_.Next();
        switch (t.kind) {
        case Kind::Number:
            return {t.number};
        case Kind::Text:
            // A double-quoted text has no numeric value here and reads as 0.
            return {};
        case Kind::QuotedName:
            Expect(lexer_, '!');
            return Reference(t.text);
        case Kind::Name:
            // A name followed by "(" is a function call, one followed by "!" is a reference into
            // another shape, and any other name is a cell of the shape being evaluated, read with
            // an empty shape name.
            if (IsOp(lexer_.Peek(), '('))
                return Function(t.text);
            if (IsOp(lexer_.Peek(), '!')) {
                lexer_.Next();
                return Reference(t.text);
            }
            return Read("", t.text);
        case Kind::Op:
            // Unary signs recurse into Factor, so "--2" is 2 and a sign binds tighter than * or /.
            if (IsOp(t, '-'))
                return {-Factor().x};
            if (IsOp(t, '+'))
                return Factor();
            if (IsOp(t, '(')) {
                const Value v = Expression();
                Expect(lexer_, ')');
                return v;
            }
            // Any other op in operand position, such as ')' or ',', falls through to the syntax
            // error.
            break;
        case Kind::End:
            break;
        }
        throw SyntaxError();
    }

    // After "shape!": the cell name.
    Value Reference(const std::string& shape)
    {
        // Only an unquoted name may follow '!', so the cell part of a reference cannot be quoted.
        const Token cell = lexer_.Next();
        if (cell.kind != Kind::Name)
            throw SyntaxError();
        return Read(shape, cell.text);
    }

    Value Read(std::string_view shape, std::string_view cell)
    {
        if (!resolver_)
            return {};
        Value v;
        // A cell the resolver cannot give reads as 0; the resolver may also fill frame, which PNT
        // passes on to PAR.
        v.x = resolver_->Read(shape, cell, &v.frame).value_or(0);
        return v;
    }

    Value Function(const std::string& name)
    {
        lexer_.Next();  // "("
        std::vector<Value> args;
        if (!IsOp(lexer_.Peek(), ')')) {
            args.push_back(Expression());
            while (IsOp(lexer_.Peek(), ',')) {
                lexer_.Next();
                args.push_back(Expression());
            }
        }
        Expect(lexer_, ')');
        // PNT takes the x of each argument and the frame of the first. So in
        // PNT(S!Connections.Center.X, S!Connections.Center.Y), the point keeps the frame S's X
        // reference gave.
        if (EqualNoCase(name, "PNT") && args.size() == 2)
            return {args[0].x, args[1].x, true, args[0].frame};
        // PAR converts a point only when it has a frame and a resolver is present; clearing frame
        // keeps an outer PAR from converting the point again.
        if (EqualNoCase(name, "PAR") && args.size() == 1) {
            Value p = args[0];
            if (p.point && p.frame >= 0 && resolver_)
                resolver_->ToPage(p.frame, p.x, p.y);
            p.frame = -1;
            return p;
        }
        // Other functions, RUNADDON among them, and wrong argument counts give 0, but their
        // arguments have already been parsed and read.
        return {};
    }

    Lexer lexer_;
    Resolver* resolver_;
};

// The tokens of a formula; nothing when it is not well formed.
std::optional<std::vector<Token>> Tokens(std::string_view formula)
{
    try {
        Lexer lexer(formula);
        std::vector<Token> tokens;
        // This only lexes, so tokens with bad grammar, such as "(1", still give a list; each
        // scanner below checks the token pattern it needs.
        for (Token t = lexer.Next(); t.kind != Kind::End; t = lexer.Next())
            tokens.push_back(std::move(t));
        return tokens;
    } catch (const SyntaxError&) {
        return std::nullopt;
    }
}

// Either form of name may stand before '!', so a shape can be written plain or quoted.
bool IsName(const Token& t) { return t.kind == Kind::Name || t.kind == Kind::QuotedName; }

std::string QuotedIfNeeded(std::string_view name)
{
    // A name stays plain only if it lexes back as one Name token. "My Shape" becomes 'My Shape',
    // and inner single quotes are doubled so ReadQuoted reads the name back.
    bool plain = !name.empty() && IsNameStart(name.front());
    for (char c : name)
        plain = plain && IsNameChar(c);
    if (plain)
        return std::string(name);
    std::string quoted = "'";
    for (char c : name) {
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

bool IsWellFormed(std::string_view formula)
{
    try {
        // This runs the full grammar, so "1 2" or "(1" fails here even though Tokens accepts both.
        Parser(formula, nullptr).Formula();
        return true;
    } catch (const SyntaxError&) {
        return false;
    }
}

double Evaluate(std::string_view formula, Resolver& resolver, bool wantY)
{
    // wantY picks y only for a point result; a scalar always gives x. Only SyntaxError becomes 0,
    // so whatever the resolver throws still propagates.
    try {
        const Value v = Parser(formula, &resolver).Formula();
        return v.point && wantY ? v.y : v.x;
    } catch (const SyntaxError&) {
        return 0;
    }
}

// The formula must match the glue pattern exactly with nothing added:
// "=PAR(PNT(S!Connections.Center.X, S!Connections.Center.Y))+0" has 15 tokens and is rejected.
// Function names ignore case, but both shape names must be the same text, quotes aside.
std::optional<GlueTarget> GlueTargetOf(std::string_view formula)
{
    const auto tokens = Tokens(formula);
    // PAR ( PNT ( S ! cellX , S ! cellY ) )
    if (!tokens || tokens->size() != 13)
        return std::nullopt;
    const auto& t = *tokens;
    if (t[0].kind != Kind::Name || !EqualNoCase(t[0].text, "PAR") || !IsOp(t[1], '(') ||
        t[2].kind != Kind::Name || !EqualNoCase(t[2].text, "PNT") || !IsOp(t[3], '(') || !IsName(t[4]) ||
        !IsOp(t[5], '!') || t[6].kind != Kind::Name || !IsOp(t[7], ',') || !IsName(t[8]) || !IsOp(t[9], '!') ||
        t[10].kind != Kind::Name || !IsOp(t[11], ')') || !IsOp(t[12], ')') || t[4].text != t[8].text)
        return std::nullopt;
    const std::string_view prefix = "Connections.";
    const std::string& x = t[6].text;
    const std::string& y = t[10].text;
    // Both cell names must begin with "Connections." (case counts), have equal length, and have at
    // least two characters after the prefix.
    if (x.size() <= prefix.size() + 1 || y.size() != x.size() || x.compare(0, prefix.size(), prefix) != 0 ||
        y.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string rowX = x.substr(prefix.size());
    const std::string rowY = y.substr(prefix.size());
    // Named rows: "Center.X"/"Center.Y"; numbered rows: "X1"/"Y1".
    if (rowX.size() > 2 && rowX.ends_with(".X") && rowY == rowX.substr(0, rowX.size() - 1) + "Y")
        return GlueTarget{t[4].text, rowX.substr(0, rowX.size() - 2)};
    // A numbered row yields its number as text, so Connections.X1 with Connections.Y1 gives row
    // "1". The named check runs first, so Connections.X.X with Connections.X.Y gives the named row
    // "X".
    if (rowX.front() == 'X' && rowY.front() == 'Y' && rowX.substr(1) == rowY.substr(1))
        return GlueTarget{t[4].text, rowX.substr(1)};
    return std::nullopt;
}

std::vector<std::string> AddonsRunBy(std::string_view formula)
{
    std::vector<std::string> names;
    const auto tokens = Tokens(formula);
    if (!tokens)
        return names;
    const auto& t = *tokens;
    // Every RUNADDON("name") counts wherever it stands, so "=RUNADDON("A")+RUNADDON("B")" gives A
    // then B. Only a double-quoted literal right after the parenthesis counts.
    for (std::size_t i = 0; i + 2 < t.size(); ++i)
        if (t[i].kind == Kind::Name && EqualNoCase(t[i].text, "RUNADDON") && IsOp(t[i + 1], '(') &&
            t[i + 2].kind == Kind::Text)
            names.push_back(t[i + 2].text);
    return names;
}

std::string RenameShapeReferences(std::string_view formula, std::string_view from, std::string_view to)
{
    // The new name is spliced into the original text, so spacing and the rest stay as written.
    // Renaming A to "B 2" turns "=A!PinX+1" into "='B 2'!PinX+1".
    const auto tokens = Tokens(formula);
    if (!tokens)
        return std::string(formula);
    std::string result;
    std::size_t copied = 0;
    const auto& t = *tokens;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // The name must match exactly, case included; the same text with no '!' after it is a cell
        // name and is left alone.
        if (!IsName(t[i]) || !IsOp(t[i + 1], '!') || t[i].text != from)
            continue;
        result.append(formula.substr(copied, t[i].begin - copied));
        result += QuotedIfNeeded(to);
        // A quoted name's token ends after its closing quote, so the old quotes are dropped along
        // with the name.
        copied = t[i].end;
    }
    result.append(formula.substr(copied));
    return result;
}

std::string NumberText(double value)
{
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double: 0.1
    // gives "0.1" and 2.0 gives "2". A failed conversion gives "0".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace platform::office::visio_formula

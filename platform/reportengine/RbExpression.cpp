/*
 * Parses an expression of a report definition once into a tree and evaluates that tree against a
 * TContext as often as needed. The constructor of TExpression runs TParser, which also notes
 * whether PageCount occurs and lists the Sum and Count nodes. Evaluate walks the tree with Eval,
 * which takes variables, fields and finished aggregates from the context; the sums are built
 * apart, by calls of AggregateStep that add to a TSum. Amounts and whole numbers are kept exact
 * where possible, with a double as the fallback. Failures found here raise EReportError with the
 * start of the expression.
 */
#include "platform/reportengine/RbExpression.h"

#include "platform/data/FieldText.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/reportengine/RbEngine.h"
#include "platform/reportengine/RbError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace RbExpr {

// Sum and Count are kinds of their own, apart from Call, because their value comes from the
// context rather than from evaluating arguments on the spot.
enum class TNodeKind { Literal, Reference, Call, Unary, Binary, Sum, Count };

// A run of operators of one precedence ("a + b - c") is one binary node over all its operands, so a long
// sum stays a shallow tree; only parentheses, Not, unary minus and calls nest deeper, and the parser
// bounds how far.
class TNode {
public:
    TNodeKind Kind = TNodeKind::Literal;
    // Used by literals only; a null literal holds a null value here.
    QVariant Value;
    // Reference and call: the name as it was written. Built-in names are matched without regard to
    // case.
    QString Name;
    // Unary: its operator.
    QString Op;
    // Call: its arguments in order, possibly none; sum and unary: exactly one; binary: two or
    // more.
    std::vector<std::unique_ptr<TNode>> Args;
    // Binary: the operator before each operand after the first.
    QStringList Ops;
    // A number literal with a point and at most four decimals, or its negation: its written value. Compared with
    // an amount, a whole number or another such literal, and added to or taken from an amount, it counts at that
    // value rather than at its nearest double, so KWOTA + 0.01 and KWOTA = 0.3 are exact; anywhere else it is a
    // floating value as every literal with a point.
    std::optional<Currency> Decimal;
};

namespace {

// Null counts neither as a number nor as a date, whatever type the variant has.
bool IsNumber(const QVariant& v) { return !v.isNull() && VarIsNumeric(v); }
bool IsDate(const QVariant& v) { return !v.isNull() && VarIsDateTime(v); }
// Never returns, so a function with a result may end in a call of it.
[[noreturn]] void Fail(const QString& text, const QString& what)
{
    // A definition's expression may be as long as the definition: the message shows its start.
    constexpr qsizetype shown = 100;
    const QString name = text.size() > shown ? text.left(shown) + QStringLiteral("…") : text;
    throw EReportError(QStringLiteral("Wyrażenie \"%1\": %2.").arg(name, what));
}

// How deep parentheses, Not, unary minus and calls may nest. Each level costs the parser, the
// evaluation and the release of the tree a few stack frames.
constexpr int MaxDepth = 200;

// A recursive descent parser with one token of lookahead. Each Parse method begins with the first
// token of its operand current and leaves the token after the operand current. From the loosest
// binding to the tightest the levels are or, and, not, comparison, addition with &,
// multiplication, unary minus and primary, so 1 + 2 * 3 = 7 compares 1 + (2 * 3) with 7.
class TParser {
public:
    explicit TParser(const QString& text) : FText(text) {}

    std::unique_ptr<TNode> Run(bool& usesPageCount, std::vector<const TNode*>& aggregates)
    {
        // The Parse methods expect a current token, so the first one is read before any of them
        // runs.
        Next();
        auto root = ParseOr();
        // Whatever is left over is an error: in "1 2" the parser takes the 1 and stops at the
        // second number, position 3.
        if (FToken != TToken::End)
            Fail(FText, QStringLiteral("nieoczekiwany tekst na pozycji %1").arg(FTokenStart + 1));
        usesPageCount = FUsesPageCount;
        aggregates = FAggregates;
        return root;
    }

private:
    enum class TToken { End, Number, String, Ident, Op, LParen, RParen, Comma };

    // Reads the token at FPos and moves past it. FValue then holds the digits, the text without
    // its quotes, the name or the operator; it is empty for parentheses, commas and the end.
    void Next()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        FTokenStart = FPos;
        FValue.clear();
        if (FPos >= FText.size()) {
            FToken = TToken::End;
            return;
        }
        const QChar c = FText[FPos];
        // A sign or an exponent is not part of a number: -2 is a unary minus before 2. Something
        // like 1.2.3 is collected whole here and refused by ParsePrimary.
        if (c.isDigit()) {
            qsizetype end = FPos;
            while (end < FText.size() && (FText[end].isDigit() || FText[end] == u'.'))
                ++end;
            FValue = FText.mid(FPos, end - FPos);
            FPos = end;
            FToken = TToken::Number;
        } else if (c == u'\'' || c == u'"') {
            QString value;
            ++FPos;
            for (;;) {
                if (FPos >= FText.size())
                    Fail(FText, QStringLiteral("niezamknięty tekst"));
                if (FText[FPos] == c) {
                    // A doubled quote stands for one such character: 'it''s' reads as it's. The
                    // other kind of quote needs no doubling.
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == c) {
                        value += c;
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                value += FText[FPos++];
            }
            FValue = value;
            FToken = TToken::String;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = FPos;
            // The point belongs to the name, so Dane.KWOTA is one token; Eval splits it into data
            // set and field.
            while (end < FText.size() && (FText[end].isLetterOrNumber() || FText[end] == u'_' || FText[end] == u'.'))
                ++end;
            FValue = FText.mid(FPos, end - FPos);
            FPos = end;
            FToken = TToken::Ident;
        } else if (c == u'(') {
            ++FPos;
            FToken = TToken::LParen;
        } else if (c == u')') {
            ++FPos;
            FToken = TToken::RParen;
        } else if (c == u',') {
            ++FPos;
            FToken = TToken::Comma;
        } else {
            // The two-character operators come first, because the first match wins: otherwise <=
            // would be read as < followed by =.
            static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                            QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                            QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
                                            QStringLiteral("/"),  QStringLiteral("&")};
            for (const auto& op : ops) {
                if (QStringView(FText).mid(FPos).startsWith(op)) {
                    FValue = op;
                    FPos += op.size();
                    FToken = TToken::Op;
                    return;
                }
            }
            Fail(FText, QStringLiteral("nieznany znak \"%1\" na pozycji %2").arg(c).arg(FPos + 1));
        }
    }

    // The tokenizer knows no keywords; and, or and not are plain names until a Parse method asks
    // for them.
    bool IsKeyword(const char* word) const
    {
        return FToken == TToken::Ident && FValue.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsOp(const char* op) const { return FToken == TToken::Op && FValue == QLatin1String(op); }

    // One level deeper for as long as it lives.
    class TNested {
    public:
        explicit TNested(TParser& parser) : FParser(parser)
        {
            // If this throws, the destructor does not run and FDepth stays raised, which has no
            // effect because the parsing ends with the exception.
            if (++FParser.FDepth > MaxDepth)
                Fail(FParser.FText, QStringLiteral("zbyt głęboko zagnieżdżone (więcej niż %1 poziomów)").arg(MaxDepth));
        }
        ~TNested() { --FParser.FDepth; }
        TNested(const TNested&) = delete;
        TNested& operator=(const TNested&) = delete;

    private:
        TParser& FParser;
    };

    // Operands of one precedence joined by its operators; op answers the operator at the current token
    // (lower case) or an empty text.
    template <class TOperand, class TOperator>
    std::unique_ptr<TNode> ParseRun(TOperand operand, TOperator op)
    {
        // An operand without an operator after it is returned as it is, with no node around it.
        // This keeps the tree small and leaves a literal's Decimal visible to the operator
        // outside.
        auto first = (this->*operand)();
        QString next = op();
        if (next.isEmpty())
            return first;
        auto node = std::make_unique<TNode>();
        node->Kind = TNodeKind::Binary;
        node->Args.push_back(std::move(first));
        // Ops stays one shorter than Args: a - b + c becomes the operands a, b, c with the
        // operators - and +, which Eval applies from the left.
        while (!next.isEmpty()) {
            Next();
            node->Ops << next;
            node->Args.push_back((this->*operand)());
            next = op();
        }
        return node;
    }

    // Answers the word in the lower case of the argument however it was typed; Eval compares with
    // exactly that spelling.
    QString Keyword(const char* word) const { return IsKeyword(word) ? QString::fromLatin1(word) : QString(); }
    QString OneOf(std::initializer_list<const char*> ops) const
    {
        for (const char* op : ops)
            if (IsOp(op))
                return FValue;
        return {};
    }

    std::unique_ptr<TNode> ParseOr()
    {
        return ParseRun(&TParser::ParseAnd, [this] { return Keyword("or"); });
    }

    std::unique_ptr<TNode> ParseAnd()
    {
        return ParseRun(&TParser::ParseNot, [this] { return Keyword("and"); });
    }

    std::unique_ptr<TNode> ParseNot()
    {
        // Not binds more loosely than a comparison: not A = B negates the result of A = B.
        if (IsKeyword("not"))
            return ParseUnaryOf(QStringLiteral("not"), &TParser::ParseNot);
        return ParseComparison();
    }

    std::unique_ptr<TNode> ParseComparison()
    {
        // Comparisons may be chained and run from the left: 3 > 2 = true compares the result of 3
        // > 2 with true.
        return ParseRun(&TParser::ParseAdditive, [this] { return OneOf({"=", "<>", "<", "<=", ">", ">="}); });
    }

    std::unique_ptr<TNode> ParseAdditive()
    {
        // The & shares its level with + and -, so 1 + 2 & 'x' adds first and gives 3x.
        return ParseRun(&TParser::ParseMultiplicative, [this] { return OneOf({"+", "-", "&"}); });
    }

    std::unique_ptr<TNode> ParseMultiplicative()
    {
        return ParseRun(&TParser::ParseUnary, [this] { return OneOf({"*", "/"}); });
    }

    std::unique_ptr<TNode> ParseUnary()
    {
        if (!IsOp("-"))
            return ParsePrimary();
        auto node = ParseUnaryOf(QStringLiteral("-"), &TParser::ParseUnary);
        // The sign is applied to the written value as well, so -0.3 is as exact in a comparison as
        // 0.3 is, and so is a minus before it once more.
        if (const auto& written = node->Args[0]->Decimal)
            node->Decimal = -*written;
        return node;
    }

    template <class TOperand>
    std::unique_ptr<TNode> ParseUnaryOf(const QString& op, TOperand operand)
    {
        // Counted before the recursion, so that a long row of minus signs or Nots ends in an error
        // message and not in an exhausted stack.
        const TNested nested(*this);
        Next();
        auto node = std::make_unique<TNode>();
        node->Kind = TNodeKind::Unary;
        node->Op = op;
        node->Args.push_back((this->*operand)());
        return node;
    }

    std::unique_ptr<TNode> ParsePrimary()
    {
        auto node = std::make_unique<TNode>();
        switch (FToken) {
        case TToken::Number: {
            bool ok = false;
            // A literal with a point is a double, and with at most four decimals it also keeps its
            // written value: 0.25 has two decimals and gets one, 0.12345 has five and does not.
            if (FValue.contains(u'.')) {
                node->Value = FValue.toDouble(&ok);
                Currency written;
                const qsizetype decimals = FValue.size() - FValue.indexOf(u'.') - 1;
                if (ok && decimals <= 4 && Currency::TryFromDecimalText(FValue, written))
                    node->Decimal = written;
            } else {
                node->Value = FValue.toLongLong(&ok);
                // A whole number beyond the integers is a floating value, as a sum beyond them is.
                if (!ok)
                    node->Value = FValue.toDouble(&ok);
            }
            if (!ok)
                Fail(FText, QStringLiteral("błędna liczba \"%1\"").arg(FValue));
            Next();
            return node;
        }
        case TToken::String:
            node->Value = FValue;
            Next();
            return node;
        case TToken::LParen: {
            // Parentheses leave no node behind; the shape of the tree holds the grouping. The
            // level is counted until the closing parenthesis has been read.
            const TNested nested(*this);
            Next();
            auto inner = ParseOr();
            Expect(TToken::RParen, ")");
            return inner;
        }
        case TToken::Ident:
            break;
        default:
            Fail(FText, QStringLiteral("oczekiwano wartości na pozycji %1").arg(FTokenStart + 1));
        }
        // Copied before Next, which overwrites FValue.
        const QString name = FValue;
        Next();
        // A name without a parenthesis after it is a constant or a reference. As true, false and
        // null are settled here, a variable or unqualified field of such a name cannot be reached.
        if (FToken != TToken::LParen) {
            if (name.compare(u"true", Qt::CaseInsensitive) == 0)
                node->Value = true;
            else if (name.compare(u"false", Qt::CaseInsensitive) == 0)
                node->Value = false;
            else if (name.compare(u"null", Qt::CaseInsensitive) == 0)
                node->Value = VarNull();
            else {
                node->Kind = TNodeKind::Reference;
                node->Name = name;
                // Set from the name alone, although at evaluation a variable called PageCount
                // would come first.
                if (name.compare(u"PageCount", Qt::CaseInsensitive) == 0)
                    FUsesPageCount = true;
            }
            return node;
        }
        const TNested nested(*this);
        Next();
        node->Kind = TNodeKind::Call;
        node->Name = name;
        if (FToken != TToken::RParen) {
            for (;;) {
                node->Args.push_back(ParseOr());
                if (FToken != TToken::Comma)
                    break;
                Next();
            }
        }
        Expect(TToken::RParen, ")");
        // The number of arguments is checked here because these two do not pass through Builtin,
        // where the other functions check theirs.
        if (name.compare(u"Sum", Qt::CaseInsensitive) == 0 || name.compare(u"Count", Qt::CaseInsensitive) == 0) {
            const bool sum = name.compare(u"Sum", Qt::CaseInsensitive) == 0;
            if (node->Args.size() != (sum ? 1u : 0u))
                Fail(FText, QStringLiteral("%1 przyjmuje %2 argument(ów)").arg(name).arg(sum ? 1 : 0));
            node->Kind = sum ? TNodeKind::Sum : TNodeKind::Count;
            // The address of the node is the key of the aggregate. It stays valid when the
            // TExpression is moved, since the nodes live on the heap and only the pointer to the
            // root changes hands.
            FAggregates.push_back(node.get());
        }
        return node;
    }

    void Expect(TToken token, const char* text)
    {
        if (FToken != token)
            Fail(FText, QStringLiteral("oczekiwano \"%1\" na pozycji %2").arg(QLatin1String(text)).arg(FTokenStart + 1));
        Next();
    }

    // A reference, so the text must outlive the parser; the parser itself exists only within the
    // constructor of TExpression.
    const QString& FText;
    qsizetype FPos = 0;
    // Counted from 0; the messages add 1.
    qsizetype FTokenStart = 0;
    TToken FToken = TToken::End;
    QString FValue;
    // Levels of nesting open at the moment, raised and lowered by TNested.
    int FDepth = 0;
    bool FUsesPageCount = false;
    std::vector<const TNode*> FAggregates;
};

// The value as a double. A failed conversion is raised again with the expression and the offending
// value in the message.
double Number(const QVariant& v, const QString& text)
{
    try {
        return VarToDouble(v);
    } catch (const Exception&) {
        Fail(text, QStringLiteral("\"%1\" nie jest liczbą").arg(VarToStr(v)));
    }
}

bool IsAmount(const QVariant& v) { return !v.isNull() && v.metaType() == QMetaType::fromType<Currency>(); }

// An operand of a binary operator: its value and, when it is a written decimal, its written value.
struct TOperandValue {
    // Null is possible here; Binary and Arithmetic deal with it before the value is compared or
    // computed.
    QVariant Value;
    std::optional<Currency> Decimal;
};

// An amount, a whole number or a written decimal in ten-thousandths: 128 bits hold every whole number so scaled,
// and every sum, difference or product of an amount by a whole number.
struct TExact {
    // Tells AmountArithmetic whether the result is an amount and which factor of a product can
    // give up its scale.
    enum class TKind { Amount, Whole, Written };
    TKind Kind;
    // The value times 10,000: an amount of 12.34 and the written literal 12.34 are both 123400,
    // the whole number 12 is 120000.
    __int128 Scaled;
};

// Answers nothing for a floating value without a written form, and for a text or a date; the
// caller then goes on with doubles or text.
std::optional<TExact> Exact(const TOperandValue& operand)
{
    if (IsAmount(operand.Value))
        return TExact{TExact::TKind::Amount, operand.Value.value<Currency>().Raw()};
    if (VarIsWhole(operand.Value))
        return TExact{TExact::TKind::Whole, __int128(VarIntegerToInt64(operand.Value)) * Currency::Scale};
    if (operand.Decimal)
        return TExact{TExact::TKind::Written, operand.Decimal->Raw()};
    return std::nullopt;
}

QVariant AmountOf(__int128 scaled, const QString& text)
{
    // An amount is a 64-bit count of ten-thousandths, which ends at about 922,337,203,685,477.58
    // on either side of zero. A result beyond it is an error and does not wrap around.
    if (scaled > std::numeric_limits<qint64>::max() || scaled < std::numeric_limits<qint64>::min())
        Fail(text, QStringLiteral("wynik przekracza zakres kwot"));
    return QVariant::fromValue(Currency::FromRaw(qint64(scaled)));
}

// Negative, zero or positive as a is less than, equal to or greater than b. The ways of comparing
// are tried from the most exact down: scaled integers, doubles, dates, truth values and at last
// text. Neither value may be null, which Binary ensures.
int Compare(const TOperandValue& a, const TOperandValue& b, const QString& text)
{
    const auto x = Exact(a), y = Exact(b);
    // Exactly: a double holds neither whole numbers past 2^53 nor most amounts (not even 0.1).
    if (x && y)
        return x->Scaled < y->Scaled ? -1 : (x->Scaled > y->Scaled ? 1 : 0);
    const QVariant &u = a.Value, &v = b.Value;
    if (IsNumber(u) && IsNumber(v)) {
        const double p = Number(u, text), q = Number(v, text);
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (IsDate(u) && IsDate(v))
        return TDateTime::Compare(VarToDateTime(u), VarToDateTime(v));
    if (u.metaType().id() == QMetaType::Bool && v.metaType().id() == QMetaType::Bool)
        return int(u.toBool()) - int(v.toBool());
    // Values of different kinds end here and compare as text, case-sensitively: the number 10
    // comes before the text '9', because the character 1 comes before 9.
    return VarToStr(u).compare(VarToStr(v));
}

// An amount plus or minus an amount, a whole number or a written decimal, and an amount times a whole number, is
// an exact amount. A product with a fraction has more decimals than an amount holds and stays floating, as does
// any other mix.
std::optional<QVariant> AmountArithmetic(const QString& op, const TOperandValue& a, const TOperandValue& b,
                                         const QString& text)
{
    const auto x = Exact(a), y = Exact(b);
    // At least one side must be an amount. Two whole numbers are left to Arithmetic, and two
    // written decimals are added as doubles.
    if (!x || !y || (x->Kind != TExact::TKind::Amount && y->Kind != TExact::TKind::Amount))
        return std::nullopt;
    if (op == u"+")
        return AmountOf(x->Scaled + y->Scaled, text);
    if (op == u"-")
        return AmountOf(x->Scaled - y->Scaled, text);
    // Both sides carry the factor 10,000, and a product may carry it only once, so the whole
    // number is scaled back first: 3 * 12.34 is 30000 / 10000 * 123400 = 370200, that is 37.02.
    if (x->Kind == TExact::TKind::Whole)
        return AmountOf(x->Scaled / Currency::Scale * y->Scaled, text);
    if (y->Kind == TExact::TKind::Whole)
        return AmountOf(x->Scaled * (y->Scaled / Currency::Scale), text);
    return std::nullopt;
}

QVariant Arithmetic(const QString& op, const TOperandValue& a, const TOperandValue& b, const QString& text)
{
    // Null wins over all that follows, even over a zero divisor: null / 0 is null and not an
    // error.
    if (a.Value.isNull() || b.Value.isNull())
        return VarNull();
    // Two numbers are added; with anything else on either side the + joins texts, so 1 + 'a' gives
    // 1a.
    if (op == u"+" && !(IsNumber(a.Value) && IsNumber(b.Value)))
        return VarToStr(a.Value) + VarToStr(b.Value);
    // Division uses doubles for whole numbers and amounts as well: 7 / 2 is 3.5, and an amount
    // divided is no longer an amount.
    if (op == u"/") {
        const double divisor = Number(b.Value, text);
        if (divisor == 0)
            Fail(text, QStringLiteral("dzielenie przez zero"));
        return Number(a.Value, text) / divisor;
    }
    if (auto amount = AmountArithmetic(op, a, b, text))
        return *std::move(amount);
    if (VarIsWhole(a.Value) && VarIsWhole(b.Value)) {
        // Whole numbers stay whole while they fit; beyond that the result is a floating value.
        const qlonglong x = VarIntegerToInt64(a.Value), y = VarIntegerToInt64(b.Value);
        qlonglong result = 0;
        // Each of these answers true when the result does not fit 64 bits. Then the doubles below
        // take over: 9223372036854775807 + 1 gives about 9.22e18.
        const bool overflow = op == u"+"   ? __builtin_add_overflow(x, y, &result)
                              : op == u"-" ? __builtin_sub_overflow(x, y, &result)
                                           : __builtin_mul_overflow(x, y, &result);
        if (!overflow)
            return result;
    }
    const double x = Number(a.Value, text), y = Number(b.Value, text);
    return op == u"+" ? x + y : (op == u"-" ? x - y : x * y);
}

QVariant Negated(const QVariant& value, const QString& text)
{
    // Turned round in 128 bits, because the lowest 64-bit value has no positive counterpart;
    // AmountOf then reports it as out of range.
    if (IsAmount(value))
        return AmountOf(-__int128(value.value<Currency>().Raw()), text);
    if (VarIsWhole(value)) {
        qlonglong result = 0;
        // Only the lowest 64-bit number overflows here, and it goes on as a floating value.
        if (!__builtin_sub_overflow(qlonglong(0), VarIntegerToInt64(value), &result))
            return result;
    }
    return -Number(value, text);
}

// Keeps the kind of the value: an amount stays an amount, and a whole number stays whole unless
// its negation overflows. Everything else is turned into a double or refused by Number.
QVariant Absolute(const QVariant& value, const QString& text)
{
    if (IsAmount(value))
        return value.value<Currency>().Raw() < 0 ? Negated(value, text) : value;
    if (!value.isNull() && VarIsWhole(value)) {
        const qlonglong whole = VarIntegerToInt64(value);
        return whole < 0 ? Negated(value, text) : QVariant(whole);
    }
    return std::abs(Number(value, text));
}

// An amount rounded to the given decimals, half away from zero: past its own four decimals nothing changes, far
// before its first digit all of it rounds away.
QVariant RoundedAmount(Currency value, double decimals, const QString& text)
{
    if (decimals >= 4)
        return QVariant::fromValue(value);
    // 10^38 still fits in 128 bits and is beyond every amount.
    const int dropped = 4 - int(std::max(decimals, -34.0));
    // Example: 12.345 to two decimals has the raw value 123450, drops 2 digits and gets the unit
    // 100. That leaves 1234 units and a rest of 50; twice 50 reaches the unit, so it becomes 1235
    // units, or 12.35.
    __int128 unit = 1;
    for (int i = 0; i < dropped; ++i)
        unit *= 10;
    const __int128 raw = value.Raw();
    const __int128 rest = raw % unit;
    __int128 units = raw / unit;
    // The rest has the sign of the value, so its size is compared and the step goes away from
    // zero: -12.345 becomes -12.35.
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        units += raw < 0 ? -1 : 1;
    return AmountOf(units * unit, text);
}

// A whole number rounded to the given decimals, half away from zero: it stays whole, and beyond 64 bits it goes
// on as a floating value, as whole arithmetic does.
QVariant RoundedWhole(qlonglong value, double decimals)
{
    if (decimals >= 0)
        return value;
    // At -20 the unit is 10^20, more than twice any 64-bit number, so everything rounds to 0. At
    // -19 a value of 5 * 10^18 or more still rounds up to 10^19, which no longer fits and is
    // returned as a double.
    if (decimals < -19)
        return qlonglong(0);
    __int128 unit = 1;
    for (int i = 0; i < -int(decimals); ++i)
        unit *= 10;
    // Example: 1250 to -2 decimals has the unit 100, giving 12 units and a rest of 50, so the
    // result is 13 units, or 1300.
    const __int128 rest = value % unit;
    __int128 units = value / unit;
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        units += value < 0 ? -1 : 1;
    const __int128 rounded = units * unit;
    if (rounded < std::numeric_limits<qlonglong>::min() || rounded > std::numeric_limits<qlonglong>::max())
        return double(rounded);
    return qlonglong(rounded);
}

QVariant Binary(const QString& op, const TOperandValue& a, const TOperandValue& b, const QString& text)
{
    // Joins the texts as they would be displayed. A null counts as empty text here, whereas +
    // would make the whole result null.
    if (op == u"&")
        return DisplayText(a.Value) + DisplayText(b.Value);
    if (op == u"+" || op == u"-" || op == u"*" || op == u"/")
        return Arithmetic(op, a, b, text);
    if (a.Value.isNull() || b.Value.isNull()) {
        // Null equals null and nothing else. Ordering operators are false as soon as one side is
        // null, so null <= null is false too.
        const bool equal = a.Value.isNull() && b.Value.isNull();
        return op == u"=" ? equal : (op == u"<>" ? !equal : false);
    }
    const int c = Compare(a, b, text);
    if (op == u"=")
        return c == 0;
    if (op == u"<>")
        return c != 0;
    if (op == u"<")
        return c < 0;
    if (op == u"<=")
        return c <= 0;
    if (op == u">")
        return c > 0;
    // Only >= is left at this point.
    return c >= 0;
}

// What a number format asks for: every character after its point is a decimal, a comma anywhere separates
// thousands.
struct TNumberFormat {
    int Decimals = 0;
    bool Group = false;
};

TNumberFormat NumberFormat(const QString& format)
{
    // For "#,##0.00" the point is at index 5 of 8 characters, which gives 8 - 5 - 1 = 2 decimals,
    // and the comma asks for grouping. Without a thousand separator in the settings there is no
    // grouping.
    const qsizetype point = format.indexOf(u'.');
    return {point < 0 ? 0 : int(format.size() - point - 1),
            format.contains(u',') && !FormatSettings().ThousandSeparator.isNull()};
}

QString NumberText(double value, const QString& format)
{
    // Infinity and NaN have no digits that a format could arrange.
    if (!std::isfinite(value))
        return QString::number(value);
    const auto& settings = FormatSettings();
    const auto [decimals, group] = NumberFormat(format);
    // Formatted without the sign, which is added last, so that the groups are counted over digits
    // alone.
    QString text = QString::number(std::abs(value), 'f', decimals);
    const qsizetype dot = decimals > 0 ? text.indexOf(u'.') : text.size();
    if (decimals > 0)
        text[dot] = settings.DecimalSeparator;
    if (group)
        for (qsizetype i = dot - 3; i > 0; i -= 3)
            text.insert(i, settings.ThousandSeparator);
    // The minus appears only if a digit other than zero is left after rounding: -0.004 with two
    // decimals shows as 0.00.
    const bool negative = value < 0 && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return negative ? u'-' + text : text;
}

// An amount or a whole number is shown from its own digits (rounded half away from zero), as a double
// holds neither past 15 digits; any other number through a double.
QString FormattedNumber(const QVariant& value, const QString& format, const QString& text)
{
    if (!IsAmount(value) && !VarIsWhole(value))
        return NumberText(Number(value, text), format);
    const auto [decimals, group] = NumberFormat(format);
    // The format is reduced to what NumberFormat read from it, so "#,##0.00" becomes ",0.00".
    const QString pattern = (group ? QStringLiteral(",0") : QStringLiteral("0"))
                            + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
    // The last argument tells how many of the digits are decimals: 4 for the ten-thousandths of an
    // amount, 0 for a whole number.
    return IsAmount(value) ? FieldText::FormatScaled(pattern, value.value<Currency>().Raw(), 4)
                           : FieldText::FormatScaled(pattern, VarIntegerToInt64(value), 0);
}

// A position or length given as any number; far beyond every text's length it stays far beyond.
qsizetype Whole(double value)
{
    constexpr double far = 1e15;
    // Clamped before the cast, because converting a double outside the integer range is undefined.
    // A fraction is cut off, so 2.9 gives 2, and NaN gives 0.
    return std::isnan(value) ? 0 : qsizetype(std::clamp(value, -far, far));
}

// Runs a built-in function on arguments that are already evaluated. When found comes back false
// the name is not built in and Eval asks the program for it, so a built-in hides a program
// function of the same name.
QVariant Builtin(const QString& name, const QVariantList& args, const QString& text, bool& found)
{
    found = true;
    const auto is = [&name](const char* builtin) { return name.compare(QLatin1String(builtin), Qt::CaseInsensitive) == 0; };
    const auto need = [&](int count) {
        if (args.size() != count)
            Fail(text, QStringLiteral("%1 przyjmuje %2 argument(ów)").arg(name).arg(count));
    };
    if (is("IIf")) {
        need(3);
        // Only picks a value: Eval has computed both branches by now, so an error in the branch
        // not chosen still fails the expression.
        return IsTrue(args[0]) ? args[1] : args[2];
    }
    if (is("Upper")) {
        need(1);
        return VarToStr(args[0]).toUpper();
    }
    if (is("Lower")) {
        need(1);
        return VarToStr(args[0]).toLower();
    }
    if (is("Trim")) {
        need(1);
        return VarToStr(args[0]).trimmed();
    }
    if (is("Length")) {
        need(1);
        return qlonglong(VarToStr(args[0]).size());
    }
    if (is("Copy")) {
        need(3);
        // Positions count from 1: Copy('abcdef', 2, 3) takes three characters from index 1, giving
        // bcd. A start below 1 is treated as 1.
        const qsizetype start = Whole(Number(args[1], text)) - 1;
        return VarToStr(args[0]).mid(std::max<qsizetype>(start, 0), Whole(Number(args[2], text)));
    }
    if (is("Pos")) {
        need(2);
        // The text sought is the first argument. The answer counts from 1, and the -1 of a failed
        // search becomes 0: Pos('c', 'abc') is 3.
        return qlonglong(VarToStr(args[1]).indexOf(VarToStr(args[0])) + 1);
    }
    if (is("Round")) {
        if (args.size() != 1 && args.size() != 2)
            Fail(text, QStringLiteral("Round przyjmuje 1 lub 2 argumenty"));
        const double decimals = args.size() == 2 ? Number(args[1], text) : 0.0;
        // Exact rounding needs a whole number of decimals; with a fractional one even amounts take
        // the floating path below.
        if (IsAmount(args[0]) && decimals == std::trunc(decimals))
            return RoundedAmount(args[0].value<Currency>(), decimals, text);
        if (!args[0].isNull() && VarIsWhole(args[0]) && decimals == std::trunc(decimals))
            return RoundedWhole(VarIntegerToInt64(args[0]), decimals);
        const double value = Number(args[0], text);
        const double scale = std::pow(10.0, decimals);
        // Beyond what a double holds either way: far past the last digit nothing is rounded, far before the
        // first every digit is.
        if (scale == 0)
            return 0.0;
        // Example: 2.36 to one decimal is scaled to about 23.6, rounded to 24 and divided back to
        // 2.4.
        const double scaled = value * scale;
        return std::isfinite(scaled) ? std::round(scaled) / scale : value;
    }
    if (is("Abs")) {
        need(1);
        return Absolute(args[0], text);
    }
    if (is("IsNull")) {
        need(1);
        return args[0].isNull();
    }
    if (is("FormatFloat")) {
        need(2);
        // A null gives an empty text, not a formatted zero.
        return args[1].isNull() ? QString() : FormattedNumber(args[1], VarToStr(args[0]), text);
    }
    if (is("FormatDateTime")) {
        need(2);
        if (args[1].isNull())
            return QString();
        TDateTime moment;
        try {
            moment = VarToDateTime(args[1]);
        } catch (const EConvertError&) {
            Fail(text, QStringLiteral("FormatDateTime: \"%1\" nie jest datą").arg(VarToStr(args[1])));
        }
        // A value may convert and still lie outside the calendar, so the range is checked before
        // the moment is formatted.
        if (!moment.InRange())
            Fail(text, QStringLiteral("FormatDateTime: %1 nie jest datą od 0001-01-01 do 9999-12-31").arg(VarToStr(args[1])));
        return moment.ToQDateTime().toString(VarToStr(args[0]));
    }
    if (is("Call")) {
        if (args.isEmpty())
            Fail(text, QStringLiteral("Call wymaga nazwy funkcji"));
        // The first argument names the function and the rest are passed to it. This way reaches a
        // program function even if a built-in has the same name.
        return RbEngine::CallProgramFunction(VarToStr(args[0]), args.mid(1));
    }
    found = false;
    return {};
}

// Evaluates one node and, through recursion, those below it. The depth is bounded by the limit the
// parser keeps; text serves only for error messages.
QVariant Eval(const TNode& node, TContext& context, const QString& text)
{
    switch (node.Kind) {
    case TNodeKind::Literal:
        return node.Value;
    case TNodeKind::Sum:
    case TNodeKind::Count:
        // The context finds the aggregate by the node's address, the same pointer the parser put
        // in the list.
        return context.AggregateValue(&node);
    case TNodeKind::Reference: {
        const QString& name = node.Name;
        const auto is = [&name](const char* builtin) { return name.compare(QLatin1String(builtin), Qt::CaseInsensitive) == 0; };
        QVariant value;
        if (name.contains(u'.')) {
            // The part before the first point is the data set and all the rest is the field. A
            // qualified name is looked up among the fields only, never among variables or built-in
            // names.
            if (context.FieldValue(name.section(u'.', 0, 0), name.section(u'.', 1), value))
                return value;
            Fail(text, QStringLiteral("nieznane pole \"%1\"").arg(name));
        }
        // The order settles clashes of names: variables first, then the built-in names below, then
        // fields without a data set. A field called Date is therefore reached only with its data
        // set in front, as Dane.Date.
        if (context.VariableValue(name, value))
            return value;
        if (is("Page"))
            return context.PageNo();
        if (is("PageCount"))
            return context.PageCount();
        if (is("RecNo"))
            return context.RecNo();
        if (is("RecordCount"))
            return context.RecordCount();
        if (is("Date"))
            return QDate::currentDate();
        if (is("Time"))
            return QTime::currentTime();
        if (is("Now"))
            return QDateTime::currentDateTime();
        // An empty data set name leaves it to the context where to look for the field.
        if (context.FieldValue(QString(), name, value))
            return value;
        Fail(text, QStringLiteral("nieznana nazwa \"%1\"").arg(name));
    }
    case TNodeKind::Call: {
        QVariantList args;
        // All arguments are evaluated, from left to right, before the function is looked up.
        for (const auto& arg : node.Args)
            args << Eval(*arg, context, text);
        bool found = false;
        QVariant value;
        try {
            value = Builtin(node.Name, args, text, found);
        } catch (const EConvertError& error) {
            // A conversion error knows neither the function nor the expression, so both are added
            // here.
            Fail(text, QStringLiteral("%1: %2").arg(node.Name, error.Message()));
        }
        // Outside the try, since CallProgramFunction names the function in its own errors.
        return found ? value : RbEngine::CallProgramFunction(node.Name, args);
    }
    case TNodeKind::Unary: {
        const QVariant value = Eval(*node.Args[0], context, text);
        // Null counts as not true, so Not of null is true, while the minus below keeps null as
        // null.
        if (node.Op == u"not")
            return !IsTrue(value);
        if (value.isNull())
            return VarNull();
        return Negated(value, text);
    }
    case TNodeKind::Binary: {
        // A run holds operators of one precedence, and and and or each have a level to themselves,
        // so the first operator stands for all of them.
        const QString& op = node.Ops.front();
        // And and Or stop at the first operand that decides.
        if (op == u"and" || op == u"or") {
            // One true operand decides an or, one false operand an and. If none does, the answer
            // is the opposite: an and without a false operand is true.
            const bool decides = op == u"or";
            for (const auto& arg : node.Args)
                if (IsTrue(Eval(*arg, context, text)) == decides)
                    return decides;
            return !decides;
        }
        TOperandValue value{Eval(*node.Args[0], context, text), node.Args[0]->Decimal};
        for (size_t i = 1; i < node.Args.size(); ++i) {
            const TOperandValue next{Eval(*node.Args[i], context, text), node.Args[i]->Decimal};
            // An intermediate result has no written value, hence the empty Decimal. So 0.1 + 0.2
            // is a floating sum, while KWOTA + 0.1 + 0.2 with an amount in KWOTA stays exact, as
            // its left side is an amount at each step.
            value = {Binary(node.Ops[qsizetype(i - 1)], value, next, text), std::nullopt};
        }
        return value.Value;
    }
    }
    return {};
}

} // namespace

TExpression::TExpression(const QString& text) : FText(text)
{
    // The parser gets the member and not the argument; FText is also what later messages quote.
    FRoot = TParser(FText).Run(FUsesPageCount, FAggregates);
}

// The destructor and the moves are defined here because they may destroy the tree, which needs the
// complete TNode.
TExpression::~TExpression() = default;
TExpression::TExpression(TExpression&&) noexcept = default;
TExpression& TExpression::operator=(TExpression&&) noexcept = default;

QVariant TExpression::Evaluate(TContext& context) const { return Eval(*FRoot, context, FText); }

// Adds the contribution of the record the context stands on. For a Count nothing happens here;
// IsCount lets the caller tell such nodes apart and count by itself.
void TExpression::AggregateStep(const TNode* node, TContext& context, TSum& sum) const
{
    if (node->Kind == TNodeKind::Sum)
        sum.Add(Eval(*node->Args[0], context, FText), FText);
}

bool TExpression::IsCount(const TNode* node) { return node->Kind == TNodeKind::Count; }

namespace {

[[noreturn]] void FailBeyond(const QString& expression, const EOverflow& e)
{
    QString what = e.Message();
    // The message follows a colon within a sentence of Fail, hence the small first letter.
    what[0] = what[0].toLower();
    Fail(expression, what);
}

} // namespace

void TSum::Add(const QVariant& value, const QString& expression)
{
    // Nulls are skipped and do not turn the sum into null, unlike a null operand of +.
    if (value.isNull())
        return;
    // Kept for Value, which can overflow too and has no expression of its own to name.
    FExpression = expression;
    try {
        // What AddExact declines is added as a double, and Number raises an error if the value is
        // not a number at all.
        if (!FSum.AddExact(value))
            FSum.AddFloat(Number(value, expression));
    } catch (const EOverflow& e) {
        FailBeyond(expression, e);
    }
}

QVariant TSum::Value() const
{
    try {
        // Reading the total may overflow as well as adding to it, and both are reported in the
        // same way.
        return FSum.Value();
    } catch (const EOverflow& e) {
        FailBeyond(FExpression, e);
    }
}

// Decides Not, And, Or and the condition of IIf. Null, a zero number, the empty text, the text 0
// and the word false in any case are false; other texts are true, even 0.0.
bool IsTrue(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (IsNumber(value))
        return VarToDouble(value) != 0;
    const QString text = VarToStr(value);
    return !text.isEmpty() && text.compare(u"false", Qt::CaseInsensitive) != 0 && text != u"0";
}

QString DisplayText(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    const auto id = value.metaType().id();
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // A text is shown as it is, and the format has no effect on it or on a truth value.
    if (id == QMetaType::QString)
        return value.toString();
    if (IsDate(value)) {
        // A given format is a date pattern of Qt. Without one a pure time shows only its time.
        const QDateTime moment = VarToDateTime(value).ToQDateTime();
        if (!format.isEmpty())
            return moment.toString(format);
        if (id == QMetaType::QTime)
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        // A moment at exactly midnight is taken for a plain date and shown without a time.
        return moment.time() == QTime(0, 0) ? moment.date().toString(QStringLiteral("yyyy-MM-dd"))
                                             : moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Tested before the general numbers, since an amount has two decimals unless a format says
    // otherwise: 12.3456 shows as 12.35, with the separator of the settings.
    if (IsAmount(value))
        return FormattedNumber(value, format.isEmpty() ? QStringLiteral("0.00") : format, QString());
    if (IsNumber(value)) {
        if (!format.isEmpty())
            return FormattedNumber(value, format, QString());
        if (VarIsWhole(value))
            return QString::number(VarIntegerToInt64(value));
        // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 shows as 0.3 and not as
        // 0.30000000000000004.
        QString text = QString::number(VarToDouble(value), 'g', 15);
        return text.replace(u'.', FormatSettings().DecimalSeparator);
    }
    return VarToStr(value);
}

} // namespace RbExpr

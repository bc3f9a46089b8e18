/*
 * Compiles a filter text into a tree once and evaluates that tree against the field values current
 * at each call. TLexer hands out one lexeme at a time; TParser keeps the next one in FCurrent and
 * descends from OR through AND and NOT to a single comparison. Names become TField pointers while
 * parsing, so the tree does no lookup later, but the fields must outlive it. Syntax errors are
 * raised during construction, while values that cannot be converted show up only in an evaluation.
 */
#include "platform/data/FilterExpression.h"

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/FieldText.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"

#include <vector>

namespace {

enum class TToken { End, Name, Text, Number, Operator, LParen, RParen, And, Or, Not, Is, Null, True, False };

// Text comes without quotes or brackets, so Kind alone tells a quoted 'and' from the operator.
struct TLexeme {
    TToken Kind = TToken::End;
    QString Text;
};

class TLexer {
public:
    explicit TLexer(const QString& text) : FText(text) {}

    // Skips blanks, then lets the first character decide the form. At the end of the text it
    // returns End however often it is called.
    TLexeme Next()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        if (FPos >= FText.size())
            return {TToken::End, QString()};
        const QChar c = FText[FPos];
        if (c == u'\'' || c == u'"')
            return QuotedText(c);
        if (c == u'[')
            return BracketName();
        if (c == u'(') {
            ++FPos;
            return {TToken::LParen, QStringLiteral("(")};
        }
        if (c == u')') {
            ++FPos;
            return {TToken::RParen, QStringLiteral(")")};
        }
        if (c == u'=' || c == u'<' || c == u'>') {
            QString op(c);
            ++FPos;
            if (FPos < FText.size() && (FText[FPos] == u'=' || (c == u'<' && FText[FPos] == u'>'))) {
                op += FText[FPos];
                ++FPos;
            }
            return {TToken::Operator, op};
        }
        // A minus or point starts a number only when a digit follows directly. There is no
        // subtraction, so -5 is a single lexeme.
        if (c.isDigit() || ((c == u'-' || c == u'.') && FPos + 1 < FText.size() && FText[FPos + 1].isDigit()))
            return Number();
        if (c.isLetter() || c == u'_' || c == u'$')
            return Word();
        DatabaseError(QStringLiteral("Invalid filter expression character: '%1'").arg(c));
    }

private:
    TLexeme QuotedText(QChar quote)
    {
        QString text;
        for (++FPos; FPos < FText.size(); ++FPos) {
            if (FText[FPos] == quote) {
                // A doubled quote stands for one: 'it''s' yields it's. The other kind of quote
                // needs no doubling.
                if (FPos + 1 < FText.size() && FText[FPos + 1] == quote) {
                    text += quote;
                    ++FPos;
                    continue;
                }
                ++FPos;
                return {TToken::Text, text};
            }
            text += FText[FPos];
        }
        DatabaseError(QStringLiteral("Unterminated string constant"));
    }

    TLexeme BracketName()
    {
        // Everything up to the next ] is the name, so blanks and keywords are possible, as in
        // [Order No] or [And].
        const qsizetype close = FText.indexOf(u']', FPos);
        if (close < 0)
            DatabaseError(QStringLiteral("Unterminated field name"));
        const QString name = FText.mid(FPos + 1, close - FPos - 1);
        FPos = close + 1;
        return {TToken::Name, name};
    }

    TLexeme Number()
    {
        // Takes digits and points without judging them: 1.2.3 is one lexeme here, and Operand
        // refuses it.
        const qsizetype start = FPos++;
        while (FPos < FText.size() && (FText[FPos].isDigit() || FText[FPos] == u'.'))
            ++FPos;
        return {TToken::Number, FText.mid(start, FPos - start)};
    }

    TLexeme Word()
    {
        const qsizetype start = FPos;
        // The point belongs to the word, so a dotted name such as A.B stays one Name.
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_' || FText[FPos] == u'$' || FText[FPos] == u'.'))
            ++FPos;
        const QString word = FText.mid(start, FPos - start);
        // The whole word is compared without regard to case: and is the operator, android a name.
        // The lexeme keeps the spelling as typed.
        const QString upper = word.toUpper();
        if (upper == QStringLiteral("AND"))
            return {TToken::And, word};
        if (upper == QStringLiteral("OR"))
            return {TToken::Or, word};
        if (upper == QStringLiteral("NOT"))
            return {TToken::Not, word};
        if (upper == QStringLiteral("IS"))
            return {TToken::Is, word};
        if (upper == QStringLiteral("NULL"))
            return {TToken::Null, word};
        if (upper == QStringLiteral("TRUE"))
            return {TToken::True, word};
        if (upper == QStringLiteral("FALSE"))
            return {TToken::False, word};
        return {TToken::Name, word};
    }

    // A reference, not a copy: the text has to live as long as the lexer. The parser that holds
    // the lexer is a temporary in the constructor of TFilterExpression, which keeps this true.
    const QString& FText;
    qsizetype FPos = 0;
};

enum class TNodeKind { And, Or, Not, Compare, IsNull, Constant };
enum class TCompare { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

}

// One node type serves operators and operands. An operand has Field set, or else its constant in
// Value. And, Or and Compare use both children, Not only Left; IsNull has no child and holds its
// operand itself.
struct TFilterExpression::TNode {
    TNodeKind Kind = TNodeKind::Constant;
    TCompare Op = TCompare::Equal;
    bool Negated = false;
    TField* Field = nullptr;   // operand that is a field
    QVariant Value;            // operand that is a constant
    std::unique_ptr<TNode> Left;
    std::unique_ptr<TNode> Right;
    bool CaseInsensitive = false;
    // The star has already been taken off the constant; only = and <> act on this flag.
    bool Partial = false;
};

namespace {

using TNode = TFilterExpression::TNode;

class TParser {
public:
    TParser(TDataSet& dataSet, const QString& text, TFilterOptions options)
        : FDataSet(dataSet), FLexer(text), FOptions(options)
    {
        // Each parse method expects its first lexeme in FCurrent and leaves the first one it did
        // not use there, so the first must be loaded here.
        Advance();
    }

    std::unique_ptr<TNode> Parse()
    {
        auto node = Or();
        // Or stops at a lexeme it cannot use, so leftovers such as a surplus closing parenthesis
        // are caught here.
        if (FCurrent.Kind != TToken::End)
            DatabaseError(QStringLiteral("Filter expression incorrectly terminated"));
        return node;
    }

private:
    void Advance() { FCurrent = FLexer.Next(); }

    QString Found() const
    {
        return FCurrent.Kind == TToken::End ? QStringLiteral("end of string") : u'\'' + FCurrent.Text + u'\'';
    }

    std::unique_ptr<TNode> Binary(TNodeKind kind, std::unique_ptr<TNode> left, std::unique_ptr<TNode> right)
    {
        auto node = std::make_unique<TNode>();
        node->Kind = kind;
        node->Left = std::move(left);
        node->Right = std::move(right);
        return node;
    }

    // Lowest precedence, hence the outermost call: a = 1 OR b = 2 AND c = 3 groups as a = 1 OR (b
    // = 2 AND c = 3), because And collects its run first. Repeated ORs nest to the left.
    std::unique_ptr<TNode> Or()
    {
        auto left = And();
        while (FCurrent.Kind == TToken::Or) {
            Advance();
            left = Binary(TNodeKind::Or, std::move(left), And());
        }
        return left;
    }

    std::unique_ptr<TNode> And()
    {
        auto left = Not();
        while (FCurrent.Kind == TToken::And) {
            Advance();
            left = Binary(TNodeKind::And, std::move(left), Not());
        }
        return left;
    }

    std::unique_ptr<TNode> Not()
    {
        // Calls itself, so NOT NOT is accepted, and sits above Comparison, so NOT a = 1 negates
        // the whole comparison.
        if (FCurrent.Kind == TToken::Not) {
            Advance();
            return Binary(TNodeKind::Not, Not(), nullptr);
        }
        return Comparison();
    }

    std::unique_ptr<TNode> Comparison()
    {
        // Parentheses enclose a condition, not an operand: (a = 1) parses, (a) = 1 does not.
        if (FCurrent.Kind == TToken::LParen) {
            Advance();
            auto inner = Or();
            if (FCurrent.Kind != TToken::RParen)
                DatabaseError(QStringLiteral("')' expected but %1 found").arg(Found()));
            Advance();
            return inner;
        }
        auto left = Operand();
        if (FCurrent.Kind == TToken::Is) {
            Advance();
            // The operand node itself becomes the test; its Field or Value stays where
            // OperandValue looks for it.
            auto node = std::move(left);
            node->Kind = TNodeKind::IsNull;
            if (FCurrent.Kind == TToken::Not) {
                node->Negated = true;
                Advance();
            }
            if (FCurrent.Kind != TToken::Null)
                DatabaseError(QStringLiteral("NULL expected but %1 found").arg(Found()));
            Advance();
            return node;
        }
        if (FCurrent.Kind != TToken::Operator) {
            // Only the constants TRUE and FALSE may stand alone. A boolean field needs a
            // comparison, as in Active = TRUE.
            if (!left->Field && left->Value.typeId() == QMetaType::Bool)
                return left;
            DatabaseError(QStringLiteral("Operator expected but %1 found").arg(Found()));
        }
        const QString op = FCurrent.Text;
        Advance();
        auto right = Operand();
        auto node = std::make_unique<TNode>();
        node->Kind = TNodeKind::Compare;
        node->Op = op == u"=" ? TCompare::Equal
            : op == u"<>"     ? TCompare::NotEqual
            : op == u"<"      ? TCompare::Less
            : op == u">"      ? TCompare::Greater
            : op == u"<="     ? TCompare::LessEqual
                              : TCompare::GreaterEqual;
        node->CaseInsensitive = FOptions.testFlag(foCaseInsensitive);
        node->Left = std::move(left);
        node->Right = std::move(right);
        // A text constant ending in "*" compares as a prefix.
        for (TNode* side : {node->Left.get(), node->Right.get()}) {
            // Name = 'Ab*' keeps Ab and sets Partial. With foNoPartialCompare the star stays an
            // ordinary character.
            if (!side->Field && side->Value.typeId() == QMetaType::QString && !FOptions.testFlag(foNoPartialCompare)
                && side->Value.toString().endsWith(u'*')) {
                node->Partial = true;
                side->Value = side->Value.toString().chopped(1);
            }
        }
        return node;
    }

    std::unique_ptr<TNode> Operand()
    {
        auto node = std::make_unique<TNode>();
        node->Kind = TNodeKind::Constant;
        switch (FCurrent.Kind) {
        case TToken::Name:
            node->Field = FDataSet.FieldByName(FCurrent.Text);
            break;
        case TToken::Text:
            node->Value = FCurrent.Text;
            break;
        case TToken::Number: {
            // A whole number stays an integer: ids beyond 2^53 have no double of their own.
            bool ok = false;
            const qlonglong whole = FCurrent.Text.toLongLong(&ok);
            if (ok) {
                node->Value = whole;
                break;
            }
            const double number = FCurrent.Text.toDouble(&ok);
            if (!ok)
                DatabaseError(QStringLiteral("Invalid number in filter expression: %1").arg(FCurrent.Text));
            node->Value = number;
            break;
        }
        case TToken::Null:
            // Allows a = NULL, which Evaluate answers like a IS NULL.
            node->Value = VarNull();
            break;
        case TToken::True:
        case TToken::False:
            node->Value = FCurrent.Kind == TToken::True;
            break;
        default:
            DatabaseError(QStringLiteral("Expression expected but %1 found").arg(Found()));
        }
        Advance();
        return node;
    }

    TDataSet& FDataSet;
    TLexer FLexer;
    TFilterOptions FOptions;
    TLexeme FCurrent;
};

QVariant OperandValue(const TNode& node)
{
    return node.Field ? node.Field->AsVariant() : node.Value;
}

// -1, 0 or 1; the field (when there is one) decides how the two values compare.
int CompareValues(const QVariant& a, const QVariant& b, const TField* field, bool caseInsensitive, bool partial)
{
    // The field's storage picks the branch and constants adapt to it: on a text field, Code = 5
    // compares with the text 5. Without a field, the types of the two values decide.
    const TFieldStorage storage = field ? field->Storage() : TFieldStorage::None;
    if (storage == TFieldStorage::Text || (!field && a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)) {
        const QString x = VarToStr(a);
        const QString y = VarToStr(b);
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Abel against the prefix Ab gives 0, which satisfies = and fails <>. A miss goes on to
        // the ordinary comparison, which cannot give 0 then.
        if (partial && x.startsWith(y, cs))
            return 0;
        const int c = x.compare(y, cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (storage == TFieldStorage::DateTime || VarIsDateTime(a) || VarIsDateTime(b)) {
        // Text is parsed at each evaluation, so a malformed date constant raises here and not
        // while the filter is parsed.
        auto toDate = [](const QVariant& v) {
            if (v.typeId() == QMetaType::QString) {
                TDateTime t;
                if (!FieldText::TryStrToDateTime(v.toString(), t))
                    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(v.toString()));
                return t;
            }
            return VarToDateTime(v);
        };
        return TDateTime::Compare(toDate(a), toDate(b));
    }
    if (storage == TFieldStorage::Boolean) {
        const bool x = VarToBoolean(a);
        const bool y = VarToBoolean(b);
        // False sorts before true.
        return x == y ? 0 : (x ? 1 : -1);
    }
    // Stays in 64 bits: as doubles, 9007199254740993 and 9007199254740992 would compare equal.
    if (VarIsInteger(a) && VarIsInteger(b)) {
        const int64_t x = VarIntegerToInt64(a);
        const int64_t y = VarIntegerToInt64(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = VarToDouble(a);
    const double y = VarToDouble(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool Evaluate(const TNode& node)
{
    switch (node.Kind) {
    case TNodeKind::And:
        // The right side is skipped once the left one decides, so a conversion error waiting there
        // does not surface; the same holds for Or.
        return Evaluate(*node.Left) && Evaluate(*node.Right);
    case TNodeKind::Or:
        return Evaluate(*node.Left) || Evaluate(*node.Right);
    case TNodeKind::Not:
        return !Evaluate(*node.Left);
    case TNodeKind::IsNull: {
        const bool isNull = VarIsNullOrEmpty(OperandValue(node));
        return node.Negated ? !isNull : isNull;
    }
    case TNodeKind::Constant:
        // Reached for a TRUE or FALSE standing alone.
        return VarToBoolean(OperandValue(node));
    case TNodeKind::Compare: {
        const QVariant a = OperandValue(*node.Left);
        const QVariant b = OperandValue(*node.Right);
        const bool nullA = VarIsNullOrEmpty(a);
        const bool nullB = VarIsNullOrEmpty(b);
        // Null is settled without a third truth value: = holds when both sides are null, <> when
        // exactly one is, so Name <> 'x' accepts a record whose name is null. The ordering
        // operators yield false, even <= between two nulls, and a NOT around them turns that into
        // true.
        if (nullA || nullB) {
            if (node.Op == TCompare::Equal)
                return nullA && nullB;
            if (node.Op == TCompare::NotEqual)
                return nullA != nullB;
            return false;
        }
        // When both sides are fields, the left one decides how they compare.
        const TField* field = node.Left->Field ? node.Left->Field : node.Right->Field;
        // With an ordering operator the shortened constant is compared in the ordinary way.
        const bool partial = node.Partial && (node.Op == TCompare::Equal || node.Op == TCompare::NotEqual);
        const int c = CompareValues(a, b, field, node.CaseInsensitive, partial);
        switch (node.Op) {
        case TCompare::Equal: return c == 0;
        case TCompare::NotEqual: return c != 0;
        case TCompare::Less: return c < 0;
        case TCompare::Greater: return c > 0;
        case TCompare::LessEqual: return c <= 0;
        case TCompare::GreaterEqual: return c >= 0;
        }
        return false;
    }
    }
    return false;
}

}

// Parses at once, so a malformed text raises here and leaves no object behind. The parser is gone
// as soon as FRoot has taken over the tree.
TFilterExpression::TFilterExpression(TDataSet& dataSet, const QString& text, TFilterOptions options)
    : FRoot(TParser(dataSet, text, options).Parse())
{
}

// Defined here because destroying the tree needs the complete TNode.
TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Evaluate() const
{
    // The qualifier selects the free function; the bare name would find this method.
    return ::Evaluate(*FRoot);
}

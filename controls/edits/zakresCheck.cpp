/*
 * Checks the values typed into the range panel and writes their normalised text back into the
 * edits. test picks CheckLower or CheckEnumeration; these pass each value through
 * sprawdz_poprawnosc and the bounds of a range through sprawdz_zakres, and report a failure
 * through MarkError. They share fblad, which a check clears when it starts and MarkError sets, so
 * after a run it holds the result of that run alone. wyswietlac decides whether a failure also
 * shows a message and moves the focus; test sets it for its own run and afterwards returns it to
 * fsprawdzac.
 */
#include "controls/edits/zakres.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalConditions.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The kind by which the condition rules read a value of the panel's data type.
uint8_t ConditionKind(typOkrft type)
{
    switch (type) {
    case ftmstring:
        return 1;
    case ftmsmallint:
        return 2;
    case ftminteger:
        return 3;
    case ftmdatetime:
        return 11;
    case ftmfloat:
    // Currency and BCD are matched as kind 6, like float, though ustawtyp knows them by codes of
    // their own.
    case ftmcurrency:
    case ftmbcd:
        return 6;
    }
    return 1;
}

QString RangeNeverMetMessage(typOkrft type)
{
    switch (type) {
    case ftmstring:
        return QStringLiteral("Warunek określony zakresami nigdy nie zostanie spełniony!");
    case ftmdatetime:
        return QStringLiteral("Data górna zakresu jest mniejsza niż data dolna!");
    default:
        return QStringLiteral("Wartość górna zakresu jest mniejsza niż wartość dolna!");
    }
}

} // namespace

// A character from code 256 up is answered before the set is asked, so a letter such as ł (code
// 322) is never a separator.
bool Tzakres::IsSeparator(QChar c) const
{
    return c.unicode() < 256 && zbior.test(c.unicode());
}

// The value is changed even when the answer is false, so callers pass a copy and write it back
// only on success.
bool Tzakres::sprawdz_poprawnosc(QString& value)
{
    Global::TrimSpacesVar(value);
    QString message;
    switch (FtypDanych) {
    case ftmstring:
        // Only the first character is looked at: an empty text passes, while one that starts with
        // a separator or a dot fails.
        if (value.isEmpty() || (!IsSeparator(value.front()) && value.front() != u'.'))
            return true;
        message = QStringLiteral("Niepoprawny symbol.^Symbol nie może zawierać przecinka lub kropki.");
        break;
    case ftmdatetime: {
        TDateTime date;
        if (value == QStringLiteral("*") || TryStrToDate(value, date))
            return true;
        // The sample date goes through DateToStr, so the message shows the format now in force,
        // for example 31.01.1997 under dd.mm.yyyy.
        message = QStringLiteral("Niepoprawna data: ") + value + QStringLiteral("^Datę należy podać w formacie:^")
                  + DateToStr(TDateTime::EncodeDate(1997, 1, 31));
        break;
    }
    case ftminteger: {
        int32_t number = 0;
        if (value == QStringLiteral("*") || TryStrToInt(value, number))
            return true;
        message = QStringLiteral("Niepoprawna liczba całkowita: ") + value;
        break;
    }
    case ftmsmallint: {
        static const QStringList allowed = {QStringLiteral("T"),   QStringLiteral("N"), QStringLiteral("TAK"),
                                            QStringLiteral("NIE"), QStringLiteral("1"), QStringLiteral("0"),
                                            QStringLiteral("YES"), QStringLiteral("NO"), QStringLiteral("Y")};
        // The comparison ignores case but the value keeps its own: "tak" passes and stays "tak".
        if (value == QStringLiteral("*") || allowed.contains(value.toUpper()))
            return true;
        message = QStringLiteral("Niepoprawne określenie pola.^Poprawną wartością może być: 'T' lub 'N'");
        break;
    }
    case ftmfloat:
    case ftmcurrency:
    case ftmbcd: {
        double number = 0;
        if (value == QStringLiteral("*") || TryStrToFloat(value, number))
            return true;
        // The number may be typed with the other decimal sign, so the first dot or comma is
        // swapped and the text read again. Where the comma is the decimal sign, "12.5" becomes
        // "12,5" and is kept in that form.
        const int at = value.indexOf(QRegularExpression(QStringLiteral("[.,]")));
        if (at >= 0)
            value[at] = value[at] == u',' ? u'.' : u',';
        if (TryStrToFloat(value, number))
            return true;
        message = QStringLiteral("Niepoprawna liczba rzeczywista: ") + value;
        break;
    }
    }
    if (wyswietlac)
        BladOk(message, 100);
    return false;
}

// The range is judged by the rules the condition is later matched with, so that a range this check
// accepts is one some value can meet.
bool Tzakres::sprawdz_zakres(const QString& lower, const QString& upper)
{
    // Without case sensitivity both bounds are raised to upper case, so a..B is judged as A..B.
    const bool caseless = FtypDanych == ftmstring && !fcase;
    bool met = true;
    try {
        met = Global::RangeCanBeMet(caseless ? lower.toUpper() : lower, caseless ? upper.toUpper() : upper,
                                    ConditionKind(FtypDanych));
    } catch (const EConvertError&) {
        // A bound that does not read is reported by the check of the bound itself.
    }
    if (met)
        return true;
    if (wyswietlac)
        BladOk(RangeNeverMetMessage(FtypDanych), 100);
    return false;
}

// Counts from scratch and gives 0 for a position outside the text; in "1;;3" position 2 gives 2.
void Tzakres::ominsep(const QString& text, int position, int& count) const
{
    count = 0;
    for (int i = position - 1; i >= 0 && i < text.size() && IsSeparator(text[i]); ++i)
        ++count;
}

void Tzakres::MarkError(QLineEdit* edit, int start, int length)
{
    // A silent check must not pull the focus away from where the user is.
    if (wyswietlac)
        edit->setFocus();
    edit->setSelection(start, length);
    fblad = true;
    ferror = true;
}

void Tzakres::CheckLower()
{
    fblad = false;
    QString lower = Trim(editod->text());
    // An empty bound is allowed for every type, so it skips the check, which would try to convert
    // it.
    if (!lower.isEmpty() && !sprawdz_poprawnosc(lower)) {
        MarkError(editod, 0, int(editod->text().size()));
        return;
    }
    editod->setText(lower);
    // test sets this flag so that one call covers both edits; otherwise the upper text is left to
    // CheckUpper.
    if (fczysprzewnetrzne) {
        QString upper = Trim(editdo->text());
        if (!upper.isEmpty() && !sprawdz_poprawnosc(upper)) {
            MarkError(editdo, 0, int(editdo->text().size()));
            return;
        }
        editdo->setText(upper);
        fczysprzewnetrzne = false;
    }
    if (!editod->text().isEmpty() && !editdo->text().isEmpty() && !sprawdz_zakres(editod->text(), editdo->text()))
        MarkError(editod, 0, int(editod->text().size()));
}

// Mirrors CheckLower, but a range that cannot be met is marked here on the upper edit, the one
// being checked.
void Tzakres::CheckUpper()
{
    fblad = false;
    QString upper = Trim(editdo->text());
    if (!upper.isEmpty() && !sprawdz_poprawnosc(upper)) {
        MarkError(editdo, 0, int(editdo->text().size()));
        return;
    }
    editdo->setText(upper);
    if (!editod->text().isEmpty() && !editdo->text().isEmpty() && !sprawdz_zakres(editod->text(), editdo->text()))
        MarkError(editdo, 0, int(editdo->text().size()));
}

// Works in two passes: the first normalises the values and checks the separators, the second
// compares the bounds of sub-ranges in the normalised text. Here p counts from 0 while the helpers
// count from 1, hence p + 1.
void Tzakres::CheckEnumeration()
{
    fblad = false;
    QString t = editza->text();
    if (t.isEmpty())
        return;
    Global::TrimSpacesVar(t);
    editza->setText(t);
    int p = 0;
    while (p < t.size()) {
        int n = 0;
        Global::CountCharsInSet(t, zbior, p + 1, n);
        if (n > 0) {
            const QString item = t.mid(p, n);
            int dots = 0;
            if (Global::FindRangeDots(item, dots)) {
                // dots is the 1-based place of the first dot: in "3..5" it is 2, so left(1) gives
                // "3" and mid(3) gives "5".
                const QString lowerPart = item.left(dots - 1);
                QString lower = lowerPart;
                if (!sprawdz_poprawnosc(lower)) {
                    MarkError(editza, p, int(lowerPart.size()));
                    return;
                }
                t.replace(p, lowerPart.size(), lower);
                // The edit must hold the same text as t, because MarkError selects by positions
                // counted in t.
                editza->setText(t);
                // Counted from the normalised lower bound, whose length may have changed, plus the
                // two dots.
                const int upperStart = p + int(lower.size()) + 2;
                const QString upperPart = item.mid(dots + 1);
                QString upper = upperPart;
                if (!sprawdz_poprawnosc(upper)) {
                    MarkError(editza, upperStart, int(upperPart.size()));
                    return;
                }
                t.replace(upperStart, upperPart.size(), upper);
                editza->setText(t);
                p += int(lower.size()) + 2 + int(upper.size());
            } else {
                QString value = item;
                if (!sprawdz_poprawnosc(value)) {
                    MarkError(editza, p, n);
                    return;
                }
                t.replace(p, n, value);
                editza->setText(t);
                p += int(value.size());
            }
        } else {
            int k = 0;
            ominsep(t, p + 1, k);
            // Refuses neighbouring separators, as in "1;;2", and a single one at either end, as in
            // ";1" or "1;".
            if (k > 1 || (k == 1 && (p == 0 || p == t.size() - 1))) {
                if (wyswietlac)
                    BladOk(QStringLiteral("Złe użycie separatorów!"), 100);
                MarkError(editza, p, k);
                return;
            }
            ++p;
        }
    }
    p = 0;
    while (p < t.size()) {
        int n = 0;
        Global::CountCharsInSet(t, zbior, p + 1, n);
        const QString item = t.mid(p, n);
        int dots = 0;
        if (n > 0 && Global::FindRangeDots(item, dots)) {
            const QString lower = item.left(dots - 1);
            const QString upper = item.mid(dots + 1);
            // An open end has nothing to compare with.
            if (lower != QStringLiteral("*") && upper != QStringLiteral("*") && !sprawdz_zakres(lower, upper)) {
                // In "1;5..3" the sub-range starts at p = 2 with dots = 2, so the selection starts
                // at 5, on the "3".
                MarkError(editza, p + dots + 1, int(upper.size()));
                return;
            }
        }
        // On a separator n is 0, and a step of at least 1 keeps the loop moving.
        p += std::max(n, 1);
    }
}

bool Tzakres::test()
{
    wyswietlac = !testerror;
    if (fzakres == wyliczeniowy) {
        CheckEnumeration();
    } else {
        fczysprzewnetrzne = true;
        CheckLower();
    }
    const bool result = !fblad;
    wyswietlac = fsprawdzac;
    return result;
}

// Runs test without messages, though the edits are still normalised and a wrong value is still
// selected. With fsprawdzac on it answers false without checking.
bool Tzakres::JestBlad()
{
    if (fsprawdzac)
        return false;
    testerror = true;
    const bool error = !test();
    testerror = false;
    return error;
}

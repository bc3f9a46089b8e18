/*
 * Implements the value texts of parameters. A reader takes a text of pairs apart by calling
 * GetFirstValue and DeleteFirstValue in turn, then converts the pieces with the StrTo...Def
 * functions.
 */
#include "print/engine/settings/PrintParam.h"

#include "print/engine/DecimalInteger.h"

TPanelPrintParamHooks PanelPrintParamHooks;

TPrintParam::TPrintParam(int32_t aParamNo) : fParamNo(aParamNo) {}

QString TPrintParam::GetFirstValue(const QString& aText)
{
    const qsizetype colon = aText.indexOf(u':');
    const qsizetype caret = aText.indexOf(u'^');
    // A ":" after the first "^" belongs to a later pair: "5^6" gives "5", but "5^B:2" gives an
    // empty text.
    if (caret >= 0 && (colon < 0 || caret < colon))
        return colon < 0 ? aText.left(caret) : QString();
    const qsizetype start = colon < 0 ? 0 : colon + 1;
    return caret < 0 ? aText.mid(start) : aText.mid(start, caret - start);
}

void TPrintParam::DeleteFirstValue(QString& aText)
{
    // "A:1^B:2" becomes "B:2"; the last pair leaves an empty text.
    const qsizetype caret = aText.indexOf(u'^');
    if (caret < 0)
        aText.clear();
    else
        aText.remove(0, caret + 1);
}

bool TPrintParam::StrToBoolDef(const QString& aText, bool aDefault)
{
    int32_t value = 0;
    // The default serves only text that does not parse: "0" or "2" gives false even when aDefault
    // is true.
    return TryDecimalInteger(aText, value) ? value == 1 : aDefault;
}

int32_t TPrintParam::StrToIntDef(const QString& aText, int32_t aDefault)
{
    int32_t value = 0;
    return TryDecimalInteger(aText, value) ? value : aDefault;
}

TPrintParamBool::TPrintParamBool(int32_t aParamNo, const QString& aCaption, bool aDefault)
    : TPrintParam(aParamNo), fCaption(aCaption), fValue(aDefault)
{
    fPanelClass = PanelPrintParamHooks.Bool;
}

QString TPrintParamBool::GetString() { return fValue ? QStringLiteral("1") : QStringLiteral("0"); }

void TPrintParamBool::SetString(const QString& aValue) { fValue = aValue == u"1"; }

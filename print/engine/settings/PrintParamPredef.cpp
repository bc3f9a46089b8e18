/*
 * Gives print parameters of several kinds their default, the panel class for their control and a
 * text form that carries the value in one string. GetString and SetString work as a pair: a
 * separator or order changed in one must change in the other, or text written earlier is misread.
 * The constructors take fPanelClass from PanelPrintParamHooks as it stands at that moment, so the
 * hooks have to be filled before a parameter is built.
 */
#include "print/engine/settings/PrintParamPredef.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintMultiTextObject.h"

namespace {

// SetString cuts at the first occurrence, so the print-object text before it must not contain this
// mark; the marked-up text after it may.
const QString TextHtmlMark = QStringLiteral("^Text:");

} // namespace

TPrintParamRadio::TPrintParamRadio(int32_t aParamNo, const QString& aCaption, int32_t aDefault)
    : TPrintParam(aParamNo), fValue(aDefault), fCaption(aCaption)
{
    fPanelClass = PanelPrintParamHooks.Radio;
}

QString TPrintParamRadio::GetString() { return QString::number(fValue); }

void TPrintParamRadio::SetString(const QString& aValue) { fValue = StrToIntDef(aValue, 0); }

TPrintParamCheckList::TPrintParamCheckList(int32_t aParamNo, const QString& aCaption, const QString& aDefault)
    : TPrintParam(aParamNo), fCaption(aCaption), fValues(aDefault)
{
    fPanelClass = PanelPrintParamHooks.CheckList;
}

void TPrintParamCheckList::Add(const QString& aName, int32_t aId)
{
    fList.append(aName);
    // Grows in step with fList, because ItemId(i) has to belong to the name at i.
    fIds.append(aId);
}

bool TPrintParamCheckList::CheckedForId(int32_t aId) const
{
    const QString id = QString::number(aId);
    bool checked = false;
    // The loop has no early exit: in "3=1;5=0;3=0" id 3 is first on and ends as off. Bare "1"/"0"
    // fields have no "=" and are passed over.
    for (const QString& field : fValues.split(u';')) {
        const qsizetype equals = field.indexOf(u'=');
        if (equals >= 0 && field.left(equals) == id)
            checked = field.mid(equals + 1) == u"1";
    }
    return checked;
}

bool TPrintParamCheckList::CheckedForIndex(int aIndex) const
{
    const QStringList fields = fValues.split(u';');
    // Works by position: in "1;0;1" index 2 is on and index 3 is out of range, so off. A field
    // such as "3=1" does not equal "1", so items with ids must be asked for through CheckedForId.
    return aIndex >= 0 && aIndex < fields.size() && fields.at(aIndex) == u"1";
}

TPrintParamCaption::TPrintParamCaption(int32_t aParamNo, const QString& aCaption)
    : TPrintParam(aParamNo), fCaption(aCaption)
{
}

TPrintParamEdit::TPrintParamEdit(int32_t aParamNo, const QString& aCaption, const QVariant& aDefault)
    : TPrintParamCaption(aParamNo, aCaption), fValue(aDefault)
{
}

TPrintParamEditStr::TPrintParamEditStr(int32_t aParamNo, const QString& aCaption, const QString& aDefault)
    : TPrintParamEdit(aParamNo, aCaption, aDefault)
{
    fPanelClass = PanelPrintParamHooks.EditStr;
}

TPrintParamEditInt::TPrintParamEditInt(int32_t aParamNo, const QString& aCaption, int32_t aDefault)
    : TPrintParamEdit(aParamNo, aCaption, aDefault)
{
    fPanelClass = PanelPrintParamHooks.EditInt;
}

TPrintParamCombo::TPrintParamCombo(int32_t aParamNo, const QString& aCaption, int32_t aDefault)
    : TPrintParamCaption(aParamNo, aCaption), fValue(aDefault)
{
    fPanelClass = PanelPrintParamHooks.Combo;
}

void TPrintParamCombo::AddStrInt(const QString& aString, int32_t aInt)
{
    fListStrings.append(aString);
    // Pairs with the string by position. AddStr adds no key, so mixing the two methods in one list
    // would break the pairing.
    fListObjects.append(aInt);
}

TPrintParamTextHTML::TPrintParamTextHTML(int32_t aParamNo, const QString& aCaption)
    : TPrintObjectParam(aParamNo, aCaption)
{
    SetDrawtLineOnTop(true);
    fPanelClass = PanelPrintParamHooks.TextHTML;
}

QString TPrintParamTextHTML::GetString() { return TPrintObjectParam::GetString() + TextHtmlMark + fText; }

void TPrintParamTextHTML::SetString(const QString& aValue)
{
    // With "A^Text:<b>x</b>" the mark is at 1, so the base gets "A" and fText the rest from 1 + 6
    // = 7. Without a mark the whole text goes to the base and fText is emptied.
    const qsizetype mark = aValue.indexOf(TextHtmlMark);
    TPrintObjectParam::SetString(mark < 0 ? aValue : aValue.left(mark));
    fText = mark < 0 ? QString() : aValue.mid(mark + TextHtmlMark.size());
}

void TPrintParamTextHTML::GetParamFromPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::GetParamFromPrintObject(aPrintObject);
    // For another kind of print object only the base part is taken and fText keeps its former
    // value.
    if (auto* text = dynamic_cast<TPrintMultiTextObject*>(aPrintObject))
        fText = text->GetHtmlText();
}

void TPrintParamTextHTML::SetParamToPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::SetParamToPrintObject(aPrintObject);
    if (auto* text = dynamic_cast<TPrintMultiTextObject*>(aPrintObject))
        text->SetTextHtml(fText);
}

TPrintParamPityPrzesun::TPrintParamPityPrzesun(int32_t aParamNo, const QString& aCaption, int32_t aIloscStron,
                                               bool aDefault)
    : TPrintParamBool(aParamNo, aCaption, aDefault), fIloscStron(aIloscStron)
{
    // Zero pages is accepted and simply gives no shift entries; a negative count stops the
    // construction.
    if (aIloscStron < 0)
        throw Exception(QStringLiteral("Parametr wydruku \"%1\": ujemna liczba stron formularza %2")
                            .arg(aCaption)
                            .arg(aIloscStron));
    fPanelClass = PanelPrintParamHooks.PityPrzesun;
}

QString TPrintParamPityPrzesun::GetString()
{
    QStringList pages;
    // Pages count from 1 and the array from 0; the cap of 10 keeps the last index at 9.
    for (int32_t page = 1; page <= StronyZPrzesunieciem(); ++page)
        pages << QString::number(page) + u'=' + Global::CurrToStrDot4(Przesuniecie[page - 1][0]) + u'='
                + Global::CurrToStrDot4(Przesuniecie[page - 1][1]);
    return TPrintParamBool::GetString() + u';' + pages.join(u'|');
}

void TPrintParamPityPrzesun::SetString(const QString& aValue)
{
    const QStringList fields = aValue.split(u';');
    TPrintParamBool::SetString(fields.at(0));
    // Text holding only the yes/no part leaves the shifts as they are.
    if (fields.size() < 2)
        return;
    for (const QString& entry : fields.at(1).split(u'|')) {
        const QStringList parts = entry.split(u'=');
        // An unreadable page number becomes 0 and falls to the range check, as does page 3 of a
        // two-page form. The empty list written for a form without pages ends here too.
        const int32_t page = StrToIntDef(parts.at(0), 0);
        if (page < 1 || page > StronyZPrzesunieciem())
            continue;
        // value() gives an empty string for a missing part, where at() would need it to exist.
        Przesuniecie[page - 1][0] = Global::StrStToCurr(parts.value(1));
        Przesuniecie[page - 1][1] = Global::StrStToCurr(parts.value(2));
    }
}

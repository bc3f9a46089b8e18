/*
 * Passes an info list window's settings between the saver's properties and the window's own
 * fields. Getters give an empty or default value when no such window is attached, and setters then
 * do nothing. Sizes come from the live panel or from the remembered number, depending on where the
 * details stand.
 */
#include "windows/info/propSaverFBPInfo.h"

#include "windows/info/fRE_FORMABAZYINFO.h"
#include "windows/lists/uDefOdzialMgrAbstract.h"

#include <QStringList>

// Null when SavedClass is unset or of another type, hence the test in the accessors below.
TfRE_FORMABAZYINFO* TpropSaverFBPInfo::Info() const { return qobject_cast<TfRE_FORMABAZYINFO*>(SavedClass); }

namespace {

// The two functions are a pair: an empty text is written as "@" and read back as empty, and other
// texts pass unchanged.
QString DoZapisu(const QString& AValue) { return AValue.isEmpty() ? QStringLiteral("@") : AValue; }
QString ZOdczytu(const QString& AValue) { return AValue == QStringLiteral("@") ? QString() : AValue; }

// The order must follow TDodInfoPosition, because the position is used as an index here and the
// index is cast back: "dipDown" at index 1 becomes the enum value 1.
const QStringList NazwyPozycji{QStringLiteral("dipLeft"), QStringLiteral("dipDown"), QStringLiteral("dipNone")};

} // namespace

QString TpropSaverFBPInfo::DodInfoPos() const
{
    return NazwyPozycji.at(Info() != nullptr ? Info()->FDodInfoPosition : dipNone);
}

void TpropSaverFBPInfo::SetDodInfoPos(const QString& Value)
{
    // An unknown name gives -1 and is ignored, which also leaves FDodInfoPositionLoaded untouched.
    const qsizetype position = NazwyPozycji.indexOf(Value);
    if (Info() == nullptr || position < 0)
        return;
    Info()->SetDodInfoPosition(static_cast<TDodInfoPosition>(position));
    Info()->FDodInfoPositionLoaded = true;
}

int TpropSaverFBPInfo::BrowseWidth() const
{
    if (Info() == nullptr)
        return 0;
    // The live width counts only while the details stand at the left; otherwise the remembered
    // width is returned, so saving in another position does not replace it.
    return Info()->FDodInfoPosition == dipLeft ? Info()->P_Browse()->width() : Info()->FBrowseWidth;
}

void TpropSaverFBPInfo::SetBrowseWidth(int Value)
{
    if (Info() != nullptr)
        Info()->UstawBrowseWidth(Value);
}

int TpropSaverFBPInfo::BrowseHeigth() const
{
    if (Info() == nullptr)
        return 0;
    // The same rule for the height, which is live only with the details below.
    return Info()->FDodInfoPosition == dipDown ? Info()->P_Browse()->height() : Info()->FBrowseHeigth;
}

void TpropSaverFBPInfo::SetBrowseHeigth(int Value)
{
    if (Info() != nullptr)
        Info()->UstawBrowseHeigth(Value);
}

QString TpropSaverFBPInfo::SelColumns() const
{
    // An attached window without columns gives "@", while no window gives a plain empty string.
    return Info() != nullptr ? DoZapisu(Info()->FSets.SelectedColumns) : QString();
}

void TpropSaverFBPInfo::SetSelColumns(const QString& Value)
{
    if (Info() != nullptr)
        Info()->FSets.SelectedColumns = ZOdczytu(Value);
}

QString TpropSaverFBPInfo::FilterDefOddzial() const
{
    return Info() != nullptr && Info()->DefOdzialMgr() != nullptr ? Info()->DefOdzialMgr()->FilterDef() : QString();
}

void TpropSaverFBPInfo::SetFilterDefOddzial(const QString& Value)
{
    if (Info() != nullptr && Info()->DefOdzialMgr() != nullptr)
        Info()->DefOdzialMgr()->SetFilterDef(Value);
}

QString TpropSaverFBPInfo::SelectedColumns0() const
{
    return Info() != nullptr ? DoZapisu(Info()->FSets.SelectedColumnsZest) : QString();
}

void TpropSaverFBPInfo::SetSelectedColumns0(const QString& Value)
{
    if (Info() != nullptr)
        Info()->FSets.SelectedColumnsZest = ZOdczytu(Value);
}

int TpropSaverFBPInfo::NrUstawien() const { return Info() != nullptr ? Info()->FSets.NrUstawien : 0; }

void TpropSaverFBPInfo::SetNrUstawien(int Value)
{
    if (Info() != nullptr)
        Info()->FSets.NrUstawien = Value;
}

QString TpropSaverFBPInfo::SelectedColumnsNames() const
{
    return Info() != nullptr ? Info()->FSets.SelectedColumnsNames : QString();
}

void TpropSaverFBPInfo::SetSelectedColumnsNames(const QString& Value)
{
    if (Info() != nullptr)
        Info()->FSets.SelectedColumnsNames = Value;
}

QString TpropSaverFBPInfo::DBGmainColWidths() const
{
    return Info() != nullptr ? Info()->FSets.DBGmainColWidths : QString();
}

void TpropSaverFBPInfo::SetDBGmainColWidths(const QString& Value)
{
    if (Info() != nullptr)
        Info()->FSets.DBGmainColWidths = Value;
}

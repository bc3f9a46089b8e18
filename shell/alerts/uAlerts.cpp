/*
 * Posts alerts, shows them to their recipients as panels on the alert button, and keeps the status
 * in the database in step with what the user does. A timer tick handles one SMS and then the new
 * rows; each row becomes a panel whose Tag is the id of its ALERTUZYT row, and the later actions
 * find their row through that Tag. Reads go through the shared browse transactions, while status
 * changes run in a short transaction of their own unless the caller passes one. PrepareButton has
 * to come before Start, since without a button no alert is shown.
 */
#include "shell/alerts/uAlerts.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"
#include "foundation/system/uGlobalInterface.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/AlertHtml.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "controls/buttons/vhStyleQOR.h"
#include "controls/images/vhMasterRepos.h"
#include "controls/images/vhPngImageList.h"
#include "shell/alerts/GoToFromId.h"
#include "shell/desktop/IkonyMgn.h"
#include "shell/alerts/ShowFromId.h"
#include "shell/alerts/oAlertController.h"
#include "windows/main/fRE_MNU.h"
#include "system/config/KonfigType.h"
#include "system/config/Konfiguracja.h"
#include "system/patches/SystemUtils.h"
#include "system/session/DM_system.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QVariantList>
#include <cmath>
#include <functional>

// The one engine behind the free PostAlert function and the hook installed at the end.
TAlerts AlertEngine;

namespace {

// Archived rows hold their own id in STATUSW; every id below this would read as a state.
constexpr int32_t FirstRowId = 10000;

// The transaction an operation works in: the caller's, or an own one on the company database that is
// rolled back unless committed.
class TWorkTransaction {
public:
    explicit TWorkTransaction(TvhTransaction* aTransaction)
    {
        // A caller's transaction that isn't active is started here and stays open afterwards;
        // ending it remains the caller's job.
        if (!aTransaction) {
            FOwn.reset(TvhTransaction::CreateTransaction(nullptr));
            aTransaction = FOwn.get();
        }
        FTransaction = aTransaction;
        if (!FTransaction->Active())
            FTransaction->StartTransaction();
    }
    // Runs on an early return and on an exception too, so half-done work in an own transaction is
    // undone. After CommitOwn it finds nothing active and does nothing.
    ~TWorkTransaction()
    {
        if (FOwn && FOwn->Active())
            FOwn->Rollback();
    }
    TWorkTransaction(const TWorkTransaction&) = delete;
    TWorkTransaction& operator=(const TWorkTransaction&) = delete;

    TvhTransaction& operator*() const { return *FTransaction; }
    // Commits an own transaction; a caller's is left alone.
    void CommitOwn()
    {
        if (FOwn)
            FOwn->Commit();
    }

private:
    std::unique_ptr<TvhTransaction> FOwn;
    TvhTransaction* FTransaction = nullptr;
};

// A statement with "?" parameters bound in order, on the transaction's database.
std::unique_ptr<TvhSQL> Statement(TFbTransaction& aTransaction, const QString& aSql, const QVariantList& aParams)
{
    // The statement points to the transaction and must not outlive it. The values are bound by
    // position, so their order has to follow the question marks in the text.
    auto statement = std::make_unique<TvhSQL>();
    statement->SetDatabase(aTransaction.DefaultDatabase());
    statement->SetTransaction(&aTransaction);
    statement->SetSQL(aSql);
    for (int i = 0; i < aParams.size(); ++i)
        statement->Param(i).SetValue(aParams[i]);
    return statement;
}

void Execute(TFbTransaction& aTransaction, const QString& aSql, const QVariantList& aParams)
{
    Statement(aTransaction, aSql, aParams)->ExecQuery();
}

// Calls aRow for every row of the select.
void ForEachRow(TFbTransaction& aTransaction, const QString& aSql, const QVariantList& aParams,
                const std::function<void(TvhSQL&)>& aRow)
{
    // aRow receives the statement itself, standing on the current row. It should just read the
    // fields, because the loop does the stepping.
    const auto statement = Statement(aTransaction, aSql, aParams);
    statement->ExecQuery();
    while (!statement->Eof()) {
        aRow(*statement);
        statement->Next();
    }
}

// The first row's fields, empty when there is no row.
QVariantList FirstRow(TFbTransaction& aTransaction, const QString& aSql, const QVariantList& aParams)
{
    // The values are copied out of the statement and stay valid after it is gone. Callers have to
    // test for an empty list before indexing, as that is how a missing row shows.
    const auto statement = Statement(aTransaction, aSql, aParams);
    statement->ExecQuery();
    QVariantList row;
    if (!statement->Eof())
        for (int i = 0; i < statement->FieldCount(); ++i)
            row << statement->Field(i).Value();
    return row;
}

// Gives the shared reading transaction, starting it on first use and leaving it open. A missing
// one means there is no connection, and the exception says so instead of letting a null pointer
// through.
TvhTransaction& BrowseTransaction(TvhTransaction* aTransaction)
{
    if (!aTransaction)
        throw Exception(QStringLiteral("Brak połączenia z bazą danych: nie ustawiono transakcji."));
    if (!aTransaction->Active())
        aTransaction->StartTransaction();
    return *aTransaction;
}

// The first value of the first row in the company database's browse transaction; null without a row.
QVariant FirmaValue(const QString& aSql, const QVariantList& aParams)
{
    // A missing row and a NULL column look alike to the callers: toInt gives 0 and toString an
    // empty text for both.
    const QVariantList row = FirstRow(BrowseTransaction(GlobalFirmaTransaction), aSql, aParams);
    return row.isEmpty() ? QVariant() : row.first();
}

// 0 and empty texts go to the procedure as NULL.
QVariant IntOrNull(int32_t aValue) { return aValue == 0 ? QVariant() : QVariant(aValue); }
QVariant TextOrNull(const QString& aValue) { return aValue.isEmpty() ? QVariant() : QVariant(aValue); }

// Spaces around the number are accepted, so " 12 " gives 12, while an empty or non-numeric text
// throws; aWhat names the list at fault in the message.
int32_t ToInteger(const QString& aText, const QString& aWhat)
{
    bool ok = false;
    const int32_t value = aText.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("%1: \"%2\" nie jest liczbą całkowitą.").arg(aWhat, aText));
    return value;
}

// The non-empty entries of a ","-separated list, as integers.
QList<int32_t> IntegerList(const QString& aText, const QString& aWhat)
{
    // "3,,7," gives 3 and 7. Skipping empty entries moves the later ones forward, which matters
    // where two lists are paired by position, as in PostAlert.
    QList<int32_t> values;
    for (const QString& entry : aText.split(u','))
        if (!entry.trimmed().isEmpty())
            values << ToInteger(entry, aWhat);
    return values;
}

// Without a configuration the id is 0, which PostAlert hands to the procedure as NULL.
int32_t CurrentUser() { return Konfig ? Konfig->AktUser() : 0; }
int32_t CurrentStation() { return Konfig ? Konfig->AktStanowiskoId() : 0; }

} // namespace

// Lets the stored procedure create the alert and its recipient rows, then optionally overrides the
// reception type per recipient. It returns the new alert's id, or 0 when no configuration is given
// or the procedure returns none. With a caller's transaction nothing is committed here, so the
// alert exists for others once the caller commits; without one it is committed before the return.
int32_t TAlerts::PostAlert(int32_t aID_AlertKonf, const QString& aText, const QString& aIDName, int32_t aID_ShowGoto,
                           int32_t aId_UserInitiator, int32_t aId_CompInitiator, const QString& aId_UserRecipent,
                           int32_t aId_MscSprz, int32_t aId_MscZak, int32_t aId_Mag, int32_t aId_MscWystDok,
                           int32_t aId_Wydzial, TvhTransaction* aTransaction, const QString& aForceReceptionType)
{
    if (aID_AlertKonf == 0)
        return 0;
    TWorkTransaction transaction(aTransaction);
    // Recipients may be separated by ";" or ","; both the procedure and the pairing below get the
    // comma form.
    QString recipients = aId_UserRecipent;
    recipients.replace(u';', u',');
    const int32_t user = aId_UserInitiator == 0 ? CurrentUser() : aId_UserInitiator;
    const int32_t station = aId_CompInitiator == 0 ? CurrentStation() : aId_CompInitiator;

    int32_t result = 0;
    {
        // The braces end the procedure object before the transaction is used further and
        // committed.
        TvhStoredProc proc;
        proc.SetDatabase(GlobalFirmaDatabase);
        proc.SetTransaction(&*transaction);
        proc.SetStoredProcName(QStringLiteral("POSTALERT"));
        proc.ParamByName(QStringLiteral("AID_ALERTKONF")).SetValue(IntOrNull(aID_AlertKonf));
        proc.ParamByName(QStringLiteral("ATEXT")).SetValue(TextOrNull(aText));
        proc.ParamByName(QStringLiteral("AIDNAME")).SetValue(TextOrNull(aIDName));
        proc.ParamByName(QStringLiteral("AID_SHOWGOTO")).SetValue(IntOrNull(aID_ShowGoto));
        proc.ParamByName(QStringLiteral("AID_UZYT_INIC")).SetValue(IntOrNull(user));
        proc.ParamByName(QStringLiteral("AID_STANOW_INIC")).SetValue(IntOrNull(station));
        proc.ParamByName(QStringLiteral("AID_MIEJSCESPRZEDAZY")).SetValue(IntOrNull(aId_MscSprz));
        proc.ParamByName(QStringLiteral("AID_MIEJSCEZAKUPU")).SetValue(IntOrNull(aId_MscZak));
        proc.ParamByName(QStringLiteral("AID_MAGAZYN")).SetValue(IntOrNull(aId_Mag));
        proc.ParamByName(QStringLiteral("AID_MSCWYSTDOK")).SetValue(IntOrNull(aId_MscWystDok));
        proc.ParamByName(QStringLiteral("AID_WYDZIAL")).SetValue(IntOrNull(aId_Wydzial));
        proc.ParamByName(QStringLiteral("AID_UZYT_ODB")).SetValue(TextOrNull(recipients));
        proc.ExecProc();
        const TFbSQLVar& id = proc.FieldByName(QStringLiteral("RID_ALERT"));
        result = id.IsNull() ? 0 : id.AsInteger();
    }

    // Reception types can be forced just for recipients named by the caller. Those chosen by the
    // procedure itself keep the type it gave them.
    if (result != 0 && !recipients.isEmpty() && !aForceReceptionType.isEmpty()) {
        const QVariantList kind = FirstRow(*transaction,
                                           QStringLiteral("SELECT RODZAJ FROM ALERTKONF WHERE ID_ALERTKONF = ?"),
                                           {aID_AlertKonf});
        const int32_t rodzaj = kind.isEmpty() ? 0 : kind.first().toInt();
        if (rodzaj == 1 || rodzaj == 2) {
            // An entry that is no number throws at this point, after the alert was created. An own
            // transaction is then rolled back together with the alert; in a caller's transaction
            // the alert remains until the caller decides.
            const QList<int32_t> types = IntegerList(aForceReceptionType, QStringLiteral("Typ odbioru alertu"));
            const QList<int32_t> users = IntegerList(recipients, QStringLiteral("Odbiorca alertu"));
            // Types and users are paired by position and the shorter list sets the end: with types
            // "1,3" and users "5,6,7", user 5 gets 1, user 6 gets 3 and user 7 keeps the type from
            // the procedure.
            for (int i = 0; i < types.size() && i < users.size(); ++i)
                Execute(*transaction,
                        QStringLiteral("UPDATE ALERTUZYT SET TYPODBIORU = ? WHERE (ID_ALERT = ?) and (ID_UZYTKOWNIK = ?)"),
                        {types[i], result, users[i]});
        }
    }
    transaction.CommitOwn();
    return result;
}

bool TAlerts::CanPostAlert(int32_t aID_AlertKonf)
{
    const QVariantList row = FirstRow(BrowseTransaction(GlobalFirmaTransaction),
                                      QStringLiteral("SELECT AKTYWNY, SA_ODBIORCY, RODZAJ FROM ALERTKONF WHERE ID_ALERTKONF = ?"),
                                      {aID_AlertKonf});
    // Kind 1 is refused even when it is active and has recipients. NULL in any of the flags reads
    // as 0 and so also gives false.
    if (row.isEmpty() || row[2].toInt() == 1)
        return false;
    return row[0].toInt() == 1 && row[1].toInt() == 1;
}

std::unique_ptr<TAlertUzytList> TAlerts::GetAlertUzytList(int32_t aId_User, int32_t aId_Comp, const QString& aStateList)
{
    // An empty list of states would produce "in ()", which isn't valid SQL, so it is rejected with
    // a readable message first.
    const QList<int32_t> states = IntegerList(aStateList, QStringLiteral("Lista statusów alertów"));
    if (states.isEmpty())
        throw Exception(QStringLiteral("Lista statusów alertów jest pusta."));
    QVariantList params;
    QStringList marks;
    // One question mark per state: "1,2" becomes "in (?, ?)". The states are added to params
    // before the user or station, because their marks come first in the text. The filter uses
    // STATUS and not STATUSW, where an archived row holds its own id and would match no state.
    for (const int32_t state : states) {
        params << state;
        marks << QStringLiteral("?");
    }
    QString sql = QStringLiteral(
                      "SELECT AU.ID_ALERTUZYT, A.ID_ALERT, A.DATAWYSLANIA, AK.TYP, AK.PRIORYTET, AK.TYTUL, A.TRESC, "
                      "AU.TYPODBIORU, AU.STATUS FROM ALERTUZYT AU JOIN ALERT A on (AU.ID_ALERT = A.ID_ALERT) "
                      "JOIN ALERTKONF AK on (A.ID_ALERTKONF = AK.ID_ALERTKONF) WHERE (AU.STATUS in (%1))")
                      .arg(marks.join(QStringLiteral(", ")));
    // A workstation takes precedence: when it is given, aId_User is ignored.
    if (aId_Comp != 0) {
        sql += QStringLiteral(" and (AU.ID_STANOW = ?)");
        params << aId_Comp;
    } else {
        sql += QStringLiteral(" and (AU.ID_UZYTKOWNIK = ?)");
        params << aId_User;
    }
    auto list = std::make_unique<TAlertUzytList>();
    ForEachRow(BrowseTransaction(GlobalFirmaTransaction), sql, params, [&list](TvhSQL& row) {
        // The field numbers follow the order of the columns in the SELECT above, so a change there
        // has to be repeated here.
        auto item = std::make_unique<TAlertUzyt>();
        item->IdAlertUzyt = row.Field(0).AsInteger();
        item->IdAlert = row.Field(1).AsInteger();
        item->Date = row.Field(2).IsNull() ? TDateTime() : row.Field(2).AsDateTime();
        item->Type = row.Field(3).IsNull() ? 0 : row.Field(3).AsInteger();
        item->Priority = row.Field(4).IsNull() ? 0 : row.Field(4).AsInteger();
        item->Title = row.Field(5).AsString();
        item->Text = AlertHtml::CutHTMLMakers(row.Field(6).AsString());
        item->ResponseType = row.Field(7).IsNull() ? 0 : row.Field(7).AsInteger();
        item->State = row.Field(8).IsNull() ? 0 : row.Field(8).AsInteger();
        list->Add(std::move(item));
    });
    return list;
}

int32_t TAlerts::GetAlertUzytStatus(int32_t aId_AlertUzyt)
{
    const int32_t status =
        FirmaValue(QStringLiteral("SELECT STATUSW FROM ALERTUZYT WHERE ID_ALERTUZYT = ?"), {aId_AlertUzyt}).toInt();
    // Turns the stored form back into a state: row 12345 with STATUSW 12345 is archived, while any
    // other value is the state itself.
    return status == aId_AlertUzyt ? asArchived : status;
}

int32_t TAlerts::GetId_AlertKonf(int32_t aId_AlertUzyt)
{
    return FirmaValue(QStringLiteral("SELECT AK.ID_ALERTKONF FROM ALERTKONF AK JOIN ALERT A ON (AK.ID_ALERTKONF = "
                                     "A.ID_ALERTKONF) JOIN ALERTUZYT AU ON (A.ID_ALERT = AU.ID_ALERT) WHERE "
                                     "AU.ID_ALERTUZYT = ?"),
                      {aId_AlertUzyt})
        .toInt();
}

void TAlerts::GetShowGotoInfo(int32_t aIdAlertUzyt, QString& aIdName, int32_t& aId)
{
    const QVariantList row = FirstRow(BrowseTransaction(GlobalFirmaTransaction),
                                      QStringLiteral("SELECT A.IDNAME, A.ID_SHOWGOTO FROM ALERT A JOIN ALERTUZYT AU ON "
                                                     "(A.ID_ALERT = AU.ID_ALERT) WHERE AU.ID_ALERTUZYT = ?"),
                                      {aIdAlertUzyt});
    // Both outputs are set in any case, to an empty name and 0 without a row, so callers needn't
    // fear leftovers from an earlier call.
    aIdName = row.isEmpty() ? QString() : row[0].toString();
    aId = row.isEmpty() ? 0 : row[1].toInt();
}

QString TAlerts::GetUserName(int32_t aId)
{
    return FirmaValue(QStringLiteral("SELECT NAZWISKOIMIE FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = ?"), {aId}).toString();
}

QString TAlerts::GetComputerName(int32_t aId)
{
    // Workstations are kept in the system database, unlike users and groups, so this can't go
    // through FirmaValue.
    const QVariantList row = FirstRow(BrowseTransaction(GlobalSystemTransaction),
                                      QStringLiteral("SELECT NAZWASTANOWISKA FROM STANOW WHERE ID_STANOW = ?"), {aId});
    return row.isEmpty() ? QString() : row.first().toString();
}

QString TAlerts::GetUserGroupName(int32_t aId)
{
    return FirmaValue(QStringLiteral("SELECT NAZWAGRUPY FROM GRUPAUZYTKOWNIK WHERE ID_GRUPAUZYTKOWNIK = ?"), {aId})
        .toString();
}

// Takes the id of the alert itself (ID_ALERT), not of a recipient's row as most of the
// neighbouring methods do. An unknown alert gives an empty text.
QString TAlerts::GetAlertHtml(int32_t aId_Alert)
{
    const QVariantList row = FirstRow(BrowseTransaction(GlobalFirmaTransaction),
                                      QStringLiteral("SELECT A.TRESC, A.DATAWYSLANIA, AK.TYTUL FROM ALERT A JOIN ALERTKONF "
                                                     "AK ON (A.ID_ALERTKONF = AK.ID_ALERTKONF) WHERE A.ID_ALERT = ?"),
                                      {aId_Alert});
    if (row.isEmpty())
        return QString();
    const TDateTime posted = row[1].isNull() ? TDateTime() : row[1].value<TDateTime>();
    return AlertHtml::Build(TAlertHtmlLook(), posted, row[2].toString(), row[0].toString());
}

QString TAlerts::ReceptionTypeToString(int32_t aReceptionType)
{
    switch (aReceptionType) {
    case rtProgram:
        return QStringLiteral("Program");
    case rtEmail:
        return QStringLiteral("E-mail");
    case rtSms:
        return QStringLiteral("SMS");
    case rtMorvel:
        return QStringLiteral("Morvel");
    default:
        return QStringLiteral("Nieznany");
    }
}

// Uses the database server's clock, so times written from different workstations can be compared.
// The row needs no check because rdb$database holds exactly one.
TDateTime TAlerts::GetServerTime(TvhTransaction& aTransaction)
{
    return FirstRow(aTransaction, QStringLiteral("SELECT cast('NOW' as timestamp) FROM rdb$database"), {})
        .first()
        .value<TDateTime>();
}

// All status changes made by the user's actions and by the SMS sending pass through here. The row
// is read first and written only if something changes: a missing row, an equal status or an
// archived row is left alone, which makes archiving final. In those cases an own transaction is
// simply rolled back.
void TAlerts::SetAlertUzytStatus(int32_t aId_AlertUzyt, int32_t aStatus, TvhTransaction* aTransaction)
{
    // Archiving stores the row's own id as the status. An id such as 57 would look like a state
    // below 10000, so it is refused before anything is written.
    if (aStatus == asArchived && aId_AlertUzyt < FirstRowId)
        throw Exception(QStringLiteral("Nie można zarchiwizować alertu %1: identyfikatory wierszy ALERTUZYT poniżej %2 "
                                       "nie odróżniają się od statusów.")
                            .arg(aId_AlertUzyt)
                            .arg(FirstRowId));
    const int32_t newStatus = aStatus == asArchived ? aId_AlertUzyt : aStatus;
    const bool wasEnabled = fEnabled;
    // While the change runs, timer ticks and user changes find the engine disabled and return at
    // once. The former value comes back at the end of the scope, also after an exception, so an
    // engine that was off stays off.
    const auto disabled = ValueForScope(fEnabled, false, wasEnabled);
    TWorkTransaction transaction(aTransaction);
    const QVariantList row = FirstRow(
        *transaction,
        QStringLiteral("SELECT STATUS, DATAPIERWSZEGOODCZYTU FROM ALERTUZYT WHERE ID_ALERTUZYT = ?"),
        {aId_AlertUzyt});
    const int32_t current = row.isEmpty() ? 0 : row[0].toInt();
    if (!row.isEmpty() && current != newStatus && current != asArchived) {
        // The date of the first reading is written once, by reading or by archiving an alert that
        // was never read. Going back to unread and reading again keeps the first date.
        const bool firstRead = (aStatus == asRead || aStatus == asArchived) && row[1].isNull();
        if (firstRead)
            Execute(*transaction,
                    QStringLiteral("UPDATE ALERTUZYT SET STATUSW = ?, DATAPIERWSZEGOODCZYTU = ? WHERE ID_ALERTUZYT = ?"),
                    {newStatus, QVariant::fromValue(GetServerTime(*transaction)), aId_AlertUzyt});
        else
            Execute(*transaction, QStringLiteral("UPDATE ALERTUZYT SET STATUSW = ? WHERE ID_ALERTUZYT = ?"),
                    {newStatus, aId_AlertUzyt});
        // The write is committed before the icon is redrawn, so a failure in the drawing can't
        // undo the status.
        transaction.CommitOwn();
        UpdateAlertWin10Icon();
    }
}

// When the alert is on display the change goes through its panel, so that panel and row stay in
// step. That path works in a transaction of its own; aTransaction counts only for an alert without
// a panel. SetUnread and SetArchive choose in the same way.
void TAlerts::SetRead(int32_t aId_AlertUzyt, TvhTransaction* aTransaction)
{
    if (TAlertPanel* panel = GetAlertPanel(aId_AlertUzyt))
        SetRead(panel);
    else
        SetAlertUzytStatus(aId_AlertUzyt, asRead, aTransaction);
}

// Unread means going back to asShown, not to asNew, so the next check doesn't show the alert a
// second time.
void TAlerts::SetUnread(int32_t aId_AlertUzyt, TvhTransaction* aTransaction)
{
    if (TAlertPanel* panel = GetAlertPanel(aId_AlertUzyt))
        SetUnread(panel);
    else
        SetAlertUzytStatus(aId_AlertUzyt, asShown, aTransaction);
}

void TAlerts::SetArchive(int32_t aId_AlertUzyt, TvhTransaction* aTransaction)
{
    if (TAlertPanel* panel = GetAlertPanel(aId_AlertUzyt))
        SetArchive(panel);
    else
        SetAlertUzytStatus(aId_AlertUzyt, asArchived, aTransaction);
}

void TAlerts::SetRead(TAlertPanel* aPanel)
{
    // The database comes first: if the write throws, the panel keeps its old look and still
    // matches the row.
    SetAlertUzytStatus(aPanel->Tag, asRead, nullptr);
    aPanel->SetWasRead(true);
}

void TAlerts::SetUnread(TAlertPanel* aPanel)
{
    SetAlertUzytStatus(aPanel->Tag, asShown, nullptr);
    aPanel->SetWasRead(false);
}

void TAlerts::SetArchive(TAlertPanel* aPanel)
{
    SetAlertUzytStatus(aPanel->Tag, asArchived, nullptr);
    // The remembered panel is forgotten before it is removed, otherwise GetCurrentAlert could hand
    // out a panel that is gone. Callers must not use aPanel after this call either.
    if (fPopUpedAlert == aPanel)
        fPopUpedAlert = nullptr;
    fAlertButton->RemoveAlert(aPanel);
}

// Connects the engine to one alert button: pictures, action strip, menus, shortcuts and colours.
// The showing of alerts and the panel actions depend on the pointer stored here. Passing null
// disconnects the engine, after which they return without doing anything.
void TAlerts::PrepareButton(TAlertButton* aButton, const QList<QAction*>& aActions)
{
    TfAlertController& controller = AlertController();
    // The controller's "..." button lives on one button's action strip at a time.
    controller.SB_Elipsis->setParent(&controller);
    // The remembered panel belonged to the previous button and means nothing for the new one.
    fPopUpedAlert = nullptr;
    fAlertButton = aButton;
    if (!aButton)
        return;
    aButton->SetFlat(true);
    aButton->SetGlyphNonAlert(controller.GlyphNonAlert);
    aButton->SetGlyphAlert(controller.GlyphAlert);
    aButton->LoadGlyph();
    for (QAction* action : aActions) {
        // AddButton returns the position of the new control in ControlList, and that is how the
        // control is found again to receive its picture.
        const int index = aButton->NavigationPanel()->AddButton(action);
        static_cast<TvhPngSpeedButton*>(aButton->NavigationPanel()->ControlList().at(index))
            ->SetPngImage(TfAlertController::GetPng(controller.IL_AlertsButtons, TfAlertController::WindowImageIndex));
    }
    aButton->SetGlyphFlashing(true);
    // Makes the buttons square, as wide as the strip is high. The "..." button is added after this
    // loop and so keeps its own width.
    for (QWidget* control : aButton->NavigationPanel()->ControlList())
        control->setFixedWidth(aButton->NavigationPanel()->height());
    aButton->NavigationPanel()->AddButton(controller.SB_Elipsis);
    if (DMsystem) {
        // An existing helper is reused, so repeated wiring replaces the handler instead of adding
        // another object under DMsystem.
        auto* utils = DMsystem->findChild<TSystemUtils*>(QString(), Qt::FindDirectChildrenOnly);
        if (!utils)
            utils = new TSystemUtils(DMsystem);
        utils->SetOnUserChange([this](QObject*) { OnUserChange(); });
    }
    // The menu is prepared at the moment of the click, since which entries are visible depends on
    // the record behind that panel.
    aButton->OnAlertPopUpButtonClick = [this](TvhSpeedButton* aSender) {
        if (TAlertPanel* panel = TAlertButton::TryToFindAlertPanel(aSender)) {
            PreparePopupActions(panel);
            aSender->setMenu(AlertController().PM_Alert);
        }
    };
    aButton->OnAlertDblClick = [this](TAlertPanel*) { ActionShow(); };
    // The controller's shortcuts work inside the alert window; the controller forgets the popped-up alert first.
    // A second wiring replaces them: a key bound twice would run neither.
    qDeleteAll(aButton->AlertForm()->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly));
    for (QAction* action : controller.Actions()) {
        if (action->shortcut().isEmpty())
            continue;
        auto* shortcut = new QShortcut(action->shortcut(), aButton->AlertForm());
        QObject::connect(shortcut, &QShortcut::activated, aButton->AlertForm(),
                         [key = action->shortcut()] { AlertController().IsShortCut(key); });
    }
    aButton->AlertForm()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(aButton->AlertForm(), &QWidget::customContextMenuRequested, aButton->AlertForm(),
                     [this](const QPoint& aPos) {
                         // A right click over an active alert opens the menu for that one alert,
                         // prepared for its record. With no active alert, the menu for the whole
                         // list opens instead.
                         if (TAlertPanel* active = fAlertButton->ActiveAlert()) {
                             PreparePopupActions(active);
                             AlertController().PM_Alert->popup(fAlertButton->AlertForm()->mapToGlobal(aPos));
                         } else {
                             AlertController().PM_Alerts->popup(fAlertButton->AlertForm()->mapToGlobal(aPos));
                         }
                     });
    ReloadLayout();
}

// Decides which alert a menu entry or shortcut means: the active one first, then the one whose
// menu was opened last, then the expanded one. Null means there is nothing to act on.
TAlertPanel* TAlerts::GetCurrentAlert() const
{
    if (!fAlertButton)
        return nullptr;
    if (TAlertPanel* active = fAlertButton->ActiveAlert())
        return active;
    if (fPopUpedAlert)
        return fPopUpedAlert;
    return fAlertButton->ExpandedAlert();
}

void TAlerts::PreparePopupActions(TAlertPanel* aPanel)
{
    QString idName;
    int32_t id = 0;
    GetShowGotoInfo(aPanel->Tag, idName, id);
    TfAlertController& controller = AlertController();
    // Showing needs the service, a field name it knows and a positive id. Going there instead
    // needs a name that maps to a kind, so an alert without a record, with an empty name and id 0,
    // offers neither.
    const bool canShow = ShowFromIdService && ShowFromIdService->ShowFromIdF2Exists(idName) && id > 0;
    const bool canGo = GoToService && TGoToFromId::StringToTypeGoto(idName) != Global::gtNone && id > 0;
    controller.A_Show->setVisible(canShow);
    controller.A_Show->setEnabled(canShow);
    controller.A_Goto->setVisible(canGo);
    controller.A_Goto->setEnabled(canGo);
    // Remembered because the menu entry runs later, when no alert may be active any more;
    // GetCurrentAlert then falls back to this panel.
    fPopUpedAlert = aPanel;
}

void TAlerts::ReloadLayout()
{
    if (!fAlertButton || !zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    const QColor window = Global::ColorToQColor(look.AlertWindowBackground);
    // Just the Window role is replaced, in a copy of each part's palette, so its other colours
    // stay as they were.
    for (QWidget* part : {static_cast<QWidget*>(fAlertButton->MessagesBox()), fAlertButton->MainPanel(),
                          static_cast<QWidget*>(fAlertButton->NavigationPanel())}) {
        QPalette palette = part->palette();
        palette.setColor(QPalette::Window, window);
        part->setPalette(palette);
    }
    QPalette title = fAlertButton->TitlePanel()->palette();
    title.setColor(QPalette::Window, Global::ColorToQColor(look.AlertWindowTitleBackground));
    fAlertButton->TitlePanel()->setPalette(title);
    fAlertButton->TitlePanel()->setFont(look.AlertWindowTitleFont);
    // Overrides the flashing that PrepareButton switched on, so the user's setting wins whenever
    // the properties are loaded.
    fAlertButton->SetGlyphFlashing(look.AlertGlyphFlashing);
    for (TAlertPanel* panel : fAlertButton->AlertPanels())
        ReloadLayout(panel);
}

void TAlerts::ReloadLayout(TAlertPanel* aAlertPanel)
{
    if (!zg_InterfaceProp)
        return;
    const TInterfaceProperties& look = *zg_InterfaceProp;
    aAlertPanel->SetTitleFontFamily(look.AlertTitleFont.family());
    aAlertPanel->SetTitleFontSize(look.AlertTitleFont.pointSize());
    aAlertPanel->SetTextFontFamily(look.AlertTextFont.family());
    aAlertPanel->SetTextFontSize(look.AlertTextFont.pointSize());
    aAlertPanel->SetBackgroundColor(Global::ColorToQColor(look.AlertBackground));
    // The setting is multiplied by 1000 and rounded to a whole number, so 2.5 becomes 2500.
    aAlertPanel->SetBalloonHintHideAfter(int(std::llround(look.AlertBalloonHintHideAfter.ToDouble() * 1000.0)));
}

// Redraws the alert button on the main window's toolbar with the picture for the present number of
// unread alerts. Each missing piece (the look, the main window, the action, the image) ends the
// method quietly, as it is called from many places, some of them before the window is complete.
void TAlerts::UpdateAlertWin10Icon()
{
    if (!IsWin10Look())
        return;
    TfRE_MNU* main = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TfRE_MNU*>(window))
            main = form;
    if (!main)
        return;
    // Looked up by name once and then kept, because this method runs after each status change.
    if (!fAO_AlertsAction)
        fAO_AlertsAction = main->findChild<QAction*>(QStringLiteral("AO_Alerts"));
    QAction* alerts = fAO_AlertsAction;
    if (!alerts)
        return;
    if (fAlertButton)
        fAlertButton->SetPopKind(pkDown);
    const int unread = fAlertButton ? fAlertButton->UnreadAlertsCount() : 0;
    TRepoImageSize size = is32pix;
    // Sizes 24 and 48 are taken over; any other value, like a missing icon manager, gives 32.
    if (fIkonyMgn)
        size = fIkonyMgn->fRepoImageSize == 24 ? is24pix : fIkonyMgn->fRepoImageSize == 48 ? is48pix : is32pix;
    const QImage* png = TMasterRepos::GetMasterRepos()->GetPngImage(TfAlertController::ToolbarImageName(unread), size);
    if (!png)
        return;
    for (TvhSpeedButton* button : main->findChildren<TvhSpeedButton*>())
        if (button->defaultAction() == alerts) {
            button->setIcon(QIcon(QPixmap::fromImage(*png)));
            // The balloon is to start at the toolbar button, 10 pixels inside its corner, so the
            // point is converted to screen coordinates.
            if (fAlertButton)
                fAlertButton->SetBallonHintStartPoint(button->mapToGlobal(QPoint(10, 10)));
            return;
        }
}

void TAlerts::LoadHtmlIntoBrowser(QTextBrowser* aWebBrowser, const QString& aHtml)
{
    if (aWebBrowser)
        TAlertPanel::LoadHtmlIntoBrowser(aWebBrowser, aHtml);
}

TPanelTransparent* TAlerts::PutTransparentPanelOnBrowser(QTextBrowser* wWB)
{
    if (!wWB || !wWB->parentWidget())
        return nullptr;
    // The layer becomes a sibling of the browser under the same parent, which also owns it, and is
    // raised to lie on top. The position is copied once, so a later move or resize of the browser
    // doesn't carry the layer along.
    auto* layer = new TPanelTransparent(wWB->parentWidget());
    layer->setGeometry(wWB->geometry());
    layer->raise();
    return layer;
}

void TAlerts::SetIkonyMgn(TfIkonyMgn* aIkonyMgn)
{
    // The former manager is unhooked first, so it no longer calls into the engine. It must
    // therefore still exist when a new one or null is set.
    if (fIkonyMgn)
        fIkonyMgn->fAfterUstawIkony = nullptr;
    fIkonyMgn = aIkonyMgn;
    if (fIkonyMgn)
        fIkonyMgn->fAfterUstawIkony = [this] { UpdateAlertWin10Icon(); };
}

// Also runs on a double click, which doesn't pass through PreparePopupActions. The record is
// therefore read afresh from the row and not taken from the menu's state.
void TAlerts::ActionShow()
{
    TAlertPanel* panel = GetCurrentAlert();
    if (!panel || !ShowFromIdService)
        return;
    QString idName;
    int32_t id = 0;
    GetShowGotoInfo(panel->Tag, idName, id);
    ShowFromIdService->ShowFromIdF2(idName, int64_t(id), 0, 0);
}

void TAlerts::ActionGoto()
{
    TAlertPanel* panel = GetCurrentAlert();
    if (!panel || !GoToService)
        return;
    QString idName;
    int32_t id = 0;
    GetShowGotoInfo(panel->Tag, idName, id);
    // An unknown field name arrives here as gtNone. The menu hides the action in that case.
    GoToService->GotoModalFromId(TGoToFromId::StringToTypeGoto(idName), id);
}

void TAlerts::ActionSetUnread()
{
    if (TAlertPanel* panel = GetCurrentAlert())
        SetUnread(panel);
}

void TAlerts::ActionArchive()
{
    if (TAlertPanel* panel = GetCurrentAlert()) {
        if (fPopUpedAlert == panel)
            fPopUpedAlert = nullptr;
        SetArchive(panel);
        // SetArchive has already refreshed the icon, but before the panel was removed. This second
        // refresh counts the alerts that are left.
        UpdateAlertWin10Icon();
    }
}

void TAlerts::ActionActiveAlertCheck()
{
    if (TAlertPanel* panel = GetCurrentAlert())
        panel->SetChecked(!panel->Checked());
}

void TAlerts::ActionCheckAll()
{
    if (fAlertButton)
        for (TAlertPanel* panel : fAlertButton->AlertPanels())
            panel->SetChecked(true);
}

void TAlerts::ActionUncheckAll()
{
    if (fAlertButton)
        for (TAlertPanel* panel : fAlertButton->AlertPanels())
            panel->SetChecked(false);
}

void TAlerts::ActionSetReadChecked()
{
    // Each panel is changed in a transaction of its own, so an error half way leaves the earlier
    // ones marked as read.
    if (fAlertButton)
        for (TAlertPanel* panel : fAlertButton->AlertPanels())
            if (panel->Checked())
                SetRead(panel);
}

void TAlerts::ActionSetUnreadChecked()
{
    if (fAlertButton)
        for (TAlertPanel* panel : fAlertButton->AlertPanels())
            if (panel->Checked())
                SetUnread(panel);
}

void TAlerts::ActionArchiveChecked()
{
    if (!fAlertButton)
        return;
    // Works on a copy of the list and from its end, because SetArchive removes panels from the
    // button while the loop runs.
    const QList<TAlertPanel*> panels = fAlertButton->AlertPanels();
    for (auto panel = panels.crbegin(); panel != panels.crend(); ++panel)
        if ((*panel)->Checked())
            SetArchive(*panel);
    fPopUpedAlert = nullptr;
    UpdateAlertWin10Icon();
}

void TAlerts::ActionArchiveAll()
{
    if (!fAlertButton)
        return;
    // Takes the panels on display whether ticked or not; rows without a panel are not touched.
    const QList<TAlertPanel*> panels = fAlertButton->AlertPanels();
    for (auto panel = panels.crbegin(); panel != panels.crend(); ++panel)
        SetArchive(*panel);
    fPopUpedAlert = nullptr;
    UpdateAlertWin10Icon();
}

// The search goes by Tag, which holds the ALERTUZYT id. Null means the alert isn't on display, or
// that there is no button yet.
TAlertPanel* TAlerts::GetAlertPanel(int32_t aId_AlertUzyt) const
{
    if (!fAlertButton)
        return nullptr;
    for (TAlertPanel* panel : fAlertButton->AlertPanels())
        if (panel->Tag == aId_AlertUzyt)
            return panel;
    return nullptr;
}

void TAlerts::TurnOffAlerts(bool aWithMessage)
{
    if (aWithMessage)
        BladOk(QStringLiteral("Podczas tworzenia komponentu przeglądarki internetowej wystąpił błąd. Odbierania alertów "
                              "w programie zostało wyłączone dla tego stanowiska."),
               100);
}

namespace {

// The recipient rows of the program channel of the current user or workstation, in the database's order.
QList<int32_t> ProgramRows(const QString& aStateCondition, int32_t aState)
{
    // The ids are collected completely before any alert is shown, so the status changes made by
    // ShowAlert don't interfere with a select still running. aStateCondition becomes part of the
    // SQL text and must contain exactly one question mark, which comes first and takes aState.
    QList<int32_t> ids;
    ForEachRow(BrowseTransaction(GlobalFirmaTransaction),
               QStringLiteral("SELECT ID_ALERTUZYT FROM ALERTUZYT WHERE (%1) and (TYPODBIORU = ?) and "
                              "((ID_UZYTKOWNIK = ?) or (ID_STANOW = ?))")
                   .arg(aStateCondition),
               {aState, rtProgram, CurrentUser(), CurrentStation()},
               [&ids](TvhSQL& row) { ids << row.Field(0).AsInteger(); });
    return ids;
}

} // namespace

void TAlerts::CheckNewAlerts()
{
    // The stop flag lasts for one pass. ShowAlert sets it when no further panel can be made, and
    // the next pass tries again.
    fStopShowingAlerts = false;
    for (const int32_t id : ProgramRows(QStringLiteral("STATUSW = ?"), asNew)) {
        if (fStopShowingAlerts)
            break;
        ShowAlert(id);
    }
}

void TAlerts::ShowAllUnarchivedAlerts()
{
    fStopShowingAlerts = false;
    // Archived rows hold their own id, 10000 or more, so the comparison leaves them out and takes
    // all the states below. Alerts already on display are skipped, so repeating the call makes no
    // duplicates.
    for (const int32_t id : ProgramRows(QStringLiteral("STATUSW < ?"), FirstRowId)) {
        if (fStopShowingAlerts)
            break;
        if (!GetAlertPanel(id))
            ShowAlert(id);
    }
}

// Switches the engine on and loads what is still open. The result is false when the reading
// failed, in which case the engine has been switched off again and the error logged, not thrown.
bool TAlerts::Start()
{
    fEnabled = true;
    try {
        ShowAllUnarchivedAlerts();
    } catch (const std::exception& e) {
        TurnOffAfterError(e);
    }
    return fEnabled;
}

void TAlerts::TurnOffAfterError(const std::exception& aError)
{
    fEnabled = false;
    qWarning().noquote() << QStringLiteral("Alerty wyłączone: błąd odczytu alertów: %1").arg(ExceptionMessage(aError));
}

void TAlerts::OnUserChange()
{
    if (!fAlertButton || !fEnabled)
        return;
    // The panels on display belong to the former user, so they go before the rows of the new one
    // are read.
    fAlertButton->Clear();
    try {
        ShowAllUnarchivedAlerts();
    } catch (const std::exception& e) {
        TurnOffAfterError(e);
    }
}

// Builds the panel for one recipient row of the program channel. A new row is marked as shown in a
// transaction that stays open until its panel exists, so a failure in between rolls it back and
// the alert stays new for the next check. Rows shown before are displayed again without any write.
bool TAlerts::ShowAlert(int32_t aId_AlertUzyt)
{
    if (fStopShowingAlerts || !fAlertButton)
        return false;
    const QVariantList row = FirstRow(
        BrowseTransaction(GlobalFirmaTransaction),
        QStringLiteral("SELECT AK.TYTUL, AK.KOLORPASKA, AK.NRIKONY, A.TRESC, A.DATAWYSLANIA, AU.TYPODBIORU, "
                       "A.ID_UZYTKOWNIK, A.ID_STANOW, AU.STATUSW FROM ALERTKONF AK join ALERT A on (AK.ID_ALERTKONF = "
                       "A.ID_ALERTKONF) join ALERTUZYT AU on (A.ID_ALERT = AU.ID_ALERT) WHERE AU.ID_ALERTUZYT = ?"),
        {aId_AlertUzyt});
    if (row.isEmpty() || row[5].toInt() != rtProgram)
        return false;
    const bool isNew = row[8].toInt() == asNew;
    std::unique_ptr<TWorkTransaction> transaction;
    if (isNew) {
        transaction = std::make_unique<TWorkTransaction>(nullptr);
        Execute(**transaction,
                QStringLiteral("UPDATE ALERTUZYT SET STATUSW = ?, DATAWYSWIETLENIA = ?  WHERE ID_ALERTUZYT = ?"),
                {asShown, QVariant::fromValue(GetServerTime(**transaction)), aId_AlertUzyt});
    }
    const TDateTime posted = row[4].isNull() ? TDateTime() : row[4].value<TDateTime>();
    TAlertPanel* panel = fAlertButton->AddAlert(row[0].toString(), row[3].toString(), posted, false);
    if (!panel) {
        // No panel could be added, so the rest of this pass is given up too. The pending update is
        // rolled back on return.
        fStopShowingAlerts = true;
        return false;
    }
    if (!panel->WebBrowserSuccessfullyCreated()) {
        delete panel;
        // The open transaction still holds the update of this very row. It has to be rolled back
        // first, or the change to asFailed, made in another transaction, would collide with it.
        transaction.reset();
        SetAlertUzytStatus(aId_AlertUzyt, asFailed, nullptr);
        TurnOffAlerts(true);
        fStopShowingAlerts = true;
        return false;
    }
    QPalette strip = panel->NavigationPanel()->palette();
    strip.setColor(QPalette::Window, Global::ColorToQColor(row[1].toInt()));
    panel->NavigationPanel()->setPalette(strip);
    // Restores the look of an alert read in an earlier session; the row already says so and isn't
    // written.
    if (row[8].toInt() == asRead)
        panel->SetWasRead(true);
    const int icon = row[2].isNull() ? -1 : row[2].toInt();
    const QPixmap iconImage = TfAlertController::GetPng(AlertController().IL_Alert, icon);
    if (!iconImage.isNull()) {
        panel->NavigationPanel()->AddImage(iconImage);
        panel->SetBalloonHintBitmap(iconImage);
    }
    // The balloon appears for new alerts alone, so reloading the list at start or after a change
    // of user doesn't announce old ones again. The commit makes the shown status final now that
    // the panel stands.
    if (isNew) {
        fAlertButton->ShowBalloonHint(panel);
        transaction->CommitOwn();
    }
    panel->NavigationPanelBrowser()->AddLabel(GetUserName(row[6].toInt()));
    panel->NavigationPanelBrowser()->AddLabel(GetComputerName(row[7].toInt()));
    // Expanding an alert counts as reading it. The Tag is looked up when the panel is expanded, so
    // it is enough that it is set below.
    panel->OnExpand = [this](TAlertPanel* aPanel) {
        fCurrentIdKonfUzyt = aPanel->Tag;
        SetAlertUzytStatus(aPanel->Tag, asRead, nullptr);
    };
    panel->Tag = aId_AlertUzyt;
    ReloadLayout(panel);
    UpdateAlertWin10Icon();
    return true;
}

// One tick sends at most one SMS and then shows the new alerts. An error in either switches the
// engine off and stops the timer, so a broken database isn't asked again at each tick.
void TAlerts::OnAlertTimer(QTimer* Sender)
{
    if (!fEnabled)
        return;
    // On shutdown and in server mode there is nobody to show alerts to, so the timer is stopped
    // for good. A lost connection further down just skips the tick and lets the timer go on.
    if (QCoreApplication::closingDown() || (ServerHelper && ServerHelper->Server())) {
        if (Sender)
            Sender->stop();
        return;
    }
    if (!GlobalFirmaDatabase || !GlobalFirmaDatabase->Connected())
        return;
    try {
        SendNextSms();
        CheckNewAlerts();
    } catch (const std::exception& e) {
        TurnOffAfterError(e);
        if (Sender)
            Sender->stop();
    }
}

namespace {

// %1 takes "first 1" to limit the result, or nothing for all rows. The two question marks are the
// state and the channel; SendAllSMS appends a third for the alert.
const QString SmsSelect = QStringLiteral(
    "SELECT %1 au.id_alertuzyt, au.id_uzytkownik, a.tresc, ak.tytul FROM alertuzyt au join alert a on (au.id_alert "
    "= a.id_alert) join alertkonf ak on (a.id_alertkonf = ak.id_alertkonf) WHERE (au.STATUSW = ?) and "
    "(au.TYPODBIORU = ?)");

// A copy of the fields, so that the reading transaction can end before the first message is sent.
struct TSmsRow {
    int32_t IdAlertUzyt;
    int32_t IdUser;
    QString Text;
    QString Title;
};

QList<TSmsRow> SmsRows(const QString& aSql, const QVariantList& aParams)
{
    // Read in a transaction of its own: every row is then written in one of its own.
    std::unique_ptr<TvhTransaction> transaction(TvhTransaction::CreateTransaction(nullptr));
    transaction->StartTransaction();
    QList<TSmsRow> rows;
    ForEachRow(*transaction, aSql, aParams, [&rows](TvhSQL& row) {
        rows << TSmsRow{row.Field(0).AsInteger(), row.Field(1).IsNull() ? 0 : row.Field(1).AsInteger(),
                        row.Field(2).AsString(), row.Field(3).AsString()};
    });
    transaction->Commit();
    return rows;
}

} // namespace

// One message per tick keeps a slow sending from blocking the program for long. A failed one is
// marked as failed, so the next tick moves on to another row.
void TAlerts::SendNextSms()
{
    for (const TSmsRow& row : SmsRows(SmsSelect.arg(QStringLiteral("first 1")), {asNew, rtSms}))
        SendSmsRow(row.IdAlertUzyt, row.IdUser, row.Text, row.Title);
}

bool TAlerts::SendAllSMS(int32_t aId_Alert)
{
    // SendSmsRow stands to the left of "&&" in the loop, so one failure doesn't keep the remaining
    // rows from being tried. An alert without waiting SMS rows gives true.
    bool all = true;
    for (const TSmsRow& row :
         SmsRows(SmsSelect.arg(QString()) + QStringLiteral(" and (a.id_alert = ?)"), {asNew, rtSms, aId_Alert}))
        all = SendSmsRow(row.IdAlertUzyt, row.IdUser, row.Text, row.Title) && all;
    return all;
}

bool TAlerts::SendSmsRow(int32_t aId_AlertUzyt, int32_t aId_User, const QString& aText, const QString& aTitle)
{
    // The row leaves asNew before the sending starts. If anything fails afterwards, the same
    // message isn't picked up and sent a second time.
    SetAlertUzytStatus(aId_AlertUzyt, asShown, nullptr);
    const QString message = QStringLiteral("[Alerty - Solvane]\n\r") + aTitle + QStringLiteral("\n\r") + aText;
    const bool sent = SendSms(GetUserPhone(aId_User), message);
    // A sent SMS needs no reading and is archived at once, which requires a row id of at least
    // 10000 as for any archiving.
    SetAlertUzytStatus(aId_AlertUzyt, sent ? asArchived : asFailed, nullptr);
    return sent;
}

QString TAlerts::GetUserPhone(int32_t aId_User)
{
    // The number comes from the telephone record linked to the user; a user without one gives an
    // empty text.
    return FirmaValue(QStringLiteral("SELECT NUMER FROM UZYTKOWNIK U JOIN TELUZYT TU ON (U.ID_TELUZYT = TU.ID_TELUZYT) "
                                     "WHERE (TU.ID_UZYTKOWNIK = ?)"),
                      {aId_User})
        .toString();
}

bool TAlerts::SendSms(const QString&, const QString&) { return false; }

int32_t PostAlert(int32_t aID_AlertKonf, const QString& aText, const QString& aIDName, int32_t aID_ShowGoto,
                  int32_t aId_UserInitiator, int32_t aId_CompInitiator, const QString& aId_UserRecipent,
                  int32_t aId_MscSprz, int32_t aId_MscZak, int32_t aId_Mag, int32_t aId_MscWystDok,
                  int32_t aId_Wydzial, TvhTransaction* aTransaction)
{
    // The empty last argument means no forced reception types, so the recipients keep what the
    // procedure assigned.
    return AlertEngine.PostAlert(aID_AlertKonf, aText, aIDName, aID_ShowGoto, aId_UserInitiator, aId_CompInitiator,
                                 aId_UserRecipent, aId_MscSprz, aId_MscZak, aId_Mag, aId_MscWystDok, aId_Wydzial,
                                 aTransaction, QString());
}

// Lets code that knows just PostAlertHandler post an alert without depending on the engine. The
// zeros make the current user and workstation the initiators, and the null transaction means the
// alert is committed on its own at once.
void InstallAlertHooks()
{
    PostAlertHandler = [](int32_t aID_AlertKonf, const QString& aText) {
        PostAlert(aID_AlertKonf, aText, QString(), 0, 0, 0, QString(), 0, 0, 0, 0, 0, nullptr);
    };
}

/*
 * Manages the named sets of preselection conditions of a statement: a list window, the data module
 * and form that edit one record, and a dialog that stores current values under an existing
 * condition. The list shows the conditions of the statement named in a global, which has to be set
 * before the window is created. New records take their statement key and values from the provider,
 * whereas ZapiszJako receives the values from its caller and writes them through ZapiszWarunki in
 * a transaction of its own.
 */
#include "windows/statements/oWarunkiPreselekcjiZestawienia.h"

#include "controls/edits/DBEdit.h"
#include "database/joinMaker.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"
#include "tables/generated/Registry.h"
#include "tables/generated/circulation-crm-service-settings.h"
#include "windows/statements/uWPZprovider.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>

// Carries the statement key from PokazWarunkiPreselekcji into Mcreate. It is compared with LIKE,
// so a percent sign or underscore in it acts as a wildcard.
QString PreselekcjaZestawienie;

namespace {

// The list window receives the address of this pointer in Mcreate, so it needs static lifetime.
TfRE_formaBazyProsta* OknoWarunkow = nullptr;

// The conditions of a menu: the items that carry a condition id.
QList<QAction*> Warunki(QMenu* APM)
{
    QList<QAction*> result;
    // Items without data convert to 0, so separators and plain commands drop out; the rest keep
    // their menu order.
    for (QAction* item : APM->actions())
        if (item->data().toInt() > 0)
            result << item;
    return result;
}

} // namespace

TFWarunkiPreselekcjiZestawienia::TFWarunkiPreselekcjiZestawienia(QWidget* AOwner) : TfRE_FORMABAZYINFOSZCZEG(AOwner)
{
    setWindowTitle(QStringLiteral("Warunki preselekcji zestawienia"));
}

void TFWarunkiPreselekcjiZestawienia::Mcreate(bool Dictionary)
{
    SetWindowId(kWindowId);
    TfRE_FORMABAZYINFOSZCZEG::Mcreate(Dictionary);
    TvhQuery& main = *QueryMain();
    PlikDoDruku = &main;
    DMedycjaClass = [] { return TDmEdycjaV2::Create<TDM_WarunkiPreselekcjiZestawienia>(); };
    POknoMDI = &OknoWarunkow;
    main.SetPrimaryTableName(QStringLiteral("WARUNKI_PRESELEKCJI_ZEST"));
    main.SetIdColumns(QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST"));
    main.SetTransaction(GlobalFirmaTransaction);
    // The alias M given here is the one that the active filter, the condition and the ordering
    // below refer to.
    auto master = std::make_unique<TJoinTable>(
        tables::DefId_T_WARUNKI_PRESELEKCJI_ZEST, windowTitle(), QStringLiteral("M"),
        QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST;NAZWA;AKTYWNY"), QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST"),
        QString(), jtMaster);
    master->ReqiredColumns = QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST;NAZWA");
    SetJoinTable(std::move(master));
    EnableFiltrColActive(QStringLiteral("M"), QStringLiteral("AKTYWNY"));
    // The statement key is bound, never put into the statement's text.
    main.SetSqlWhereProg(QStringLiteral("(M.ZEZTAWIENIE LIKE :ZESTAWIENIE)"));
    main.SetSqlOrderBy(QStringLiteral("M.NAZWA"));
    // The value is bound after the clause that names the parameter and before the query opens.
    main.Params().ParamByName(QStringLiteral("ZESTAWIENIE")).SetAsString(PreselekcjaZestawienie);
    main.vhOpen(QString());
    RefreshGrid();
    if (FMarkEnable == meEnable)
        PrepareMark(&main);
}

TDM_WarunkiPreselekcjiZestawienia::TDM_WarunkiPreselekcjiZestawienia(QObject* AOwner, TfShowRaportRtf* AParentRaportRtf,
                                                                     TvhTransaction* AParentTransactionEdit)
    : TDmEdycjaV2(AOwner, AParentRaportRtf, AParentTransactionEdit)
{
}

TDM_WarunkiPreselekcjiZestawienia::~TDM_WarunkiPreselekcjiZestawienia() = default;

void TDM_WarunkiPreselekcjiZestawienia::AfterCreateDM()
{
    TDmEdycjaV2::AfterCreateDM();
    // The query works in the module's edit transaction and selects a single record by its id. The
    // module owns it; SetEditQuery gets only the raw pointer.
    FQuery.reset(TvhQuery::NewEditable<TQWARUNKI_PRESELEKCJI_ZEST>(nullptr, TransactionEdit(), true, false, false));
    FQuery->SqlSet(QStringLiteral("*"), QStringLiteral("WARUNKI_PRESELEKCJI_ZEST"),
                   QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST = :ID_WARUNKI_PRESELEKCJI_ZEST"));
    SetEditQuery(FQuery.get());
    SetOknoEdClass([](QWidget* owner) -> TformaEDYCJAv2* { return new TFWarunkiPreselekcjiZestawieniaEd(owner); });
}

void TDM_WarunkiPreselekcjiZestawienia::InsertEd()
{
    // The base prepares the new record first; only then can its fields be filled. Key and values
    // come from the provider, so the user enters just the name and the active mark.
    TDmEdycjaV2::InsertEd();
    TWPZprovider* provider = PodajWPZprovider(nullptr);
    FQuery->ZEZTAWIENIE->SetAsString(provider->Zestawienie());
    FQuery->WARUNKI->SetAsString(provider->Wartosc());
}

void TDM_WarunkiPreselekcjiZestawienia::EditEd()
{
    TDmEdycjaV2::EditEd();
    // Only the statement key is set again. The stored values are left alone, so renaming a
    // condition or switching it off does not replace them with the window's current ones.
    FQuery->ZEZTAWIENIE->SetAsString(PodajWPZprovider(nullptr)->Zestawienie());
}

TFWarunkiPreselekcjiZestawieniaEd::TFWarunkiPreselekcjiZestawieniaEd(QWidget* AOwner) : TformaEDYCJAv2(AOwner)
{
    setWindowTitle(QStringLiteral("Warunki preselekcji zestawienia"));
    resize(358, 101 + OdstepPodPEdycja);
    DS_WarunkiPreselekcjiZestawienia = new TDataSource(this);
    LNazwa = new QLabel(QStringLiteral("Nazwa"), Pedycja);
    LNazwa->move(8, 12);
    DBE_Nazwa = new TDBEdit(Pedycja);
    DBE_Nazwa->setObjectName(QStringLiteral("DBE_Nazwa"));
    DBE_Nazwa->setGeometry(60, 8, 283, 21);
    DBE_Nazwa->SetDataSource(DS_WarunkiPreselekcjiZestawienia);
    DBE_Nazwa->SetDataField(QStringLiteral("NAZWA"));
    LNazwa->setBuddy(DBE_Nazwa);
    DBCB_Aktywny = new QCheckBox(QStringLiteral("Aktywne"), Pedycja);
    DBCB_Aktywny->setObjectName(QStringLiteral("DBCB_Aktywny"));
    DBCB_Aktywny->move(60, 36);
}

void TFWarunkiPreselekcjiZestawieniaEd::DmEdycjaAssigned()
{
    TformaEDYCJAv2::DmEdycjaAssigned();
    TvhQuery* query = GetDmEdycja()->EditQuery();
    DS_WarunkiPreselekcjiZestawienia->SetDataSet(query);
    // The check box is a plain one without a data source, so it is filled by hand here and written
    // back in BeforePostDane. Any text other than "1" leaves it unchecked.
    DBCB_Aktywny->setChecked(query->FieldByName(QStringLiteral("AKTYWNY"))->AsString() == QStringLiteral("1"));
}

void TFWarunkiPreselekcjiZestawieniaEd::FormActivate()
{
    TformaEDYCJAv2::FormActivate();
    if (GetklEdycji() != Global::F2)
        DBE_Nazwa->setFocus();
}

void TFWarunkiPreselekcjiZestawieniaEd::BeforePostDane()
{
    TformaEDYCJAv2::BeforePostDane();
    // Without this step a changed tick would never reach the record; it has to happen before the
    // post.
    GetDmEdycja()->EditQuery()->FieldByName(QStringLiteral("AKTYWNY"))->SetAsInteger(DBCB_Aktywny->isChecked() ? 1 : 0);
}

TFSaveAsEd::TFSaveAsEd(QWidget* AOwner) : TformaEDYCJA(AOwner)
{
    setWindowTitle(QStringLiteral("Zapisz jako"));
    resize(450, 97 + OdstepPodPEdycja);
    lCaption = new QLabel(
        QStringLiteral("Wybierz warunek preselekcji, pod którym mają być zapisane aktualne parametry zestawienia"),
        Pedycja);
    lCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lCaption->setGeometry(8, 8, 431, 17);
    CB_Nazwa = new QComboBox(Pedycja);
    CB_Nazwa->setObjectName(QStringLiteral("CB_Nazwa"));
    CB_Nazwa->setGeometry(8, 32, 431, 21);
    // ZapiszJako saves only when exec() returns this very result.
    BBzapiszModalResult = mrOk;
}

void PokazWarunkiPreselekcji(const QString& AZestawienie)
{
    // Must come before Mcreate, which binds the key and opens the query.
    PreselekcjaZestawienie = AZestawienie;
    TFWarunkiPreselekcjiZestawienia window;
    window.Mcreate(false);
    window.exec();
}

void ZapiszJako(QMenu* APM, const QString& AWartosci)
{
    const QList<QAction*> warunki = Warunki(APM);
    if (warunki.isEmpty()) {
        Inf(QStringLiteral("Brak zdefiniowanych warunków preselekcji, pod którymi można zapisać aktualne wartości "
                           "zestawienia"),
            100);
        return;
    }
    TFSaveAsEd dialog;
    int checked = 0;
    for (QAction* item : warunki) {
        QString caption = item->text();
        // Removes the first ampersand, the menu's shortcut mark, so that "&Nowy" is listed as
        // "Nowy".
        if (const int amp = caption.indexOf(u'&'); amp >= 0)
            caption.remove(amp, 1);
        // The count before adding equals the index the item is about to get: a ticked third
        // condition gives 2. With several ticked the last one wins, with none the first entry is
        // preselected.
        if (item->isChecked())
            checked = dialog.CB_Nazwa->count();
        dialog.CB_Nazwa->addItem(caption, item->data());
    }
    dialog.CB_Nazwa->setCurrentIndex(checked);
    if (dialog.exec() != mrOk)
        return;
    const int id = dialog.CB_Nazwa->currentData().toInt();
    ZapiszWarunki(id, AWartosci);
    // Reached only after a successful write, as an exception from ZapiszWarunki leaves the ticks
    // untouched. The whole menu is walked, so the test for a positive id keeps items without data,
    // which read as 0, from being ticked.
    for (QAction* item : APM->actions())
        item->setChecked(item->data().toInt() == id && id > 0);
}

void ZapiszWarunki(int32_t AId, const QString& AWartosci)
{
    // Declared outside the try block, so the query inside is destroyed before the handler rolls
    // back and before the transaction itself goes.
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    transaction.StartTransaction();
    try {
        std::unique_ptr<TQWARUNKI_PRESELEKCJI_ZEST> query(
            TvhQuery::NewEditable<TQWARUNKI_PRESELEKCJI_ZEST>(nullptr, &transaction, true, false, false));
        query->SqlSet(QStringLiteral("*"), QStringLiteral("WARUNKI_PRESELEKCJI_ZEST"),
                      QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST = :ID_WARUNKI_PRESELEKCJI_ZEST"));
        // The id is the only parameter in the statement, hence the access by position.
        query->Params().Items(0).SetAsInteger(AId);
        query->vhOpen(QString());
        // The condition may have been deleted since the menu was filled; the exception then goes
        // through the rollback to the caller.
        if (query->IsEmpty())
            throw Exception(QStringLiteral("Nie znaleziono warunku preselekcji o identyfikatorze %1").arg(AId));
        query->vhEdit(QString());
        query->WARUNKI->SetAsString(AWartosci);
        query->vhPost(QString());
        transaction.vhCommit(QString());
    } catch (...) {
        // The failure may have left the transaction already finished, so it is rolled back only
        // while active.
        if (transaction.Active())
            transaction.vhRollback(QString());
        throw;
    }
}

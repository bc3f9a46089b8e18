#include "windows/browse/fRE_formaBazyProsta.h"

#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "controls/grids/DataSetTableModel.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/WindowRights.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

TfRE_formaBazyProsta::TfRE_formaBazyProsta(QWidget* AOwner)
    : TfRE_formaPozycjaRozmiary(AOwner), FQueryMain(std::make_unique<TvhQuery>())
{
    auto* layout = new QVBoxLayout(this);
    FDBGrid = new QTableView(this);
    FDBGrid->setObjectName(QStringLiteral("DBGrid"));
    FDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDBGrid->verticalHeader()->hide();
    FModel = new TDataSetTableModel(FQueryMain.get(), this);
    FDBGrid->setModel(FModel);
    FDBGrid->installEventFilter(this);
    layout->addWidget(FDBGrid);
    connect(FDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && FQueryMain->Active())
                    FQueryMain->SetRecNo(current.row() + 1);
            });
    connect(FDBGrid, &QTableView::doubleClicked, this, [this] {
        if (FStanOkna == soSlownik)
            AZ_ZamknijWybierzExecute();
    });
}

TfRE_formaBazyProsta::~TfRE_formaBazyProsta()
{
    // The module's queries work in the window's transaction; the module goes first.
    FEditModule.reset();
}

void TfRE_formaBazyProsta::Mcreate(bool Dictionary)
{
    // Without the right to open the window (action 0) nothing more happens after the no-access notice.
    if (!MaPrawo(0, true))
        Abort();
    if (Dictionary) {
        FTylkoAktywne = true;
        if (FStanOkna == soNone)
            FStanOkna = soSlownik;
    } else if (FStanOkna == soNone) {
        FStanOkna = soNormal;
    }
}

void TfRE_formaBazyProsta::CreateFilter()
{
    FStanOkna = soFiltr;
    FNotOpenQuery = true;
    Mcreate(false);
    hide();
}

void TfRE_formaBazyProsta::RefreshGrid()
{
    const int row = FQueryMain->Active() ? FQueryMain->RecNo() : 0;
    FModel->Reset();
    if (FQueryMain->Active() && row > 0)
        FQueryMain->SetRecNo(row);
    SyncGridRow();
}

void TfRE_formaBazyProsta::SyncGridRow()
{
    if (!FQueryMain->Active() || FQueryMain->IsEmpty())
        return;
    // Locating a row may have fetched rows the list does not show yet.
    FModel->FollowFetched();
    const QModelIndex index = FModel->index(FQueryMain->RecNo() - 1, 0);
    const QSignalBlocker blocker(FDBGrid->selectionModel());
    FDBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
}

void TfRE_formaBazyProsta::InitEditDM()
{
    if (FEditModule || !DMedycjaClass)
        return;
    FEditModule = DMedycjaClass();
    FDmEdycjaV2 = qobject_cast<TDmEdycjaV2*>(FEditModule.get());
    FDMedycja = qobject_cast<TREDmEdycja*>(FEditModule.get());
    if (FDmEdycjaV2 == nullptr && FDMedycja == nullptr) {
        FEditModule.reset();
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    }
}

void TfRE_formaBazyProsta::PrzedObsKl(Global::Tklawisz) {}

void TfRE_formaBazyProsta::PoEdycji(Global::Tklawisz) {}

bool TfRE_formaBazyProsta::WywolajEdycje(Global::Tklawisz Key)
{
    FKlEd = Key;
    bool changed = false;
    try {
        InitEditDM();
        int64_t id = FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : -1;
        FEditWindowActive = true;
        PrzedObsKl(Key);
        if (id < INT32_MIN || id > INT32_MAX)
            throw Exception(QStringLiteral("Identyfikator wiersza poza zakresem: ") + QString::number(id));
        auto id32 = static_cast<int32_t>(id);
        if (FDmEdycjaV2 != nullptr) {
            FDmEdycjaV2->SetNoAbortInObsKl(true);
            changed = FDmEdycjaV2->ObsKl(Key, id32, FDodFunkcjaEd);
        } else if (FDMedycja != nullptr) {
            changed = FDMedycja->ObsKl(Key, id32);
        }
        id = id32;
        FEditWindowActive = false;
        if (changed && Key != Global::F2) {
            OdswiezPoEdycji(Key, id);
            PoEdycji(Key);
            FDataModified = true;
        }
    } catch (...) {
        FEditWindowActive = false;
        FKlEd = Global::F0;
        throw;
    }
    FKlEd = Global::F0;
    return changed;
}

void TfRE_formaBazyProsta::OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id)
{
    if (FQueryMain->NullUpdatableQuery())
        FQueryMain->ReQueryNullUpdate(Key, QVariant::fromValue(Id), QString());
    else
        FQueryMain->ReQuery(Key, QVariant::fromValue(Id), QString());
    FModel->Reset();
    LocateNewRow(Key, Id);
    SyncGridRow();
}

void TfRE_formaBazyProsta::LocateNewRow(Global::Tklawisz Key, int64_t Id)
{
    if (Key != Global::F3 || !FQueryMain->Active() || Id <= 0 || FQueryMain->IdValue().toLongLong() == Id)
        return;
    if (!FQueryMain->Locate(FQueryMain->IdColumns(), QVariant::fromValue(Id)))
        Inf(QStringLiteral("Dodany wiersz nie znalazł się w spisie. ^Wiersz nie spełnia warunków wyświetlania "
                           "określonych dla aktualnego spisu."),
            100);
}

bool TfRE_formaBazyProsta::MaPrawo(int32_t Right, bool ShowNoAccess) const
{
    return FWlasneSprPraw || SprawdzPrawo(GetWindowIdPraw(), Right, ShowNoAccess);
}

void TfRE_formaBazyProsta::WykonajAkcjeEdycji(Global::Tklawisz Key)
{
    if (Key != Global::F3 && (!FQueryMain->Active() || FQueryMain->IsEmpty()))
        return;
    if (!MaPrawo(WindowRights::IdAkcjiZKlawisza(Key), true))
        return;
    WywolajEdycje(Key);
}

bool TfRE_formaBazyProsta::SprawdzPrawo(int32_t AWindowId, int32_t AActionId, bool AWithWindow) const
{
    return FDisablePrawa || WindowRights::JestPrawo(AWindowId, AActionId, AWithWindow);
}

int TfRE_formaBazyProsta::ShowModalWindow(bool CloseWithEsc)
{
    hide();
    FEscZamyka = CloseWithEsc;
    const int result = ShowModal();
    FEscZamyka = false;
    return result;
}

bool TfRE_formaBazyProsta::GoToId(const QString& IdFieldName, int32_t IdValue)
{
    if (IdValue <= 0 || IdFieldName.isEmpty())
        return false;
    if (!FQueryMain->Active()) {
        FQueryMain->vhOpen(QString());
        FModel->Reset();
    }
    return FQueryMain->Locate(IdFieldName, IdValue);
}

TDictionaryResult TfRE_formaBazyProsta::ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue)
{
    FDataModified = false;
    FQueryFields = IdFieldName;
    FStanOkna = soSlownik;
    FDictionaryResult = drNone;
    FAnswerFieldValue = 0;
    GoToId(IdFieldName, IdValue);
    SyncGridRow();
    hide();
    ShowModal();
    IdValue = FDictionaryResult == drOk ? FAnswerFieldValue : 0;
    return FDictionaryResult;
}

void TfRE_formaBazyProsta::AZ_ZamknijWybierzExecute()
{
    if (FDisableWybierzZeSlownik)
        return;
    if (!FQueryMain->Active() || FQueryMain->IsEmpty()) {
        FDictionaryResult = drCancel;
    } else {
        FDictionaryResult = drOk;
        const TField* answer = FQueryMain->FindField(FQueryFields);
        FAnswerFieldValue = answer == nullptr || answer->IsNull() ? 0 : answer->AsInteger();
    }
    done(mrOk);
}

void TfRE_formaBazyProsta::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        TfRE_formaPozycjaRozmiary::keyPressEvent(event);
        return;
    }
    // Esc cancels a dictionary run ("Zrezygnuj i zamknij") or closes a window shown by ShowModalWindow;
    // anywhere else it is used up.
    if (FStanOkna == soSlownik) {
        FDictionaryResult = drCancel;
        done(mrCancel);
    } else if (FEscZamyka) {
        done(mrCancel);
    }
}

void TfRE_formaBazyProsta::reject()
{
    if (FDictionaryResult == drNone)
        FDictionaryResult = drCancel;
    done(mrCancel);
}

void TfRE_formaBazyProsta::PrepareMark(TvhQuery* AQuery, const QString& MarkColumnName)
{
    if (AQuery == nullptr)
        return;
    FMarkQuery = AQuery;
    AQuery->PrepareMark(MarkColumnName);
}

void TfRE_formaBazyProsta::UnPrepareMark()
{
    if (FMarkQuery != nullptr)
        FMarkQuery->UnPrepareMark();
    FMarkQuery = nullptr;
}

bool TfRE_formaBazyProsta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FDBGrid || event->type() != QEvent::KeyPress)
        return TfRE_formaPozycjaRozmiary::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier)
        return false;
    Global::Tklawisz edit = Global::F0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FStanOkna == soSlownik) {
            AZ_ZamknijWybierzExecute();
            return true;
        }
        if (FStanOkna != soNormal)
            return false;
        edit = Global::F2;
        break;
    case Qt::Key_F2:
        edit = Global::F2;
        break;
    case Qt::Key_F3:
        edit = Global::F3;
        break;
    case Qt::Key_F5:
        edit = Global::F5;
        break;
    case Qt::Key_F8:
        edit = Global::F8;
        break;
    default:
        return false;
    }
    try {
        WykonajAkcjeEdycji(edit);
    } catch (const EAbort&) {
        // Refused quietly.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
    return true;
}

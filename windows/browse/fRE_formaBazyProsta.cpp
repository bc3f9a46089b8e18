#include "windows/browse/fRE_formaBazyProsta.h"

#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "windows/browse/DataSetTableModel.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/forms/ModalResult.h"
#include "windows/forms/WindowRights.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

TfRE_formaPozycjaRozmiary::TfRE_formaPozycjaRozmiary(QWidget* AOwner) : TfRE_formaPODSTAWA(AOwner) {}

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
    FDMedycja.reset();
}

void TfRE_formaBazyProsta::Mcreate(bool Dictionary)
{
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
    const QModelIndex index = FModel->index(FQueryMain->RecNo() - 1, 0);
    const QSignalBlocker blocker(FDBGrid->selectionModel());
    FDBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
}

void TfRE_formaBazyProsta::InitEditDM()
{
    if (!FDMedycja && DMedycjaClass)
        FDMedycja = DMedycjaClass();
}

bool TfRE_formaBazyProsta::PrzedObsKl(Global::Tklawisz) { return true; }

bool TfRE_formaBazyProsta::ObsKl(Global::Tklawisz Key)
{
    if (!PrzedObsKl(Key))
        return false;
    if (!SprawdzPrawo(GetWindowIdPraw(), WindowRights::IdAkcjiZKlawisza(Key), true))
        return false;
    InitEditDM();
    if (!FDMedycja)
        return false;
    const QString idColumn = FQueryMain->IdColumns();
    int32_t id = -1;
    if (Key != Global::F3) {
        if (!FQueryMain->Active() || FQueryMain->IsEmpty())
            return false;
        id = FQueryMain->FieldByName(idColumn)->AsInteger();
    }
    FDMedycja->SetNoAbortInObsKl(true);
    if (!FDMedycja->ObsKl(Key, id))
        return false;
    FQueryMain->vhClose(QStringLiteral("-a"));
    FQueryMain->vhOpen(QString());
    FModel->Reset();
    if (Key != Global::F8)
        GoToId(idColumn, id);
    SyncGridRow();
    return true;
}

bool TfRE_formaBazyProsta::SprawdzPrawo(int32_t AWindowId, int32_t AActionId, bool AWithWindow) const
{
    return FDisablePrawa || WindowRights::JestPrawo(AWindowId, AActionId, AWithWindow);
}

int TfRE_formaBazyProsta::ShowModalWindow(bool)
{
    hide();
    return ShowModal();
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
    if (!FQueryMain->Active() || FQueryMain->IsEmpty())
        return;
    FAnswerFieldValue = FQueryMain->FieldByName(FQueryFields)->AsInteger();
    FDictionaryResult = drOk;
    done(mrOk);
}

void TfRE_formaBazyProsta::reject()
{
    if (FDictionaryResult == drNone)
        FDictionaryResult = drCancel;
    done(mrCancel);
}

void TfRE_formaBazyProsta::PrepareMark()
{
    if (FMarkEnable != meDisable)
        FQueryMain->PrepareMark();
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
        if (FStanOkna != soSlownik)
            return false;
        AZ_ZamknijWybierzExecute();
        return true;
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
        ObsKl(edit);
    } catch (const EAbort&) {
        // Refused quietly.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
    return true;
}

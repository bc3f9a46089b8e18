/*
 * Lists the rows of FIRMA in a modal grid and makes the picked company the current one. The
 * constructor only prepares the query and the widgets; RUN opens the query, binds the columns,
 * selects the current company and blocks until the dialog ends. Wybierz reads the id of the grid's
 * current row and passes it to SetFirma, and only a successful switch accepts the dialog. A
 * rejection calls SetFirma with the id given at construction. Grid row and query record are kept
 * in step through RecNo.
 */
#include "shell/desktop/ZmianaFirmy.h"

#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "system/session/DM_system.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfZmianaFirmy::TfZmianaFirmy(QWidget* AOwner, TvhTransaction* ATransaction, int32_t AUserId, int32_t AIdFirmy)
    : TfRE_formaPODSTAWA(AOwner), FIdFirmy(AIdFirmy)
{
    setWindowTitle(QStringLiteral("Zmiana firmy"));
    // Without the system data module the default answers false, which Wybierz treats as a failed
    // switch and leaves the dialog open.
    SetFirma = [](int32_t id) { return DMsystem && DMsystem->SetFirma(id, true, true); };
    Query = std::make_unique<TvhQuery>();
    Query->SetDatabase(ATransaction->DefaultDatabase());
    Query->SetTransaction(ATransaction);
    Query->SetIdColumns(QStringLiteral("ID_FIRMA"));
    // The user condition stands in the ON clause of an outer join, so a company without a matching
    // PRAWODOFIRMY row is still listed, with a null ID_UZYTKOWNIK.
    Query->SqlSet(QStringLiteral("FR.*, PF.ID_UZYTKOWNIK "),
                  QStringLiteral("FIRMA FR LEFT OUTER JOIN PRAWODOFIRMY PF ON (PF.ID_UZYTKOWNIK = %1) and "
                                 "(FR.ID_FIRMA = PF.ID_FIRMA)")
                      .arg(AUserId),
                  QString(), QString(), QString(), QStringLiteral("FR.IDENTYFIKATOR"), QStringLiteral("ASC"));

    auto* layout = new QVBoxLayout(this);
    Grid = new QTableView(this);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The query does the ordering, not the view: a header click only calls SortujKolumne.
    Grid->setSortingEnabled(false);
    Grid->horizontalHeader()->setSectionsClickable(true);
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfZmianaFirmy::SortujKolumne);
    Model = new TDataSetTableModel(Query.get(), this);
    Grid->setModel(Model);
    layout->addWidget(Grid);
    auto* buttons = new QHBoxLayout;
    B_Ok = new QPushButton(QStringLiteral("Ok"), this);
    B_Anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    B_Pomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    buttons->addStretch(1);
    for (QPushButton* b : {B_Ok, B_Anuluj, B_Pomoc})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(B_Ok, &QPushButton::clicked, this, &TfZmianaFirmy::Wybierz);
    connect(B_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableView::doubleClicked, this, &TfZmianaFirmy::Wybierz);
    connect(this, &QDialog::rejected, this, [this] { SetFirma(FIdFirmy); });
    resize(400, 420);
}

TfZmianaFirmy::~TfZmianaFirmy()
{
    // The model works on Query, and members are destroyed before QObject deletes its children. The
    // model is therefore detached and deleted here, while the query still exists.
    Grid->setModel(nullptr);
    delete Model;
    Model = nullptr;
}

bool TfZmianaFirmy::RUN()
{
    Query->vhOpen(QString());
    Model->Reset();
    Model->SetColumns({});
    TColumn& identyfikator = Model->AddColumn(QStringLiteral("IDENTYFIKATOR"));
    identyfikator.Caption = QStringLiteral("Identyfikator");
    identyfikator.Width = 120;
    TColumn& opis = Model->AddColumn(QStringLiteral("OPIS"));
    opis.Caption = QStringLiteral("Opis");
    opis.Width = 208;
    Model->BindColumns();
    Model->Reset();
    Grid->setColumnWidth(0, 120);
    Grid->setColumnWidth(1, 208);
    // RecNo counts from 1 and grid rows from 0, so record 3 is row 2. A company that is not found
    // selects the first row.
    if (Query->Locate(QStringLiteral("ID_FIRMA"), FIdFirmy))
        Grid->selectRow(Query->RecNo() - 1);
    else
        Grid->selectRow(0);
    const int result = ShowModal();
    Query->Close();
    return result == QDialog::Accepted;
}

void TfZmianaFirmy::Wybierz()
{
    // Double click and Enter reach this method without the button, so its disabled state also
    // stops a second choice while SetFirma is running.
    if (!B_Ok->isEnabled())
        return;
    const QModelIndex current = Grid->currentIndex();
    if (!current.isValid())
        return;
    B_Ok->setEnabled(false);
    B_Anuluj->setEnabled(false);
    QVariant id;
    Model->ReadRow(current.row(), [this, &id] { id = Query->FieldByName(QStringLiteral("ID_FIRMA"))->AsVariant(); });
    const bool ok = id.isValid() && SetFirma(id.toInt());
    B_Ok->setEnabled(true);
    B_Anuluj->setEnabled(true);
    if (ok)
        accept();
    else
        Grid->setFocus();
}

void TfZmianaFirmy::SortujKolumne(int AColumn)
{
    if (!Query->Active() || AColumn < 0 || AColumn >= Model->columnCount())
        return;
    QString orderBy = QStringLiteral("FR.") + Model->Columns()[AColumn].FieldName;
    QString orderType = QStringLiteral("ASC");
    if (AColumn != FKolumnaSortu) {
        FKolumnaSortu = AColumn;
        FMalejaco = false;
    } else if (!FMalejaco) {
        FMalejaco = true;
        orderType = QStringLiteral("DESC");
    } else {
        // No column has index -1, so a further click on the same column starts again with
        // ascending. For column 1 the clicks give FR.OPIS ASC, FR.OPIS DESC, FR.IDENTYFIKATOR ASC,
        // then FR.OPIS ASC.
        FKolumnaSortu = -1;
        orderBy = QStringLiteral("FR.IDENTYFIKATOR");
    }
    SortKeepingRow(*Query, orderBy, orderType);
    // The reset drops the view's selection, so the row is selected again from the record number
    // after the sort.
    Model->Reset();
    Grid->selectRow(Query->RecNo() - 1);
}

void TfZmianaFirmy::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Grid->hasFocus()) {
        Wybierz();
        return;
    }
    TfRE_formaPODSTAWA::keyPressEvent(event);
}

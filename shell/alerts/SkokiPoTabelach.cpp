/*
 * Resolves an id field name to a table and its key column through the table definitions, then
 * shows either that one record or the whole table. Both routes start in TabelaRekordu; when it
 * finds nothing, the show route returns without a window and the go-to route returns null. The
 * show route runs a modal dialog that copies the record into a grid of labels and values. The
 * go-to route builds a list form, lets it open its query and then moves it to the id. Both read
 * through GlobalFirmaTransaction.
 */
#include "shell/alerts/SkokiPoTabelach.h"

#include "controls/grids/KrDBGrid.h"
#include "database/DefFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "shell/docking/vhDockingUtils.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

std::optional<TTabelaRekordu> TabelaRekordu(const QString& AIdName)
{
    // Keeps what follows the last dot, so "K.id_kontrah" becomes ID_KONTRAH; a name without a dot
    // is taken whole.
    const QString pole = AIdName.section(u'.', -1).trimmed().toUpper();
    // The length test turns away a bare "ID_", which would leave an empty table name to look up.
    if (!pole.startsWith(QStringLiteral("ID_")) || pole.size() <= 3)
        return std::nullopt;
    // Dropping the three characters of "ID_" leaves the table to look up: ID_KONTRAH asks for
    // KONTRAH. The table must also define that very field, otherwise the name counts as no record
    // id.
    const TdefTabeli* definicja = FindDefTabeli(pole.mid(3));
    const TdefPola* klucz = definicja && definicja->defPol ? definicja->defPol->PodajPole(pole) : nullptr;
    if (klucz == nullptr)
        return std::nullopt;
    // The names go into statements as the definitions spell them, never as the caller wrote them.
    return TTabelaRekordu{definicja->NazwaTabeli.toUpper(), klucz->FieldName.toUpper()};
}

namespace {

// Gives the fields of the data set the display labels of the table's definition.
void NadajEtykiety(TDataSet& ADane, const TdefTabeli* ADefinicja)
{
    // The missing definition and the missing field list are tested in the loop condition, so such
    // a table simply keeps the labels it has. A field with an empty label in its definition keeps
    // its own as well.
    for (int i = 0; ADefinicja != nullptr && ADefinicja->defPol && i < ADane.FieldCount(); ++i) {
        TField* pole = ADane.Fields()[i];
        const TdefPola* opis = ADefinicja->defPol->PodajPole(pole->FieldName());
        if (opis != nullptr && !opis->DisplayLabel.isEmpty())
            pole->SetDisplayLabel(opis->DisplayLabel);
    }
}

} // namespace

// The record is read completely before the dialog is built, and the values go into the grid as
// text, so nothing depends on the query once the constructor ends.
TfRekord::TfRekord(const TTabelaRekordu& ATabela, int64_t AId, QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("TfRekord"));
    setWindowTitle(QStringLiteral("%1 = %2 (tabela %3)").arg(ATabela.Klucz).arg(AId).arg(ATabela.Tabela));
    resize(520, 480);
    TvhQuery rekord;
    rekord.SetTransaction(GlobalFirmaTransaction);
    // Table and key become part of the statement text, so ATabela has to carry names taken from
    // the definitions, as TabelaRekordu supplies them. For id 15 the condition reads "ID_KONTRAH =
    // 15".
    rekord.SqlSet(QStringLiteral("*"), ATabela.Tabela, QStringLiteral("%1 = %2").arg(ATabela.Klucz).arg(AId));
    rekord.vhOpen(QString());
    // Raised before any widget is made; in ShowFromIdF2 the exception leaves before exec, so no
    // empty window appears.
    if (rekord.Eof())
        throw Exception(QStringLiteral("W tabeli %1 nie ma rekordu o identyfikatorze %2 = %3.")
                            .arg(ATabela.Tabela, ATabela.Klucz)
                            .arg(AId));
    const TdefTabeli* definicja = FindDefTabeli(ATabela.Tabela);
    auto* uklad = new QVBoxLayout(this);
    // The row count comes from the same field list that the loop below walks, so wiersz stays
    // within the grid and each field gets one row.
    SG_Rekord = new QTableWidget(rekord.Fields().Count(), 2, this);
    SG_Rekord->setObjectName(QStringLiteral("SG_Rekord"));
    SG_Rekord->setHorizontalHeaderLabels({QStringLiteral("Pole"), QStringLiteral("Wartość")});
    SG_Rekord->verticalHeader()->hide();
    SG_Rekord->horizontalHeader()->setStretchLastSection(true);
    SG_Rekord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int wiersz = 0;
    for (const auto& pole : rekord.Fields()) {
        const TdefPola* opis =
            definicja && definicja->defPol ? definicja->defPol->PodajPole(pole->FieldName()) : nullptr;
        const QString etykieta = opis && !opis->DisplayLabel.isEmpty() ? opis->DisplayLabel : pole->FieldName();
        SG_Rekord->setItem(wiersz, 0, new QTableWidgetItem(etykieta));
        SG_Rekord->setItem(wiersz, 1, new QTableWidgetItem(pole->AsString()));
        ++wiersz;
    }
    SG_Rekord->resizeColumnToContents(0);
    rekord.vhClose(QString());
    uklad->addWidget(SG_Rekord);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role in Qt, so its click arrives as rejected and not as
    // accepted.
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
}

TfRekordyTabeli::TfRekordyTabeli(const TTabelaRekordu& ATabela, Global::TTypeGoTO ARodzaj, QWidget* AOwner)
    : TfRE_formaBazyProsta(AOwner), FTabela(ATabela), FRodzaj(ARodzaj)
{
    setWindowTitle(QStringLiteral("Tabela %1").arg(ATabela.Tabela));
    WylaczEdycje(true, true);
}

void TfRekordyTabeli::Mcreate(bool Dictionary)
{
    // The id depends on the kind and not on the table: kind 7 gives 60407, and two kinds that led
    // to the same table would still have separate ids.
    SetWindowId(kWindowId + int32_t(FRodzaj));
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    TvhQuery& main = *QueryMain();
    main.SetPrimaryTableName(FTabela.Tabela);
    // The alias T set here is the one the sort order below refers to; change both together.
    main.SqlSet(QStringLiteral("T.*"), FTabela.Tabela + QStringLiteral(" T"), QString());
    main.SetIdColumns(FTabela.Klucz);
    main.SetSqlOrderBy(QStringLiteral("T.") + FTabela.Klucz);
    main.SetTransaction(GlobalFirmaTransaction);
    SetQueryFields(FTabela.Klucz);
    // The list reads every column of the table, also those its definition lacks; the fields it makes on each
    // opening get the definition's labels, which the sort, filter and count dialogs show.
    main.AfterOpen = [definicja = FindDefTabeli(FTabela.Tabela)](TDataSet* ADane) { NadajEtykiety(*ADane, definicja); };
    // The AfterOpen hook has to be set before this call, because it labels the fields whose labels
    // TytulujKolumny copies into the columns next.
    main.vhOpen(QString());
    TytulujKolumny();
    RefreshGrid();
    PlikDoDruku = &main;
}

void TfRekordyTabeli::TytulujKolumny()
{
    TKrDBGrid* siatka = DBGrid();
    const QFontMetrics tytuly(siatka->horizontalHeader()->font());
    for (int i = 0; i < siatka->ColumnCount(); ++i) {
        TColumn* kolumna = siatka->FindColumn(siatka->Columns(i).FieldName);
        const TField* pole = QueryMain()->FindField(kolumna->FieldName);
        // Columns without a field and columns that already carry the label are skipped, so their
        // width stays as it was.
        if (pole == nullptr || kolumna->Caption == pole->DisplayLabel())
            continue;
        // The width can grow but not shrink: a 40-pixel column whose title takes 90 becomes 114,
        // while a 200-pixel one stays at 200.
        kolumna->Caption = pole->DisplayLabel();
        // The title's margins and its sort mark.
        siatka->SetColumnWidth(i, std::max(kolumna->Width, tytuly.horizontalAdvance(kolumna->Caption) + 24));
    }
    // The captions were changed in the column objects, so the header has to be told to draw them
    // again. An empty grid is left out because its last section would be -1.
    if (siatka->ColumnCount() > 0)
        siatka->horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, siatka->ColumnCount() - 1);
}

void TfRekordyTabeli::FormShow()
{
    TfRE_formaBazyProsta::FormShow();
    const QWidget* glowne = vhDockingUtils::MainWindow();
    if (!isModal() || glowne == nullptr)
        return;
    const QRect obszar = glowne->geometry();
    // The minimum size hint is applied last and therefore wins over the main window's size. A 1000
    // x 700 list over an 800 x 600 window becomes 800 x 600, provided its minimum is no larger.
    QRect miejsce(QPoint(), size().boundedTo(obszar.size()).expandedTo(minimumSizeHint()));
    miejsce.moveCenter(obszar.center());
    setGeometry(miejsce);
}

TfRE_formaBazyProsta* TGoToFromIdTabel::GetGotoWindow(Global::TTypeGoTO typeGoTo, int32_t ID)
{
    const std::optional<TTabelaRekordu> tabela = TabelaRekordu(TypeGotoToString(typeGoTo));
    if (!tabela)
        return nullptr;
    // The smart pointer frees the window if creating it or jumping to the id raises; release hands
    // it to the caller, who gets it without a parent.
    auto okno = std::make_unique<TfRekordyTabeli>(*tabela, typeGoTo);
    okno->Mcreate(false);
    // Mcreate has opened the query by now, so the jump has rows to look in.
    okno->GoToId(ID);
    return okno.release();
}

TfRE_formaBazyProsta* TGoToFromIdTabel::GetGotoModalWindow(Global::TTypeGoTO typeGoTo, int32_t ID)
{
    const std::optional<TTabelaRekordu> tabela = TabelaRekordu(TypeGotoToString(typeGoTo));
    if (!tabela)
        return nullptr;
    auto okno = std::make_unique<TfRekordyTabeli>(*tabela, typeGoTo, vhDockingUtils::MainWindow());
    okno->McreateModal(false);
    okno->GoToId(ID);
    return okno.release();
}

// Answers from the definitions alone and reads no data: true means that the field keys a table,
// not that a record exists.
bool TShowFromIdTabel::ShowFromIdF2Exists(const QString& aIdName) { return TabelaRekordu(aIdName).has_value(); }

void TShowFromIdTabel::ShowFromIdF2(const QString& IdName, int64_t IdValue, int32_t, int32_t)
{
    const std::optional<TTabelaRekordu> tabela = TabelaRekordu(IdName);
    if (!tabela)
        return;
    // exec blocks until the dialog is closed, so the dialog can live on the stack. The two
    // trailing numbers of the call are not used.
    TfRekord okno(*tabela, IdValue);
    okno.exec();
}

QString TShowFromIdTabel::PoleParametru(QLatin1String AParametry)
{
    // Skips the type and an optional "&" and captures the next word. "(int32_t AId_Kontrah)" gives
    // AId_Kontrah, but "(const QString& AIdName)" gives QString, which is no id field and ends as
    // an empty result.
    static const QRegularExpression pierwszy(QStringLiteral("^\\(\\s*[\\w:]+\\s*&?\\s*(\\w+)"));
    const QString nazwa = pierwszy.match(QString(AParametry)).captured(1).toUpper();
    // Drops the leading "A" of the parameter name: AID_KONTRAH becomes ID_KONTRAH.
    if (nazwa.startsWith(QStringLiteral("AID_")))
        return nazwa.mid(1);
    return nazwa.startsWith(QStringLiteral("ID_")) ? nazwa : QString();
}

void TShowFromIdTabel::PokazWpis(QLatin1String AParametry, int64_t AId, int64_t)
{
    const QString pole = PoleParametru(AParametry);
    if (!pole.isEmpty())
        ShowFromIdF2(pole, AId, 0, 0);
}

// For entries that receive the field name as a value: that name decides the table, and the
// parameter text is ignored.
void TShowFromIdTabel::PokazWpis(QLatin1String, const QString& AIdName, int64_t AId)
{
    ShowFromIdF2(AIdName, AId, 0, 0);
}

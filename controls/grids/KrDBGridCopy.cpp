/*
 * Turns grid rows into tab-separated text for the clipboard and passes the grid's data to the
 * identifier-values window. CopyToClipboard asks the permission callback first, then the copy
 * dialog's hook for a range, and hands range and header choice to CopyText. CopyText builds its
 * lines through HeaderLine and RowLine, which walk the columns in the same order so that titles
 * and cells line up. The permission callback is shared by all grids rather than kept in each one.
 */
#include "controls/grids/KrDBGrid.h"

#include "controls/grids/KrDBGridHooks.h"
#include "database/vhQuery.h"
#include "foundation/forms/oPostep.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <optional>

using namespace Global;

namespace {

TKrDBGrid::TOnSprawdzPrawoDoKopiowania& PrawoDoKopiowania()
{
    // Built on first use, so a setter called during the static initialisation of another file
    // still finds it ready.
    static TKrDBGrid::TOnSprawdzPrawoDoKopiowania check;
    return check;
}

const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");

bool IsBinaryBlob(const TField* field)
{
    // Memo fields are blobs too, but they hold text and are copied; other blobs leave an empty
    // cell.
    return field->IsBlob() && field->DataType() != ftMemo && field->DataType() != ftWideMemo;
}

} // namespace

void TKrDBGrid::setOnSprawdzPrawoDoKopiowania(TOnSprawdzPrawoDoKopiowania AOnSprawdzPrawo)
{
    PrawoDoKopiowania() = std::move(AOnSprawdzPrawo);
}

int TKrDBGrid::CopyProgressSteps(int ARecordCount, int AColumnCount)
{
    // The product is taken in 64 bits because two ints could overflow. 2500 rows of 5 columns are
    // 12500 cells and give 2 steps; 500 rows of 30 are 15000 cells but give 0, so no progress
    // window opens.
    if (int64_t(ARecordCount) * AColumnCount <= 10000)
        return 0;
    return std::min(ARecordCount / 1000, 65535);
}

QString TKrDBGrid::RowLine(int row) const
{
    QStringList cells;
    FModel->ReadRow(row, [this, &cells] {
        for (int i = 0; i < ColumnCount(); ++i) {
            const TField* field = Columns(i).Field;
            // A column without a field still adds an empty cell, or later cells would slide under
            // the wrong titles. Line breaks inside a value become spaces, since CrLf separates the
            // rows.
            cells << (field == nullptr || IsBinaryBlob(field) ? QString()
                                                               : ZastapF(CrLf, QStringLiteral(" "), field->DisplayText()));
        }
    });
    return cells.join(Tab);
}

QString TKrDBGrid::HeaderLine() const
{
    // A blob column keeps an empty title, so the titles stand over their cells.
    QStringList titles;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TField* field = Columns(i).Field;
        titles << (field != nullptr && IsBinaryBlob(field) ? QString() : Columns(i).Caption.trimmed());
    }
    return titles.join(Tab);
}

QString TKrDBGrid::CopyText(int ARange, bool ACopyHeaders)
{
    TvhQuery* query = Query();
    if (query == nullptr || !query->Active() || ARange < 0)
        return {};
    // Marked rows may lie beyond the rows shown so far (all marked but some).
    if (ARange != 0)
        FModel->FetchAllRows();
    const int rows = FModel->rowCount();
    const int steps = CopyProgressSteps(rows, ColumnCount());
    TZarzadcaPostep* progress = steps > 0 ? PodajZarzadcePostepu() : nullptr;
    if (progress != nullptr)
        progress->DodajOknoPostepu(QStringLiteral("Kopiowanie wierszy"), steps, false, false, nullptr);
    // Runs on every way out, exceptions included, so EndStepIt is reached.
    const TFinally endProgress([progress] {
        if (progress != nullptr) {
            QCoreApplication::processEvents();
            progress->EndStepIt();
        }
    });
    QStringList lines;
    if (ACopyHeaders)
        lines << HeaderLine();
    if (ARange == 0) {
        if (CurrRow() >= 0)
            lines << RowLine(CurrRow());
    } else {
        std::optional<TKlepsydraScope> wait;
        if (progress == nullptr && rows > 0)
            wait.emplace();
        for (int row = 0; row < rows; ++row) {
            if (ARange == 1 && !RowIsMarked(row))
                continue;
            lines << RowLine(row);
            if (progress != nullptr && (row + 1) % 1000 == 0)
                progress->StepIt();
        }
    }
    // The last line ends with CrLf too; with no lines the result is empty, not a lone line break.
    return lines.isEmpty() ? QString() : lines.join(CrLf) + CrLf;
}

void TKrDBGrid::CopyToClipboard()
{
    bool allowed = true;
    if (PrawoDoKopiowania())
        PrawoDoKopiowania()(allowed);
    TvhQuery* query = Query();
    if (!allowed || query == nullptr || !query->Active())
        return;
    const bool marked = query->MarkEnabled() && query->AnyRowMarked();
    bool headers = false;
    // A program without the copy dialog copies the current row.
    const int range = KrDBGridHooks.KopiowanieDoSchowka ? KrDBGridHooks.KopiowanieDoSchowka(this, marked, headers) : 0;
    if (range == -1)
        return;
    const QString text = CopyText(range, headers);
    QGuiApplication::clipboard()->setText(text);
}

void TKrDBGrid::ShowKeyValues()
{
    TDataSet* data = DataSet();
    // ShowValuesOfFieldsOfGrid calls the hook without testing it, so an empty one has to be
    // stopped here.
    if (data == nullptr || !data->Active() || !KrDBGridHooks.ShowValuesOfFields)
        return;
    ShowValuesOfFieldsOfGrid(*this, data);
}

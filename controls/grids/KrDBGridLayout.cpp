/*
 * Saves, restores and adjusts the grid's column layout. A layout is text such as "ID:60;NAME:200",
 * written by ColumnsStr and read back by SetColumnsStr, which also decides whether
 * PerformColumnsCorrection may later match the columns to the data set. Width changes go through
 * ColWidthsChanged to AutoSizeColumnsNow, which shares spare or missing room among the columns
 * named in FAutoSizeColumns. FTerazZmianaKolumnOnResize keeps those two from entering each other
 * again while the new widths are being set.
 */
#include "controls/grids/KrDBGrid.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Finally.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <algorithm>

using namespace Global;

int TKrDBGrid::MaxColumnWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A screen 1920 wide allows 1440 pixels. The fixed 960 applies when there is no screen to ask.
    return screen != nullptr ? screen->size().width() * 3 / 4 : 960;
}

QString TKrDBGrid::ColumnItemStr(int index) const
{
    // A hidden column keeps its width in the column itself, so no showing for the moment is needed.
    const TColumn& column = Columns(index);
    return column.FieldName.trimmed() + u':' + QString::number(column.Width);
}

QString TKrDBGrid::ColumnsStr() const
{
    QString text;
    for (int i = 0; i < ColumnCount(); ++i)
        DodajPole(ColumnItemStr(i), text, u';');
    return text;
}

bool TKrDBGrid::FieldExistsForColumn(const QString& name) const
{
    // Without the check each name is accepted, so a layout can be set before the data set is
    // there.
    if (!FCheckExistFieldInDataSource)
        return true;
    TDataSet* data = DataSet();
    if (data == nullptr)
        return false;
    for (int i = 0; i < data->FieldCount(); ++i)
        if (SameTextAnsi(data->Fields()[i]->FieldName(), name))
            return true;
    return false;
}

void TKrDBGrid::SetColumnsStr(const QString& Value)
{
    // Set even when the text is empty, because PerformColumnsCorrection relies on it later.
    FPerformColumnsCorr = FModel->DefaultColumns();
    const int n = GetIloscPol(Value, u';');
    if (n == 0)
        return;
    // Read from last to first, each column being moved to the front, so the listed order comes out
    // and unlisted columns follow. With columns C, A, B and "A:50;B:80", B goes first (B, C, A),
    // then A (A, B, C). If a name is listed twice, its first entry is applied last and wins.
    for (int i = n; i >= 1; --i) {
        const QString item = GetNazwaPola(Value, i, u';');
        const QString name = GetNazwaPola(item, 1, u':');
        int index = FindColumnIndex(name);
        if (index < 0) {
            // Unknown names are skipped unless the grid had default columns and the field check
            // lets the name through.
            if (!FPerformColumnsCorr || !FieldExistsForColumn(name))
                continue;
            FModel->AddColumn(name);
            index = ColumnCount() - 1;
        }
        FModel->Column(index).IsStored = true;
        FModel->MoveColumn(index, 0);
        TColumn& column = FModel->Column(0);
        bool ok = false;
        const int width = GetNazwaPola(item, 2, u':').trimmed().toInt(&ok);
        // A missing or unreadable width leaves the column's present one, which still has to pass
        // both limits below.
        if (ok)
            column.Width = width;
        if (MaxColumnWidthOnLoad > 0 && column.Width > MaxColumnWidthOnLoad)
            column.Width = MaxColumnWidthOnLoad;
        if (column.Width > MaxColumnWidth())
            column.Width = MaxColumnWidth();
    }
    ApplyColumnsToView();
}

void TKrDBGrid::SetColumnsStrAfterOpen(const QString& AColumnsStr)
{
    FCheckExistFieldInDataSource = true;
    // The check holds for this one call; the reset runs even if SetColumnsStr throws.
    const TFinally reset([this] { FCheckExistFieldInDataSource = false; });
    SetColumnsStr(AColumnsStr);
}

void TKrDBGrid::CheckColumnsAccept()
{
    if (!OnAcceptColumn)
        return;
    for (int i = 0; i < ColumnCount(); ++i) {
        // A handler that leaves the flag alone shows the column, even one that was hidden before.
        bool accept = true;
        OnAcceptColumn(Columns(i).FieldName, accept);
        SetColumnVisible(i, accept);
    }
}

void TKrDBGrid::PerformColumnsCorrection()
{
    TDataSet* data = DataSet();
    if (!FPerformColumnsCorr || data == nullptr)
        return;
    // Goes backwards because a removal shifts the columns after it.
    for (int i = ColumnCount() - 1; i >= 0; --i)
        if (Columns(i).FieldName.isEmpty())
            FModel->RemoveColumn(i);
    for (int i = 0; i < data->FieldCount(); ++i) {
        TField* field = data->Fields()[i];
        if (field->Visible() && FindColumnIndex(field->FieldName()) < 0)
            FModel->AddColumn(field->FieldName()).Caption = field->DisplayLabel();
    }
    // Runs after the missing fields were added; it drops columns whose field is gone or no longer
    // visible.
    for (int i = ColumnCount() - 1; i >= 0; --i) {
        TField* field = data->FindField(Columns(i).FieldName);
        if (field == nullptr || !field->Visible())
            FModel->RemoveColumn(i);
    }
    for (int i = 0; i < ColumnCount(); ++i)
        FModel->Column(i).Width = std::min(Columns(i).Width, MaxColumnWidth());
    ApplyColumnsToView();
    CheckColumnsAccept();
}

void TKrDBGrid::ColWidthsChanged()
{
    // Width changes made by AutoSizeColumnsNow end here, or each would start another round of
    // sizing.
    if (parentWidget() == nullptr || FTerazZmianaKolumnOnResize)
        return;
    int last = -1;
    // Room for a vertical scroll bar is counted in from the start.
    int total = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i).Visible) {
            total += Columns(i).Width;
            last = i;
        }
    const int client = viewport()->width();
    // A last column one pixel too wide would bring a needless horizontal scroll bar.
    while (last >= 0 && client - 1 <= total && total <= client + 2 && Columns(last).Width > 1) {
        SetColumnWidth(last, Columns(last).Width - 1);
        --total;
    }
    AutoSizeColumnsNow();
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}

void TKrDBGrid::SetAutoSizeColumns(const QString& value)
{
    FAutoSizeColumns = value;
    const auto count = std::size_t(std::max(0, GetIloscPol(value, u';')));
    // Both lists run parallel to the names in FAutoSizeColumns and must keep the same length.
    FAutoSizeColumnsRounds.assign(count, 0);
    FAutoSizeColumnsValues.assign(count, 0);
    AutoSizeColumnsNow();
}

void TKrDBGrid::FitColumnsToValues()
{
    FFitColumnsPending = false;
    // Caps a column at about 60 average characters; at 7 pixels each that is 432.
    const int widest = 60 * fontMetrics().averageCharWidth() + 12;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TColumn& column = Columns(i);
        // Columns set from a layout text keep their width. The others are only widened, never
        // narrowed.
        if (!column.Visible || column.IsStored)
            continue;
        const int needed = std::min(sizeHintForColumn(i), std::min(widest, MaxColumnWidth()));
        if (needed > column.Width)
            SetColumnWidth(i, needed);
    }
}

void TKrDBGrid::showEvent(QShowEvent* event)
{
    // The fitting is put off until the grid is shown; the flag keeps later showings from repeating
    // it.
    QTableView::showEvent(event);
    if (FFitColumnsPending)
        FitColumnsToValues();
}

void TKrDBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Values fitted in the former font may be cut in a larger one.
    if (event->type() != QEvent::FontChange)
        return;
    FFitColumnsPending = true;
    if (isVisible())
        FitColumnsToValues();
}

void TKrDBGrid::AutoSizeColumnsNow()
{
    if (FTerazZmianaKolumnOnResize || parentWidget() == nullptr || ColumnCount() == 0 || FAutoSizeColumns.isEmpty())
        return;
    const int room = viewport()->width();
    int used = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i).Visible)
            used += Columns(i).Width;
    int diff = room - used;
    if (diff == 0)
        return;
    const int n = int(FAutoSizeColumnsValues.size());
    int named = 0;
    for (int k = 0; k < n; ++k) {
        const int index = FindColumnIndex(GetNazwaPola(FAutoSizeColumns, k + 1, u';'));
        // Hidden columns keep their width here as well, so writing the values back leaves them
        // unchanged.
        FAutoSizeColumnsValues[std::size_t(k)] = index >= 0 ? Columns(index).Width : 0;
        if (index >= 0 && Columns(index).Visible)
            ++named;
    }
    if (named == 0)
        return;
    // Hands out the difference one pixel per step until none is left or no column can take more.
    while (diff != 0 && AutoSizeStep(diff)) {
    }
    FTerazZmianaKolumnOnResize = true;
    const TFinally reset([this] { FTerazZmianaKolumnOnResize = false; });
    for (int k = 0; k < n; ++k) {
        const int index = FindColumnIndex(GetNazwaPola(FAutoSizeColumns, k + 1, u';'));
        if (index >= 0)
            SetColumnWidth(index, FAutoSizeColumnsValues[std::size_t(k)]);
    }
}

bool TKrDBGrid::AutoSizeStep(int& diff)
{
    const int n = int(FAutoSizeColumnsValues.size());
    bool passOpen = false;
    for (int k = 0; k < n && !passOpen; ++k)
        passOpen = FAutoSizeColumnsRounds[std::size_t(k)] == 0 && FAutoSizeColumnsValues[std::size_t(k)] != 0;
    // All columns had their turn, so a new pass begins. With A and B and a difference of 3, A gets
    // a pixel, then B, then A again; the rounds outlive the call, so next time B comes first.
    if (!passOpen)
        std::fill(FAutoSizeColumnsRounds.begin(), FAutoSizeColumnsRounds.end(), 0);
    const int sign = diff > 0 ? 1 : -1;
    for (int k = 0; k < n; ++k) {
        const int index = FindColumnIndex(GetNazwaPola(FAutoSizeColumns, k + 1, u';'));
        if (index < 0 || FAutoSizeColumnsRounds[std::size_t(k)] == 1)
            continue;
        FAutoSizeColumnsRounds[std::size_t(k)] = 1;
        // A hidden column, or one that would fall below 20 pixels, uses up its turn without
        // changing.
        if (!Columns(index).Visible || FAutoSizeColumnsValues[std::size_t(k)] + sign < 20)
            continue;
        FAutoSizeColumnsValues[std::size_t(k)] += sign;
        diff -= sign;
        return true;
    }
    // If the pass was already under way, true asks for one more step, which starts a fresh pass;
    // if a fresh pass found no column to change, false ends the caller's loop.
    return passOpen;
}

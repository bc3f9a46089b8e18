/*
 * Keeps the condition rows stacked on one parent widget and turns them into a filter string, an
 * SQL condition and a set of calculated conditions. A row reports button clicks, key presses and
 * layout changes through the callbacks wired in AddRow, and the list answers by adding, removing
 * or focusing rows. Output methods read the rows afresh through Conditions(), with jestNormalnie
 * deciding which column list applies. Loading a filter string presses the rows' own buttons, so it
 * grows the stack the way a user does.
 */
#include "windows/filters/FilterRowList.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"
#include "windows/filters/FilterRow.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

using namespace UserFilter;

TlistaParPol::TlistaParPol(QObject* AOwner, QWidget* parent, const QList<TFilterColumn>& normal,
                           const QList<TFilterColumn>& allColumns)
    : QObject(AOwner), Fparent(parent), FNormal(normal), FAllColumns(allColumns)
{
    // Must come before AddRow, because Restack dereferences Fparent.
    if (parent == nullptr)
        throw Exception(QStringLiteral("Brak własciciela graficznego \"parent=nil\""));
    AddRow();
}

TlistaParPol::~TlistaParPol() = default;

const QList<TFilterColumn>& TlistaParPol::Offered() const { return jestNormalnie ? FNormal : FAllColumns; }

TparPola* TlistaParPol::AddRow()
{
    // FRows holds plain pointers and the destructor deletes no row. The callbacks below capture
    // this list, so it has to outlive any event a row still delivers.
    auto* row = new TparPola(Fparent, Offered());
    row->SetpokazacZapytaj(pokazZapytaj);
    row->SetBCEvent([this](TparPola* sender, uint8_t btn) { RowButtonClick(sender, btn); });
    row->SetOnKeyDownWart([this](TparPola* sender, QKeyEvent* event) { return RowKeyDown(sender, event); });
    row->SetOnLaidOut([this] {
        if (FonNeedWidthWindow)
            FonNeedWidthWindow();
    });
    // Tested before push_back, so the very first row gets no "&anuluj" here.
    if (!FRows.empty())
        row->SetBtn(3, true, true);
    FRows.push_back(row);
    row->show();
    Restack();
    UpdateButtons();
    return row;
}

void TlistaParPol::RemoveRow(TparPola* row)
{
    std::erase(FRows, row);
    row->hide();
    // The row's own button signal is still running: it goes when control returns to the event loop.
    row->deleteLater();
    Restack();
    UpdateButtons();
}

void TlistaParPol::Restack()
{
    for (size_t i = 0; i < FRows.size(); ++i)
        FRows[i]->move(0, int(i) * TparPola::RowHeight);
    Fparent->resize(Fparent->width(), int(FRows.size()) * TparPola::RowHeight);
}

void TlistaParPol::UpdateButtons()
{
    // A single row cannot be cancelled, which keeps FRows.front() and FRows.back() valid.
    // Otherwise the last row gets both connectives back, since it may have lost one while another
    // row followed it.
    if (FRows.size() == 1) {
        FRows.front()->SetBtn(2, true, true);
        FRows.front()->SetBtn(1, true, true);
        FRows.front()->SetBtn(3, false, false);
    } else {
        FRows.back()->SetBtn(2, true, true);
        FRows.back()->SetBtn(1, true, true);
    }
    // The first call comes from the constructor, before a handler can have been set.
    if (FonNeedSizeWindow)
        FonNeedSizeWindow(this, Count());
}

void TlistaParPol::RowButtonClick(TparPola* row, uint8_t btn)
{
    if (btn == 3) {
        // The index is taken before the row leaves FRows. Cancelling index 2 of 3 leaves a count
        // of 2, so min(2, 1) focuses row 1.
        const int index = int(std::find(FRows.begin(), FRows.end(), row) - FRows.begin());
        RemoveRow(row);
        // The row that followed the removed one, or the last row.
        SetFocusedWart(std::min(index, Count() - 1));
        return;
    }
    // An earlier row already has its connective and a successor, so its click adds nothing.
    if (row != FRows.back())
        return;
    // Hides the button that was not pressed; the one left showing records the connective to the
    // next row.
    row->SetBtn(btn == 1 ? 2 : 1, false, false);
    row->SetBtn(3, true, true);
    AddRow()->FieldCombo()->setFocus();
}

bool TlistaParPol::RowKeyDown(TparPola* row, QKeyEvent* event)
{
    const int index = int(std::find(FRows.begin(), FRows.end(), row) - FRows.begin());
    if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_4) {
        row->SetFocusedNr(event->key() - Qt::Key_0);
        return true;
    }
    if (event->modifiers() != Qt::NoModifier)
        return false;
    // At the top or bottom row the arrow key is not used and goes on to the control.
    if (event->key() == Qt::Key_Up && index > 0) {
        FRows[size_t(index - 1)]->SetFocusWart();
        return true;
    }
    if (event->key() == Qt::Key_Down && index + 1 < Count()) {
        FRows[size_t(index + 1)]->SetFocusWart();
        return true;
    }
    return false;
}

void TlistaParPol::SetLastFocusedWart() { FRows.back()->SetFocusWart(); }

void TlistaParPol::SetFocusedWart(int nr)
{
    if (nr >= 0 && nr < Count())
        FRows[size_t(nr)]->SetFocusWart();
}

void TlistaParPol::SetLastFocusedPol() { FRows.back()->SetFocusPol(); }

QList<TFilterCondition> TlistaParPol::Conditions() const
{
    QList<TFilterCondition> result;
    for (TparPola* row : FRows)
        result << row->Condition();
    return result;
}

// The qualified name is needed: a plain WhereSql would find this member instead of the free
// function.
QString TlistaParPol::WhereSql() const { return UserFilter::WhereSql(Conditions(), Offered()); }

std::unique_ptr<TListaPolCalc> TlistaParPol::WhereCalc() const { return UserFilter::WhereCalc(Conditions()); }

QString TlistaParPol::WybraneKolumny() const { return Global::FilterFieldNames(Ustawienia()); }

QString TlistaParPol::Ustawienia() const { return FilterString(Conditions()); }

void TlistaParPol::SetUstawienia(const QString& value)
{
    // Removing down to one row also makes UpdateButtons show both connectives on it again, so the
    // first Press below starts from a fresh row.
    while (FRows.size() > 1)
        RemoveRow(FRows.back());
    FRows.front()->SetpokazacZapytaj(pokazZapytaj);
    const QList<TFilterCondition> conditions = ReadFilterString(value, Offered());
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        TparPola* row = FRows.back();
        row->SetpokazacZapytaj(pokazZapytaj);
        row->SetCondition(conditions[i]);
        // The press has to append a row through RowButtonClick, which the next pass picks up as
        // FRows.back(). An empty connective counts as "and". The last condition presses nothing,
        // so two conditions give two rows.
        if (i + 1 < conditions.size())
            row->Press(conditions[i].Connective == ConnectiveOr ? 2 : 1);
    }
}

QStringList TlistaParPol::GetWarunkiFiltru() const { return DescribeConditions(Conditions()); }

void TlistaParPol::PrzelaczPola(bool normalnie)
{
    // Set before the loop, because Offered() reads it.
    jestNormalnie = normalnie;
    for (TparPola* row : FRows) {
        row->PrzelaczPola(Offered());
        if (!normalnie)
            row->FieldCombo()->model()->sort(0);
    }
}

#pragma once

#include "windows/filters/FilterCalcConditions.h"
#include "windows/filters/FilterConditions.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;
class TparPola;

// The condition rows of the filter window, stacked on their parent; always at least one.
class TlistaParPol : public QObject {
    Q_OBJECT

public:
    using TneedSizeWindowEvent = std::function<void(QObject* Sender, int count)>;

    // Raises Exception "Brak własciciela graficznego "parent=nil"" without a parent; adds the first row.
    TlistaParPol(QObject* AOwner, QWidget* parent, const QList<UserFilter::TFilterColumn>& normal,
                 const QList<UserFilter::TFilterColumn>& allColumns);
    ~TlistaParPol() override;

    int Count() const { return int(FRows.size()); }
    TparPola* Row(int index) const { return FRows.at(size_t(index)); }
    QList<UserFilter::TFilterCondition> Conditions() const;
    QString WhereSql() const;
    // The ";" list of the columns the rows use, compared columns included.
    QString WybraneKolumny() const;
    // The conditions on calculated columns, checked on the returned rows; null when there are none.
    std::unique_ptr<UserFilter::TListaPolCalc> WhereCalc() const;
    QString Ustawienia() const;
    void SetUstawienia(const QString& value);
    QStringList GetWarunkiFiltru() const;
    void PrzelaczPola(bool normalnie);
    // The value of the last row, the value of row nr (from 0), the field of the last row.
    void SetLastFocusedWart();
    void SetFocusedWart(int nr);
    void SetLastFocusedPol();
    void SetonNeedSizeWindow(TneedSizeWindowEvent event) { FonNeedSizeWindow = std::move(event); }
    // Fired when a row laid its value controls out again.
    void SetonNeedWidthWindow(std::function<void()> event) { FonNeedWidthWindow = std::move(event); }
    bool pokazZapytaj = true;

private:
    TparPola* AddRow();
    void RemoveRow(TparPola* row);
    void UpdateButtons();
    void RowButtonClick(TparPola* row, uint8_t btn);
    bool RowKeyDown(TparPola* row, QKeyEvent* event);
    void Restack();
    const QList<UserFilter::TFilterColumn>& Offered() const;

    QWidget* Fparent;
    QList<UserFilter::TFilterColumn> FNormal;
    QList<UserFilter::TFilterColumn> FAllColumns;
    bool jestNormalnie = true;
    std::vector<TparPola*> FRows;
    TneedSizeWindowEvent FonNeedSizeWindow;
    std::function<void()> FonNeedWidthWindow;
};

#pragma once

#include "windows/filters/FilterAskedValues.h"
#include "windows/filters/FilterValueControls.h"
#include "windows/forms/csEZForm.h"

#include <QWidget>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The right edges of an asked row's field label and operator caption; the values follow them.
struct TKolumnyParPolaUstaw {
    int Pole = 125;
    int Warunek = 160;
};

// One asked condition of the values window: the field's label, the operator and the value controls.
class TparPolaUstaw : public QWidget {
    Q_OBJECT

public:
    static constexpr int RowHeight = 24;

    TparPolaUstaw(QWidget* parent, const UserFilter::TFilterCondition& condition,
                  const QList<UserFilter::TFilterColumn>& offered, const TKolumnyParPolaUstaw& kolumny = {});
    // The columns in which the texts of every condition fit whole.
    static TKolumnyParPolaUstaw KolumnyDla(const QList<UserFilter::TFilterCondition>& conditions);

    // The condition with the values the controls hold now.
    UserFilter::TFilterCondition Condition() const;
    void SetEnabl(bool value);
    // Key presses of the value controls; true for a key the handler used.
    void SetOnKeyDownWart(std::function<bool(TparPolaUstaw*, QKeyEvent*)> event) { FOnKeyDownWart = std::move(event); }
    // The visible controls of value nr (1 or 2) receive the focus in turn.
    void SetFocusedNr(int nr);
    // Every visible value control in turn, while the window shows.
    void SetFocusWart();
    TFilterValueControls& Values() const { return *FValues; }
    QLabel* FieldLabel() const { return FFieldLabel; }
    QLabel* WarunekLabel() const { return FWarunekLabel; }

private:
    UserFilter::TFilterCondition FCondition;
    QList<UserFilter::TFilterColumn> FOffered;
    QLabel* FFieldLabel;
    QLabel* FWarunekLabel;
    QLabel* FWarunek2Label;
    std::unique_ptr<TFilterValueControls> FValues;
    std::function<bool(TparPolaUstaw*, QKeyEvent*)> FOnKeyDownWart;
};

// "Wartości dla których ustawić filtr": new values for the conditions of a saved filter marked "ask",
// and the search text that may replace them.
class TformaParPolUstaw : public TcsEZForm {
    Q_OBJECT

public:
    TformaParPolUstaw(QWidget* aowner, const QList<UserFilter::TFilterColumn>& aDataSet);

    QString Ustawienia() const;
    void SetUstawienia(const QString& value);
    int LiCount() const { return int(FAsked.Rows().size()); }
    int LiVisibleCount() const { return FAsked.VisibleCount(); }
    QLineEdit* Szukaj() const { return FSzukaj; }
    QList<TparPolaUstaw*> Rows() const { return FRows; }
    QPushButton* BBok() const { return FBBok; }

    // The rows move between themselves with the arrows: the form's arrow navigation leaves them alone.
    bool CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool RowKeyDown(TparPolaUstaw* row, QKeyEvent* event);
    void NeedSizeWindow(int count);
    void Zablokuj(bool jak);

    QList<UserFilter::TFilterColumn> FOffered;
    UserFilter::TAskedFilter FAsked;
    QList<TparPolaUstaw*> FRows;
    QWidget* FPanel1;
    QLabel* FSzukajLabel;
    QLineEdit* FSzukaj;
    QScrollArea* FSBpol;
    QWidget* FRowsHost;
    QWidget* FPanel2;
    QPushButton* FBBok;
    QPushButton* FBBcancel;
    QPushButton* FBBpomoc;
    // The width of the rows: the window is as wide, with the scroll bar when they scroll.
    int FSzerokoscWierszy;
};

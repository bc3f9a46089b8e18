#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class TDateEdit;

// The value type of the range panel.
enum typOkrft { ftmstring, ftmdatetime, ftminteger, ftmfloat, ftmsmallint, ftmcurrency, ftmbcd };
// The way of entry: a range from-to, or an enumeration of values and sub-ranges.
enum typzakres { od_do, wyliczeniowy };

// A panel for one filter condition: a range "Od" .. "Do", or an enumeration such as 1;3..5;7 typed into
// one edit ("Zakres"), switched by two radio buttons unless one way is forced. Date values get a
// calendar button at the right end of every edit. The condition is one text: lower ".." upper, "*" for
// an open end; items separated by ";" or "," (";" only for the decimal types).
class Tzakres : public QFrame {
    Q_OBJECT

public:
    using TPanelNotifyEvent = std::function<void(QObject* sender)>;

    explicit Tzakres(QWidget* parent = nullptr);
    ~Tzakres() override;

    bool CaseSensitive() const { return fcase; }
    void SetCaseSensitive(bool value) { fcase = value; }
    typOkrft TypDanych() const { return FtypDanych; }
    void SetTypDanych(typOkrft value);
    typzakres Zakres() const { return fzakres; }
    void SetZakres(typzakres value);
    int LeftEdit() const { return fleftedit; }
    void SetLeftEdit(int value);
    int WidthEdit() const { return fwidthedit; }
    void SetWidthEdit(int value);
    int LeftRadio() const { return fleftradio; }
    void SetLeftRadio(int value);
    int LeftOpis() const { return fleftopis; }
    void SetLeftOpis(int value);
    bool Sprawdzac() const { return fsprawdzac; }
    void SetSprawdzac(bool value);
    bool onlyciagly() const { return fonlyciagly; }
    void Setonlyciagly(bool value);
    bool onlyzakres() const { return fonlyzakres; }
    void Setonlyzakres(bool value);
    QString Dotext() const;
    void SetDotext(const QString& value);
    QString Odtext() const;
    void SetOdtext(const QString& value);
    QString Zatext() const;
    void SetZatext(const QString& value);
    QString Opis() const { return fopis; }
    void SetOpis(const QString& value);
    int widthzakres() const { return fwithzakres; }
    void Setwidthzakres(int value);

    QString Warunek();
    void SetWarunek(const QString& value);
    bool JestBlad();
    void SetJestBlad(bool value) { ferror = value; }
    bool test();
    // The type from a field-type code: 1 text, 2 yes/no, 3 integer, 6 float, 7 currency, 8 BCD, 11 date.
    void ustawtyp(int code);
    // The condition restricts something.
    bool jestzakres();
    void HideSpec();
    void ShowSpec();
    void rysujtrojkaty();

    // One value checked and normalised in place.
    bool sprawdz_poprawnosc(QString& value);
    // True when a range from lower to upper can be met; a bound that does not convert is left to its own
    // check, so leaving one edit never fails on the text of the other.
    bool sprawdz_zakres(const QString& lower, const QString& upper);
    // The number of separators that follow one another from the 1-based position.
    void ominsep(const QString& text, int position, int& count) const;

    TPanelNotifyEvent OnKeyEnterExit;

    QRadioButton* radod = nullptr;
    QRadioButton* radza = nullptr;
    QLabel* labDo = nullptr;
    QLabel* labopis = nullptr;
    QLabel* labod = nullptr;
    QLabel* labza = nullptr;
    QLineEdit* editod = nullptr;
    QLineEdit* editdo = nullptr;
    QLineEdit* editza = nullptr;
    TDateEdit* dataeditod = nullptr;
    TDateEdit* dataeditdo = nullptr;
    TDateEdit* dataeditza = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnterRange();
    void EnterEnumeration();
    void DateButtonChanged(TDateEdit* button, QLineEdit* edit);
    void PlaceEdits();
    void Layout();
    void ShowDateButtons();
    // The checks run when an edit is left and by test.
    void CheckLower();
    void CheckUpper();
    void CheckEnumeration();
    void MarkError(QLineEdit* edit, int start, int length);
    bool IsSeparator(QChar c) const;

    bool fczysprzewnetrzne = false;
    bool wyswietlac = false;
    Global::zbZnakow zbior;
    bool fsprawdzac = false;
    QString fopis;
    int fleftopis = 8;
    int fwysopisu = 0;
    int fleftradio = 8;
    bool fonlyciagly = false;
    bool fonlyzakres = false;
    int fleftedit = 70;
    int fwidthedit = 380;
    typOkrft FtypDanych = ftmstring;
    QString ftext;
    bool fcase = false;
    typzakres fzakres = od_do;
    bool fblad = false;
    bool ferror = false;
    int fwithzakres = 56;
    bool testerror = false;
    bool FLayingOut = false;
};

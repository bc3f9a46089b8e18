#pragma once

#include "foundation/forms/XPForm.h"
#include "platform/rtl/Currency.h"

#include <QList>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TKalkulator;
class TQEdit;
class TSlownikBtn;
class TcalcStringGrid;
class TobNotaOdsetkowa;
class TvhReszta;

// Which page the calculator opens on.
enum TRodzjaPokazania : uint8_t { rpJakPoprzednio, rpSumator, rpArkusz, rpReszta, rpNota };

// "Kalkulator": the desktop's pocket calculator with a summing tape, a sheet of formulas, the change of a
// payment and the interest note, sharing one total. The program makes one instance (Fkalk) from a
// descendant that supplies the interest-note model.
class TFkalk : public TXPForm {
    Q_OBJECT

public:
    static constexpr int WierszeSumatora = 17;
    static constexpr int WierszeArkusza = 17;
    static constexpr int WierszeReszty = 14;
    static constexpr int WierszeNoty = 15;

    explicit TFkalk(QWidget* AOwner = nullptr);
    ~TFkalk() override;

    // The interest-note model of the installation, or null; asked once, the form frees it.
    virtual std::unique_ptr<TobNotaOdsetkowa> CreateObNotaOdsetkowa() = 0;
    virtual void PrzygotujPokazanie(bool APrzepisz, int ALeft, int ATop, const QList<Currency>& AWartosci,
                                    TRodzjaPokazania ATyp);
    virtual void UstawPolozenie(int ALeft, int ATop);

    // The status panel's text.
    QString Status() const;
    int32_t PREC = 2;
    bool CanSelectA = true;
    int32_t ActiveSG = 0;
    // Handed back exactly, as the amount fields take it.
    Currency Wynik;

    TcalcStringGrid* SG;
    TcalcStringGrid* SGA;
    TcalcStringGrid* SG_Reszta;
    TcalcStringGrid* SG_Nota;
    TKalkulator* Kalkulator;
    std::unique_ptr<TvhReszta> obReszta;
    TobNotaOdsetkowa* ObNotaOdsetkowa() const { return FObNotaOdsetkowa.get(); }

    QTabBar* TabSet1;
    QStackedWidget* Notebook1;
    QLabel* L_Razem;
    TQEdit* QE_suma;
    TQEdit* QE_KwDoZaplaty;
    TQEdit* QE_KwWplacona;
    QLineEdit* E_RodzajOdsetek;
    TSlownikBtn* SlB_RodzajOdsetek;
    QLabel* SB_Info;
    QToolButton* SB_Okno;
    QToolButton* SB_Opcje;
    QMenu* PM_Okno;
    QMenu* PM_Opcje;
    QMenu* MI_Precyzja;
    QAction* AE_Wyczysc;
    QAction* A_PrzepiszDoSumatora;
    QAction* AI_ZamknijPrzepisz;
    QAction* AI_Zamknij;
    QAction* AE_PokazWzorNoty;
    QList<QAction*> MI_Precyzje;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UtworzKomponenty();
    void UtworzAkcje();
    void UtworzSiatki();
    void ZapewnijNote();
    void ZmianaStrony(int ATab);
    // The field of the current page that takes the keys.
    QWidget* PoleStrony() const;
    void Komunikat(bool ABlad, const QString& ATekst);
    // An amount or a total beyond the range of amounts: a beep and the amount fields' message.
    void ZakresPrzekroczony();
    // Takes back the range's message once the computation it came from fits again.
    void ZakresWporzadku();
    // The total, or the range's message in its place.
    void UstawSume(std::optional<Currency> ASuma);

    // The tape.
    void SG_KeyPress(char16_t& Key);
    // Types the key into the amount's editor through the numeric filter, at the caret.
    // False, with the editor as it was, when the key would take the amount beyond the range.
    bool FiltrujKwote(char16_t AKey);
    void SG_KeyDown(int& Key);
    bool SG_SelectCell(int ACol, int ARow);
    void SG_Uklad();
    void SG_Suma();
    void SG_Pokaz(int AZaznaczonaKol, int AZaznaczonyWiersz);
    void SG_DodajWiersz();
    // The sheet.
    void SGA_KeyPress(char16_t& Key);
    bool SGA_SelectCell(int ACol, int ARow);
    bool SGA_Enter();
    void SGA_Suma();
    // The change.
    void PoliczReszte();
    // The interest note.
    void OdswiezNote(bool AWybor);
    void PoliczWierszNoty(int ARow);
    void SG_Nota_KeyPress(char16_t& Key);
    bool SG_Nota_SelectCell(int ACol, int ARow);
    void PokazWzorNoty();

    void Wyczysc();
    void PrzepiszDoSumatora();
    void ZamknijPrzepisz();
    void UstawPrecyzje(int APrecyzja);

    std::unique_ptr<TobNotaOdsetkowa> FObNotaOdsetkowa;
    bool FNotaUtworzona = false;
    bool FObNotaOdsetkowaAdded = false;
    // The page's total; none while it lies beyond the range of amounts.
    std::optional<Currency> FSuma;
    bool FKomunikatZakresu = false;
};

// The program's calculator; null where it was never made.
extern TFkalk* Fkalk;

// Shows the calculator on the page it had last.
void PokazKalkulator();
// Shows it with "Zamknij i przepisz"; true with AWynik after OK. The window opens centred.
bool PokazKalkulatorPrzepisz(int ALeft, int ATop, Currency& AWynik, const QList<Currency>& AWartosci,
                             TRodzjaPokazania ATyp);
// Lets the base windows open the calculator through their hooks.
void ZainstalujKalkulatorWOknach();

#pragma once

#include "foundation/messages/uKomunikatyQOR.h"

#include <QPixmap>
#include <QPushButton>

class QCheckBox;
class QLabel;
class QTextEdit;
class QTimer;

// The program's button glyphs by resource name ("NBBOK", "NBBCANCEL", ..., "NBARCHIW"): loaded on first
// use, shared by every button and released when the application ends. Null for an unknown name.
QPixmap KomGlyph(const QString& resourceName);

// A push button whose kind brings the program's own glyph for that kind.
class TBitBtnKom : public QPushButton {
    Q_OBJECT

public:
    enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

    explicit TBitBtnKom(QWidget* parent);

    TBitBtnKind Kind() const { return FKind; }
    // bkCustom clears the glyph.
    void SetKind(TBitBtnKind value);
    // A glyph outside the kinds, by resource name.
    void SetGlyph(const QString& resourceName);
    bool HasGlyph() const { return !icon().isNull(); }

private:
    TBitBtnKind FKind = bkCustom;
};

// The message window: built for one message, shown modally, answered by a button or by the countdown.
class TfKomunikat : public ITKomunikatyForm {
    Q_OBJECT

public:
    explicit TfKomunikat(QWidget* parent = nullptr);

    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                          TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                          const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox, int aCzas,
                          const TArrayKDodIkony& aIkony, int aRozmiarProc, const QString& aWndCaption) override;
    TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                          TKomButtonType aDomyslnyPrzycisk, const QString& aOpisDodPrzyciskow,
                          const QList<TKomKDodIkona>& aIkony, TKomRodzajOkna aRodzajOkna,
                          const QString& aOpisCheckBox, int aCzas, int aRozmiarProc) override;

public slots:
    // One second of the countdown; at 0 the window closes with the answer it holds.
    void Timer();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Buduj(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski, TKomButtonType aDomyslnyPrzycisk,
               TKomRodzajOkna aRodzajOkna, const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox,
               int aCzas, const TArrayKDodIkony& aIkony, int aRozmiarProc, const QString& aWndCaption);
    // Places the buttons in the row and returns the row's width.
    int DodajPrzyciski(const QList<TKomButtonType>& aPrzyciski, TKomButtonType aDomyslnyPrzycisk,
                       const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox, const TArrayKDodIkony& aIkony,
                       int aRozmiarProc);
    void UlozTekst(int przyciskow);
    void UlozPanele(TKomRodzajOkna aRodzajOkna, int szerokoscRzedu);
    void PokazModalnie();
    bool OknoCloseQuery() const;
    void OknoActivate();
    void PrzyciskClick(const TBitBtnKom* sender);
    void UstawTytul();

    int czas = 0;
    bool NacisnietoPrzycick = false;
    QCheckBox* wCheckBox = nullptr;
    TBitBtnKom* button = nullptr;
    // The button Escape presses: "Anuluj", else "Nie", else the OK of a message with no other button.
    TBitBtnKom* FPrzyciskEsc = nullptr;
    // A choice among extra buttons alone: Escape closes it with none of them chosen.
    bool FTylkoDodatkowe = false;
    bool potwierdzenie = false;
    TKomButtonType odpowiedz = TKomButtonType::kOK;

    QLabel* Image = nullptr;
    QTextEdit* RichEdit = nullptr;
    QWidget* PanelTekst = nullptr;
    QWidget* PanelCheckBox = nullptr;
    QWidget* PanelPrzyciski = nullptr;
    QWidget* RzadPrzyciskow = nullptr;
    QTimer* FTimer = nullptr;
    QString FTytul; // the caption without the countdown
    int FWysokoscLinii = 12;
    int FWysokoscPrzyciskow = 0;
};

// Makes TfKomunikat the message window of the program. Programs with a user call it at start-up;
// programs without one (the report server) never do, so that no message waits for an answer.
void RegisterTfKomunikat();

#pragma once

#include <QFrame>
#include <QPointer>
#include <cstdint>

class QAbstractButton;
class QPushButton;

// The modifiers a synthesised key is sent with.
enum TShiftVirtualStateFlag : uint8_t { svsShift = 1, svsAlt = 2, svsAltR = 4, svsCtrl = 8 };
using TShiftVirtualState = uint8_t;
// The on-screen keyboard's modifier state.
enum TKeyTypFlag : uint8_t { ktCaps = 1, ktShift = 2, ktCtrl = 4, ktAltL = 8, ktAltGr = 16 };
using TKeyTyp = uint8_t;

// Types one key, given by its Windows virtual-key code, into a widget: the key events go to that widget
// only. The characters come from the keyboard's own Polish layout (AltGr letters included), since a
// synthesised event carries no system layout; Caps Lock is the latched state the caller hands over.
class TVirtualKey {
public:
    static void SendKey(QWidget* Target, uint16_t VirtualKey, TShiftVirtualState Shift, bool ACapsLock = false);
    // The character the key gives; empty for keys that type none.
    static QString Znak(uint16_t VirtualKey, TShiftVirtualState Shift, bool ACapsLock);
    static int QtKey(uint16_t VirtualKey, const QString& AZnak);
};

// The on-screen keyboard: five rows of keys with a Polish layout, typing into Target. Shift, Ctrl and Alt
// act for one key; Caps and AltGr stay until pressed again.
class TfrKlawiatura : public QFrame {
    Q_OBJECT

public:
    static constexpr int Szerokosc = 800;
    static constexpr int Wysokosc = 294;

    explicit TfrKlawiatura(QWidget* AOwner = nullptr);

    QWidget* Target() const { return fTarget; }
    void SetTarget(QWidget* value) { fTarget = value; }
    TKeyTyp KeyTyp() const { return fKeyTyp; }
    // Every key button runs this with its code.
    void SB_Click(uint16_t ATag);
    // The (first) key sending the code.
    QAbstractButton* Klawisz(uint16_t AVirtualKey) const;

private:
    void Przelacz(TKeyTypFlag AFlaga);
    void OpiszKlawisze();
    TKeyTyp fKeyTyp = 0;
    QPointer<QWidget> fTarget;
    QList<QPushButton*> FKlawisze;
};

// The keyboard's holder in a touch panel.
class TPanelKlawiatura : public QFrame {
    Q_OBJECT

public:
    explicit TPanelKlawiatura(QWidget* AOwner = nullptr);

    QWidget* Target() const { return FRamka->Target(); }
    void SetTarget(QWidget* value) { FRamka->SetTarget(value); }
    TfrKlawiatura* Ramka() const { return FRamka; }
    QAbstractButton* Klawisz(uint16_t AVirtualKey) const { return FRamka->Klawisz(AVirtualKey); }

private:
    TfrKlawiatura* FRamka;
};

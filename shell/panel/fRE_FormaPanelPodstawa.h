#pragma once

#include "foundation/forms/XPForm.h"

#include <cstdint>

class QPushButton;
class QVBoxLayout;
class TKlawiaturaEkranowa;

// How a touch panel was left.
enum TReturnActionPanel : uint8_t { rapNone, rapRight, rapCent, rapLeft, rapOk };

// The base of the touch-screen windows: a full-screen panel whose controls stand in P_Srodek, with three
// large buttons below (left, centre, right) and an on-screen keyboard that the program shows on demand.
class TfRE_FormaPanelPodstawa : public TXPForm {
    Q_OBJECT

public:
    explicit TfRE_FormaPanelPodstawa(QWidget* AOwner = nullptr);

    // Shows the panel modally and tells which way it was left.
    TReturnActionPanel ShowPanel();
    // The modal show, full screen.
    int ShowModal() override;
    // Runs each time the panel becomes the active window.
    virtual void FormActivate();

    // The buttons set the panel's result unless one is set already.
    virtual void SB_RightClick();
    virtual void SB_LeftClick();
    virtual void SB_CentClick();

    // A message; the scanner's input is off while it stands, so a scan does not answer it.
    void ShowKomunikat(const QString& AText, int ASize);
    // Shows the on-screen keyboard, or removes it when it is shown.
    void ToggleKlawiatura();

    TReturnActionPanel ReturnActionPanel() const { return fReturnActionPanel; }
    // Whether the panel takes the scanner's input now.
    bool WejscieSkanera() const { return FWejscieSkanera; }
    void SetWejscieSkanera(bool value) { FWejscieSkanera = value; }
    // The shown on-screen keyboard, null when none is.
    TKlawiaturaEkranowa* Klawiatura() const { return FKlawiatura; }

    QWidget* P_Srodek;
    QPushButton* SB_Left;
    QPushButton* SB_Cent;
    QPushButton* SB_Right;

protected:
    bool event(QEvent* event) override;

    TReturnActionPanel fReturnActionPanel = rapNone;

private:
    void UstawWynik(TReturnActionPanel AWynik);

    QVBoxLayout* FUklad;
    TKlawiaturaEkranowa* FKlawiatura = nullptr;
    bool FWejscieSkanera = true;
};

#pragma once

#include "platform/rtl/DateTime.h"

#include "foundation/forms/XPForm.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <vector>

// One measured span (a day fraction) and what it measured.
struct TPomiar {
    TDateTime Czas;
    QString Opis;
};

// Measures and lists elapsed times for tuning; one instance serves the whole process (Stoper()).
class Tstoper {
public:
    static constexpr int32_t MaxPomiarow = 10000;

    // Nested starts: only the outermost one clears the measurements and takes the start time.
    void Start(bool aNowyStart = false);
    // Stores the span since the start (or the previous stop) while there is room; returns it.
    TDateTime Stop();
    void StopS(const QString& opis);
    // Ends one nesting level and, at the outer level (or forced), shows the results window.
    void Show(bool aWymus = false);
    // Ends one nesting level and, at the outer level, appends the measurements to the log file; an
    // empty name means StoperLog.txt in the user's own folder (KatalogUzytkownika::Wlasny).
    void AppendToLog(const QString& ALogFileName = QString(), int32_t AStopAfterSteps = 0);

    // "01 g 02 m 03,004 s.", "1 m 05,500 s.", "5,123 s.".
    static QString czasToStr(TDateTime aCzas);
    // The text AppendToLog adds for the measurements.
    QString TekstLogu() const;

    const std::vector<TPomiar>& Pomiary() const { return FPomiary; }
    int32_t NrLog = 0;
    bool fRejestruj = true;
    int32_t fCallCount = 0;

private:
    TDateTime Zmierz(const QString& aOpis);

    std::vector<TPomiar> FPomiary;
    int32_t FNastepny = 1;
    TDateTime FStart;
};

Tstoper& Stoper();

// The results: a grid of number, time and description, or the same as text, and the total.
class TfStoperWyniki : public TXPForm {
    Q_OBJECT

public:
    explicit TfStoperWyniki(const std::vector<TPomiar>& aPomiary, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
};

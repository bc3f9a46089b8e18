#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class TDataSet;

// What the data grid reaches of the windows above it: the "Podaj" prompts of its finger search, the copy
// dialog and the identifier-values window. The window framework fills them (see the common dialogs); an
// empty prompt hook answers as a cancelled dialog, an empty copy hook as a dialog choosing the current row.
struct TKrDBGridHooks {
    std::function<bool(const QString& ALabel, int32_t& AValue, int32_t AMin, int32_t AMax, bool ASelectAll)>
        CzytajInteger;
    // ARange is the range rule of the amount prompt (0 within the limits, 1 above zero, 2 not zero).
    std::function<bool(const QString& ALabel, Currency& AValue, uint8_t APrecision, Currency AMin, Currency AMax,
                       uint8_t ARange, bool AKeepFirstChar, bool ASelectAll)>
        CzytajCurrency;
    std::function<bool(const QString& ALabel, TDateTime& ADate, TDateTime AMinDate, TDateTime AMaxDate)> CzytajDate;
    // The copy dialog: "Zaznaczone" offered when AActiveSelected; the answer is the range (-1 cancelled, 0
    // the current row, 1 the marked rows, 2 all rows) with the headers choice in ACopyHeaders.
    std::function<int(QWidget* AParent, bool AActiveSelected, bool& ACopyHeaders)> KopiowanieDoSchowka;
    std::function<void(TDataSet* ADataSet, const QString& AWindowId, const QString& AStoredDir)> ShowValuesOfFields;
    // The forms' keyboard-navigation switch, which the attribute editor turns off while it needs Enter and the
    // arrows; the forms fill it, so it stays empty while no navigating form exists.
    std::function<bool()> FormNavigationEnabled;
    std::function<void(bool AEnabled)> SetFormNavigationEnabled;
};

extern TKrDBGridHooks KrDBGridHooks;

// A window that remembers its position under an id: the identifier-values window shows its id and
// settings file.
class IKrDBGridOwnerWindow {
public:
    virtual ~IKrDBGridOwnerWindow() = default;
    virtual int32_t WindowId() const = 0;
    virtual QString PropSaverProfileFile() const = 0;
};

// Calls ShowValuesOfFields for the data of a grid with the id and settings file of the window that holds the
// grid ("Brak" for both outside such a window).
void ShowValuesOfFieldsOfGrid(const QWidget& grid, TDataSet* data);

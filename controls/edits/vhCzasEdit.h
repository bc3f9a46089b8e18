#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace vhCzasEdit {
// 24-hour clock, unlimited clock, decimal hours, seconds.
enum TvhRodzaj : uint8_t { rCzas24h, rCzas, rIloscGodz, rIloscSekund };
} // namespace vhCzasEdit

// A time that TvhCzasEdit cannot hold: more than 596523:14:07 either way.
class ECzasPozaZakresem : public ERangeError {
public:
    // aCzas: the time as it was given, for the message.
    explicit ECzasPozaZakresem(const QString& aCzas);
};

// A time held as a signed count of seconds and shown in one of four kinds. Typing alone does not change
// the value: it is read from the text when the edit is left. A time beyond what the count holds is
// refused with ECzasPozaZakresem by every setter and conversion; on leaving, the edit says so and keeps
// the focus and its previous value.
class TvhCzasEdit : public QLineEdit {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TvhCzasEdit(QWidget* parent = nullptr);

    vhCzasEdit::TvhRodzaj RodzajCzasu() const { return FRodzajCzasu; }
    void SetRodzajCzasu(vhCzasEdit::TvhRodzaj value);
    bool UzyjWlasnychKolorow() const { return FUzyjWlasnychKolorow; }
    void SetUzyjWlasnychKolorow(bool value) { FUzyjWlasnychKolorow = value; }
    bool SecondActive() const { return FSecondActive; }
    void SetSecondActive(bool value);

    int32_t Czas() const { return FCzas; }
    void SetCzas(int32_t value);
    Currency Numeric() const { return SecondsToHours(FCzas); }
    void SetNumeric(Currency value) { SetCzas(HoursToSeconds(value)); }
    QString ValueText() const { return FormatSeconds(FCzas); }
    void SetValueText(const QString& value) { SetCzas(ParseText(value)); }
    TDateTime DateTime() const { return SecondsToDateTime(FCzas); }
    void SetDateTime(TDateTime value) { SetCzas(DateTimeToSeconds(value)); }
    // The date-time of a text, without touching the edit.
    TDateTime getTime(const QString& aValueText) const { return SecondsToDateTime(ParseText(aValueText)); }

    static Currency SecondsToHours(int32_t seconds);
    int32_t HoursToSeconds(Currency hours) const;
    static TDateTime SecondsToDateTime(int32_t seconds);
    static int32_t DateTimeToSeconds(TDateTime value);
    int32_t ParseText(const QString& value) const;
    QString FormatSeconds(int32_t seconds) const;

    TNotifyEvent OnExit;

protected:
    // Called first when the edit loses the focus.
    virtual void BeforeExit();

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowValue();

    int32_t FCzas = 0;
    vhCzasEdit::TvhRodzaj FRodzajCzasu = vhCzasEdit::rCzas24h;
    bool FUzyjWlasnychKolorow = false;
    bool FSecondActive = false;
};

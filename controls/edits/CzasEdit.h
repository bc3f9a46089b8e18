#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace CzasEdit {
// A time of day or a count of hours.
enum TvhRodzaj : uint8_t { rCzas24h, rIloscGodz };
} // namespace CzasEdit

// Standard entry, or the last two typed digits are the minutes.
enum TsrRodzWpisywania : uint8_t { rwStandardowy, rwDwaMiejscOdKonMin };

// A time hh:mm as a time of day or as a count of hours, optionally capped. It holds no value of its
// own: the value is always read from the text; as a number it is decimal hours (1:30 is 1.5).
class TCzasEdit : public QLineEdit {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TCzasEdit(QWidget* parent = nullptr);

    CzasEdit::TvhRodzaj RodzajCzasu() const { return FRodzajCzasu; }
    void SetRodzajCzasu(CzasEdit::TvhRodzaj value);
    TsrRodzWpisywania RodzajWpisywania() const { return FRodzajWpisywania; }
    void SetRodzajWpisywania(TsrRodzWpisywania value) { FRodzajWpisywania = value; }
    bool UzyjWlasnychKolorow() const { return FUzyjWlasnychKolorow; }
    void SetUzyjWlasnychKolorow(bool value) { FUzyjWlasnychKolorow = value; }
    bool MaxIlosc() const { return FMaxIlosc; }
    void SetMaxIlosc(bool value) { FMaxIlosc = value; }
    uint16_t MaxIloscGodzin() const { return fMaxIloscGodzin; }
    void SetMaxIloscGodzin(uint16_t value);

    Currency Numeric();
    void SetNumeric(Currency value);
    QString ValueText() const { return NormalizeText(text()); }
    void SetValueText(const QString& value) { setText(NormalizeText(value)); }
    TDateTime DateTime();
    void SetDateTime(TDateTime value);

    // The canonical text hh:mm of a typed text; empty when it cannot be read.
    QString NormalizeText(const QString& value) const;

    TNotifyEvent OnExit;

protected:
    // Called first when the edit loses the focus.
    virtual void BeforeExit();
    virtual bool EditReadOnly() const { return isReadOnly(); }
    // The value was changed by a step key rather than by typing.
    virtual void Stepped() {}

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool AcceptsChar(QChar typed) const;
    void NormalizeInPlace();

    CzasEdit::TvhRodzaj FRodzajCzasu = CzasEdit::rCzas24h;
    bool FUzyjWlasnychKolorow = false;
    bool FMaxIlosc = false;
    uint16_t fMaxIloscGodzin = 999;
    TsrRodzWpisywania FRodzajWpisywania = rwStandardowy;
};

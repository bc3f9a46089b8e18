#pragma once

#include "platform/rtl/StringList.h"

#include <QString>
#include <functional>
#include <memory>

// Collects message lines and writes them to a dated file in the folder "Log" beside the executable.
class TObsKomDoPliku {
public:
    using TNotifyEvent = std::function<void(TStringList&)>;

    TObsKomDoPliku();
    // Writes the lines that are still collected.
    ~TObsKomDoPliku();
    TObsKomDoPliku(const TObsKomDoPliku&) = delete;
    TObsKomDoPliku& operator=(const TObsKomDoPliku&) = delete;

    // Writes the collected lines to a new log file and clears the list; nothing without lines. File
    // errors are logged, not raised: collecting must not stop the work it records.
    void ZapiszDoPliku();
    // Writes the one text to a new log file; file errors raise EInOutError.
    void ZapiszDoPliku(const QString& ATresc);

    TStringList& ListaKomunikatow() const { return *FListaKomunikatow; }
    void SetListaKomunikatow(std::unique_ptr<TStringList> value);
    const TNotifyEvent& OnChangeListaKomunikatow() const { return FOnChangeListaKomunikatow; }
    void SetOnChangeListaKomunikatow(const TNotifyEvent& value);

    QString SciezkaPliku() const { return FSciezkaPliku; }
    // The file a write started now goes to: the date, a blank, the time with "-" for ":", ".txt". When
    // that file is there already, the write takes the first free of "... (2).txt", "... (3).txt" and so on.
    QString NazwaPliku() const;

private:
    void Zapisz(const QString& aTekst) const;

    QString FSciezkaPliku;
    std::unique_ptr<TStringList> FListaKomunikatow;
    TNotifyEvent FOnChangeListaKomunikatow;
};

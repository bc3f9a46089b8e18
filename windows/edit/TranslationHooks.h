#pragma once

#include <QString>
#include <QVariant>

// The program-wide data-translation manager the edit windows offer translation through. The data
// exchange installs it; without one, edit windows never offer translation.
class ITranslationMgr {
public:
    virtual ~ITranslationMgr() = default;

    // Any of the ";"-separated tables can be translated.
    virtual bool MoznaTlumaczycDlaTabeli(const QString& TableNames) = 0;
    virtual void Prepare(const QString& TableName, int RowId, int Mode, const QVariant& SecondKey) = 0;
    // Rows were prepared.
    virtual bool GetPrepared() = 0;
    // Opens the translation editor for the prepared rows when translation is switched on.
    virtual bool Run(bool ReadOnly) = 0;
    // The two key columns of the table are swapped.
    virtual bool CzyOdwrocicKolejnoscColumn(const QString& IdColumns) = 0;
};

// Not owned; null until the data exchange installs its manager.
extern ITranslationMgr* TranslationMgr;

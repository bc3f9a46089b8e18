#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;
class TWholeFile;

enum TXMLStringFormat : uint8_t {
    txmlsfX,
    txmlsfA_Z,
    txmlsf0_9,
    txmlsfA_Z_0_9,
    txmlsf_MINUS_0_9,
    txmlsf_MINUS_POINT_0_9
};

enum TXMLDateTimeFormat : uint8_t {
    txmldtfCCYY_MM_DD,
    txmldtfCCYY_MM_DD_HH_MM,
    txmldtfHH_MM,
    txmldtfYYYY_MM_DD_T_HH_MM_SS
};

enum TXMLCurrencyFormat : uint8_t { txmlcf_point, txmlcf_coma };

// An XML document read from or written to files and streams, navigated by simple path queries
// ("A/B[2]/C": element names with 1-based indexes). An element's attributes come before its child nodes
// wherever its nodes are taken in order.
class TXMLSter {
public:
    explicit TXMLSter(const QString& aCharsetEncoding);

    // Reads and parses a file; false with LastError for a missing or empty file. Text before the first
    // "<" is skipped (the file stays as it is). A parse error is recorded and raised.
    bool CzytajPlik(const QString& aPlik);
    bool CzytajZeStrumienia(QIODevice* aStream);
    const QString& LastError() const { return FLastError; }
    bool Parsed() const { return FParsed; }
    bool ChangeChar1310ToSpace() const { return FChangeChar1310ToSpace; }
    void SetChangeChar1310ToSpace(bool value) { FChangeChar1310ToSpace = value; }
    void ClearDocXML();

    QDomElement GetRoot() const { return docXML.documentElement(); }
    QDomElement GetChildByNameIndex(const QString& AName, const QDomElement& AElement, int AIndex) const;
    QDomElement GetNextChildByName(const QDomElement& AElement) const;
    QDomElement GetChildByNameAtr(const QString& AName, const QDomElement& AElement, const QString& AAtr) const;
    QDomElement GetChildByNameAtrAtrValue(const QString& AName, const QDomElement& AElement, const QString& AAtr,
                                          const QString& AtrValue) const;
    int IleGalezi(const QDomElement& AEl, const QString& AZapytanie) const;
    static QString ElementName(const QDomNode& AElem);
    // Raises ERangeError when the arrays differ in length.
    static QString BudujZapytanie(const QStringList& ATab, const QList<int>& ATabIndexes);

    QString DajWartosc(const QDomElement& AEl, const QString& AZapytanie) const;
    QString DajWartoscAtr(const QDomElement& AEl, const QString& AZapytanie, const QString& AAtr) const;
    QString DajWartoscByAtr(const QDomElement& AEl, const QString& AZapytanie, const QString& aAtr) const;
    QString DajWartoscByAtrAndAtrValue(const QDomElement& AEl, const QString& AZapytanie, const QString& aAtr,
                                       const QString& aAtrValue) const;
    // Eight digits yyyymmdd read part by part; the reading stops at the first part that cannot be set.
    static TDateTime DateFromXML(const QString& ADataStr);
    static Currency CurrFromXML(const QString& AWart);

    QDomElement AddElementToDocXML(const QString& AElementName, QDomElement AParent);
    // Does nothing and answers no element: attributes are written with ZapiszAtr.
    QDomElement AddAtributeToDocXML(const QString& AElementName, QDomElement AParent);
    QDomElement RemoveElementToDocXML(QDomElement AElement, QDomElement AParent);
    void ZapiszWartosc(QDomElement AEl, const QString& AValue);
    void ZapiszWartoscF(QDomElement AEl, int AValue);
    void ZapiszWartoscF(QDomElement AEl, const QString& AValue, TXMLStringFormat AFormat, int ALength);
    void ZapiszWartoscF(QDomElement AEl, TDateTime AValue, TXMLDateTimeFormat AFormat);
    // Raises ERangeError for decimals outside 0..127.
    void ZapiszWartoscF(QDomElement AEl, Currency AValue, TXMLCurrencyFormat AFormat, int ADecimalLength);
    void ZapiszAtr(QDomElement AEl, const QString& AName, const QString& AValue);
    // Writes the declaration naming the encoding and the document; raises EInOutError when writing fails.
    bool ZapiszDoPlik(const QString& APlik, const QString& ACharsetEncoding);
    bool ZapiszDoStream(QIODevice* AStream, const QString& ACharsetEncoding);

    // Texts of the value formats.
    static QString FormatString(const QString& AValue, TXMLStringFormat AFormat);
    static QString FormatDateTime(TDateTime AValue, TXMLDateTimeFormat AFormat);
    static QString FormatCurrency(Currency AValue, TXMLCurrencyFormat AFormat, int ADecimalLength);

    QDomDocument docXML;
    QDomElement actualEl;

private:
    // The element a query leads to from AEl; null when a step does not resolve.
    QDomElement Follow(const QDomElement& AEl, const QString& AZapytanie) const;
    bool Parse(const QByteArray& AData, const QString& ASource);

    QString FLastError;
    QString FCharsetEncoding;
    bool FParsed = false;
    bool FChangeChar1310ToSpace = false;
};

// Writes an XML document in UTF-8 element by element straight to a device, for documents too large to build in
// memory first. The bytes are those ZapiszDoPlik writes for the same document built with TXMLSter: the
// declaration, one space of indent per level, characters XML forbids dropped, the same references. An element
// holds either one text or child elements, and its attributes follow its opening, in the order given; other
// orders raise an exception.
class TXMLSterWriter {
public:
    // Raises EInOutError whenever the device refuses bytes.
    explicit TXMLSterWriter(QIODevice* aDevice);
    // Into a file made whole or not at all; its failures name the file.
    explicit TXMLSterWriter(TWholeFile& aFile);
    TXMLSterWriter(const TXMLSterWriter&) = delete;
    TXMLSterWriter& operator=(const TXMLSterWriter&) = delete;

    void Open(const QString& aName);
    void Attribute(QStringView aName, QStringView aValue);
    void Attribute(QStringView aName, qint64 aValue);
    // The element's text, also an empty one: "<a></a>" rather than "<a/>".
    void Text(QStringView aValue);
    void Close();
    // Closes the elements still open and writes what is left to the device.
    void Finish();

private:
    struct TOpenElement {
        QString Name;
        bool HasContent;
        bool HasText;
    };

    // Room for aBytes more bytes at the end of the buffer; answers where they start.
    char* Reserve(qsizetype aBytes);
    void Commit(const char* aEnd);
    void Put(QStringView aText);
    void StartAttribute(QStringView aName);
    void EndStartTag();
    void Flush();

    QIODevice* FDevice = nullptr;
    TWholeFile* FFile = nullptr;
    QByteArray FBuffer;
    std::vector<TOpenElement> FOpen;
    bool FStartTagOpen = false;
};

/*
 * A recursive-descent reader of form text with one token of lookahead. Next() cuts the token at
 * FPos into FToken; ReadObject, ReadProperty and ReadValue start with FToken on their first token
 * and leave it on the first one after what they read. They call each other for nested objects,
 * lists and collections, while TLevel counts the depth. No tree is built: the results are the form
 * class and the FOnBinary calls made on the way, so binaries that come before an error have
 * already been handed over when Parse throws.
 */
#include "controls/images/FormText.h"

#include "platform/rtl/Exception.h"

void TFormTextParser::Parse(const QString& text)
{
    // All reading state starts afresh, so one parser can read several texts, even after a Parse
    // that threw.
    FText = text;
    FPos = 0;
    FDepth = 0;
    FFormClass.clear();
    FImageName.clear();
    Next();
    ReadObject();
    // The text holds one root object; after its "end" only blanks may follow.
    if (FToken.Kind != tkEnd)
        Fail();
}

TFormTextParser::TLevel::TLevel(TFormTextParser& parser) : FParser(parser)
{
    // Each level costs the parser a few stack frames: a hostile file must not exhaust the stack.
    if (FParser.FDepth == MaxDepth)
        throw Exception(QStringLiteral("Formularz zagnieżdżony głębiej niż %1 poziomów").arg(MaxDepth));
    // Counted only once the check has passed: a constructor that throws runs no destructor, so
    // nothing would take the level back.
    ++FParser.FDepth;
}

void TFormTextParser::Fail() const
{
    throw Exception(QStringLiteral("Błąd"));
}

void TFormTextParser::SkipBlanks()
{
    while (FPos < FText.size() && FText[FPos].isSpace())
        ++FPos;
}

void TFormTextParser::Next()
{
    SkipBlanks();
    // A default token is tkEnd, so at the end of the text every further call yields tkEnd again.
    FToken = TToken();
    if (FPos >= FText.size())
        return;
    const QChar c = FText[FPos];
    const int start = FPos;
    if (c.isLetter() || c == u'_') {
        // Dots belong to the identifier, which makes a qualified name such as Font.Name a single
        // token.
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_' || FText[FPos] == u'.'))
            ++FPos;
        FToken = {tkIdent, FText.mid(start, FPos - start)};
    } else if (c.isDigit() || ((c == u'-' || c == u'+') && FPos + 1 < FText.size() && FText[FPos + 1].isDigit())) {
        ++FPos;
        bool isFloat = false;
        while (FPos < FText.size()) {
            const QChar d = FText[FPos];
            if (d.isDigit()) {
                ++FPos;
            } else if (d == u'.' || ((d == u'e' || d == u'E') && isFloat)) {
                // An exponent letter is taken only after a dot: in 1.5e-3 the dot makes the number
                // a float, then "e" is accepted together with its sign.
                isFloat = true;
                ++FPos;
                if (FPos < FText.size() && (FText[FPos] == u'-' || FText[FPos] == u'+'))
                    ++FPos;
            } else {
                break;
            }
        }
        // A float may carry a type letter (s, c, d).
        if (isFloat && FPos < FText.size() && QStringLiteral("sScCdD").contains(FText[FPos]))
            ++FPos;
        FToken = {isFloat ? tkFloat : tkInteger, FText.mid(start, FPos - start)};
    } else if (c == u'$') {
        ++FPos;
        while (FPos < FText.size() && isxdigit(FText[FPos].toLatin1()))
            ++FPos;
        if (FPos == start + 1)
            Fail();
        FToken = {tkInteger, FText.mid(start, FPos - start)};
    } else if (c == u'\'' || c == u'#') {
        FToken = {tkString, ReadString()};
    } else if (c == u'{') {
        ++FPos;
        // Hex data may be spread over lines, so blanks are dropped: {0A 1B} becomes 0A1B. Two
        // digits make a byte, hence the even count.
        QString digits;
        while (FPos < FText.size() && FText[FPos] != u'}') {
            if (!FText[FPos].isSpace())
                digits += FText[FPos];
            ++FPos;
        }
        if (FPos >= FText.size() || digits.size() % 2 != 0)
            Fail();
        // QByteArray::fromHex skips characters that are not hex digits, so a wrong one has to be
        // caught here or the data would shrink unnoticed.
        for (const QChar d : digits) {
            if (!isxdigit(d.toLatin1()))
                Fail();
        }
        ++FPos;
        FToken = {tkHex, digits};
    } else {
        ++FPos;
        FToken = {tkSymbol, QString(c)};
    }
}

// Joins quoted runs and #n codes that touch each other: 'a'#13'b' gives a, a carriage return and
// b. FPos must stand on a quote or "#".
QString TFormTextParser::ReadString()
{
    QString result;
    while (FPos < FText.size()) {
        if (FText[FPos] == u'\'') {
            ++FPos;
            for (;;) {
                if (FPos >= FText.size())
                    Fail();
                if (FText[FPos] == u'\'') {
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == u'\'') {
                        // A doubled quote stands for one quote and does not end the run: 'It''s'
                        // reads as It's.
                        result += u'\'';
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                result += FText[FPos++];
            }
        } else if (FText[FPos] == u'#') {
            ++FPos;
            const int start = FPos;
            while (FPos < FText.size() && FText[FPos].isDigit())
                ++FPos;
            bool ok = false;
            const uint code = FText.mid(start, FPos - start).toUInt(&ok);
            // A code is one UTF-16 unit, so a character above 0xFFFF takes two codes. A "#"
            // without digits fails the conversion.
            if (!ok || code > 0xFFFF)
                Fail();
            result += QChar(char16_t(code));
        } else {
            break;
        }
    }
    return result;
}

void TFormTextParser::Expect(QChar symbol)
{
    if (!IsSymbol(symbol))
        Fail();
    Next();
}

bool TFormTextParser::IsWord(const char* word) const
{
    return FToken.Kind == tkIdent && FToken.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool TFormTextParser::IsObjectWord() const
{
    return IsWord("object") || IsWord("inherited") || IsWord("inline");
}

void TFormTextParser::SkipIndex()
{
    if (!IsSymbol(u'['))
        return;
    Next();
    if (FToken.Kind != tkInteger)
        Fail();
    Next();
    Expect(u']');
}

void TFormTextParser::ReadObject()
{
    if (!IsObjectWord())
        Fail();
    const TLevel level(*this);
    Next();
    if (FToken.Kind != tkIdent)
        Fail();
    QString objectName;
    QString objectClass = FToken.Text;
    Next();
    // The first word counts as the class until a colon shows that it was the name: "Panel1:
    // TPanel" has both, "TPanel" a class only.
    if (IsSymbol(u':')) {
        Next();
        if (FToken.Kind != tkIdent)
            Fail();
        objectName = objectClass;
        objectClass = FToken.Text;
        Next();
    }
    SkipIndex();
    // Only the root's header finds this empty, so binaries in nested objects still report the
    // class of the whole form.
    if (FFormClass.isEmpty())
        FFormClass = objectClass;
    FImageName.clear();
    while (!IsWord("end")) {
        if (FToken.Kind == tkEnd)
            Fail();
        if (IsObjectWord()) {
            ReadObject();
            // The child leaves its own last NAME behind, which must not be credited to binaries
            // that follow in this object.
            FImageName.clear();
        } else {
            ReadProperty(objectClass, objectName);
        }
    }
    Next();
}

void TFormTextParser::ReadProperty(const QString& objectClass, const QString& objectName)
{
    if (FToken.Kind != tkIdent)
        Fail();
    // The whole token is compared, so a property such as Font.Name does not set the image name.
    const bool isName = FToken.Text.compare(QStringLiteral("NAME"), Qt::CaseInsensitive) == 0;
    Next();
    Expect(u'=');
    const QString value = ReadValue(objectClass, objectName);
    if (isName)
        FImageName = value;
}

// Only single values and joined strings return text; binary data, lists, sets and collections give
// an empty string.
QString TFormTextParser::ReadValue(const QString& objectClass, const QString& objectName)
{
    QString result;
    switch (FToken.Kind) {
    case tkIdent:
    case tkInteger:
    case tkFloat:
        result = FToken.Text;
        Next();
        return result;
    case tkString:
        result = FToken.Text;
        Next();
        while (IsSymbol(u'+')) {
            Next();
            if (FToken.Kind != tkString)
                Fail();
            result += FToken.Text;
            Next();
        }
        return result;
    case tkHex:
        // The callback runs at once with the NAME read so far, so a NAME placed after the binary
        // does not reach it.
        if (FOnBinary)
            FOnBinary(FFormClass, objectClass, QByteArray::fromHex(FToken.Text.toLatin1()), FImageName, objectName);
        Next();
        return result;
    case tkSymbol:
        break;
    case tkEnd:
        Fail();
    }
    if (IsSymbol(u'(')) {
        const TLevel level(*this);
        Next();
        while (!IsSymbol(u')')) {
            if (FToken.Kind == tkEnd)
                Fail();
            ReadValue(objectClass, objectName);
            if (IsSymbol(u','))
                Next();
        }
        Next();
    } else if (IsSymbol(u'[')) {
        Next();
        while (!IsSymbol(u']')) {
            // Set elements are plain words or integers, so a set cannot nest and needs no TLevel.
            if (FToken.Kind != tkIdent && FToken.Kind != tkInteger)
                Fail();
            Next();
            if (IsSymbol(u','))
                Next();
        }
        Next();
    } else if (IsSymbol(u'<')) {
        const TLevel level(*this);
        Next();
        while (!IsSymbol(u'>')) {
            if (!IsWord("item"))
                Fail();
            Next();
            SkipIndex();
            // Each item begins without an image name, or its binary could be reported under the
            // previous item's.
            FImageName.clear();
            while (!IsWord("end")) {
                if (FToken.Kind == tkEnd)
                    Fail();
                ReadProperty(objectClass, objectName);
            }
            Next();
        }
        Next();
    } else {
        Fail();
    }
    return result;
}

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Reads form text: objects with their properties, nested objects, collections and binary data. Every
// binary value is handed to the callback with the form class, the class and name of the object being
// read and the current image name (the last NAME property read within that object or collection item).
class TFormTextParser {
public:
    using TBinaryEvent = std::function<void(const QString& formClass, const QString& objectClass, const QByteArray& data,
                                            const QString& imageName, const QString& objectName)>;

    // How deep objects, lists and collections may nest; real forms nest a few dozen levels.
    static constexpr int MaxDepth = 200;

    explicit TFormTextParser(TBinaryEvent onBinary) : FOnBinary(std::move(onBinary)) {}
    // Throws Exception with the message "Błąd" at the first token the grammar does not allow, and
    // with its own message when the nesting goes deeper than MaxDepth.
    void Parse(const QString& text);
    const QString& FormClass() const { return FFormClass; }

private:
    enum TTokenKind { tkEnd, tkIdent, tkInteger, tkFloat, tkString, tkSymbol, tkHex };
    struct TToken {
        TTokenKind Kind = tkEnd;
        QString Text;
    };

    // One level of nesting for as long as it lives.
    class TLevel {
    public:
        explicit TLevel(TFormTextParser& parser);
        ~TLevel() { --FParser.FDepth; }
        TLevel(const TLevel&) = delete;
        TLevel& operator=(const TLevel&) = delete;

    private:
        TFormTextParser& FParser;
    };

    void Next();
    [[noreturn]] void Fail() const;
    void Expect(QChar symbol);
    bool IsSymbol(QChar symbol) const { return FToken.Kind == tkSymbol && FToken.Text == symbol; }
    bool IsWord(const char* word) const;
    bool IsObjectWord() const;
    // An optional "[n]" after an object's or a collection item's header.
    void SkipIndex();
    void ReadObject();
    void ReadProperty(const QString& objectClass, const QString& objectName);
    // The value; returns its text for NAME properties.
    QString ReadValue(const QString& objectClass, const QString& objectName);
    QString ReadString();
    void SkipBlanks();

    TBinaryEvent FOnBinary;
    QString FText;
    int FPos = 0;
    int FDepth = 0;
    TToken FToken;
    QString FFormClass;
    QString FImageName;
};

/*
 * Checks the uRTTI functions, which call methods and read or write properties of a QObject by
 * name, passing values as QVariant. The calls rest on Qt's meta-object data, so TOknoTestowe
 * declares invokable methods and properties for them to find. Methods are picked by name and
 * number of arguments, and values are converted to the declared types. A failed call raises
 * ERttiError, unless the caller asks for the found flag when the method is missing; property and
 * field access reports failure through its result.
 */
#include "foundation/system/uRTTI.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// The object under test. Its methods cover the cases of a call: no result, numbers, texts,
// objects, a plain QVariant, and two Powiel overloads that differ in their number of parameters.
// The class is declared in a source file, so the moc output has to be included at the end of it.
class TOknoTestowe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Licznik MEMBER FLicznik)
    Q_PROPERTY(QString Opis READ Opis WRITE SetOpis)
    Q_PROPERTY(QObject* Sasiad MEMBER FSasiad)

public:
    Q_INVOKABLE void UstawStanPoczatkowy() { FLicznik = 0; }
    Q_INVOKABLE int Pomnoz(int a, int b) const { return a * b; }
    Q_INVOKABLE QString Powiel(const QString& text) const { return text + text; }
    Q_INVOKABLE QString Powiel(const QString& text, int count) const { return text.repeated(count); }
    Q_INVOKABLE QObject* Siebie() { return this; }
    Q_INVOKABLE QString NazwaObiektu(QObject* object) const { return object->objectName(); }
    Q_INVOKABLE double Polowa(double value) const { return value / 2; }
    Q_INVOKABLE QVariant Echo(const QVariant& value) const { return value; }

    QString Opis() const { return FOpis; }
    void SetOpis(const QString& value) { FOpis = value; }

    // The starting value 5 is what the field test reads back.
    int FLicznik = 5;
    QObject* FSasiad = nullptr;

private:
    QString FOpis = QStringLiteral("początek");
};

// The form in which objects pass through the calls: the pointer as a whole number.
qlonglong Address(const QObject* object) { return static_cast<qlonglong>(reinterpret_cast<quintptr>(object)); }

TEST(uRTTITest, CallsTheMethodWithAsManyParametersAsArguments)
{
    TOknoTestowe okno;
    bool found = false;
    // The text "7" is converted to int for the second parameter, so the result is 6 * 7 = 42.
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("Pomnoz"), {6, QStringLiteral("7")}, &found), 42);
    EXPECT_TRUE(found);
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("Powiel"), {QStringLiteral("ab")}), "abab");
    // A second argument selects the other overload, which repeats the text 3 times.
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("Powiel"), {QStringLiteral("ab"), 3}), "ababab");
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("Polowa"), {5}), 2.5);
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("Echo"), {QStringLiteral("ż")}), QStringLiteral("ż"));

    // A method without a result answers with an empty text.
    const QVariant nothing = uRTTI::InvokeMethodByName(&okno, QStringLiteral("UstawStanPoczatkowy"), {}, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(nothing, QString());
    EXPECT_EQ(okno.FLicznik, 0);
}

TEST(uRTTITest, MissingMethodRaisesUnlessFoundIsAsked)
{
    TOknoTestowe okno;
    try {
        uRTTI::InvokeMethodByName(&okno, QStringLiteral("Pomnoz"), {6});
        ADD_FAILURE() << "no error";
    } catch (const ERttiError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak metody Pomnoz z taka ilością parametrów dla klasy %1 ")
                                   .arg(QString::fromLatin1(okno.metaObject()->className())));
    }
    // Starts as true, so the check below shows that the call itself wrote false.
    bool found = true;
    // Asking for the flag turns the error into an empty result; a null object gets the same
    // answer.
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("Pomnoz"), {6}, &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(uRTTI::InvokeMethodByName(nullptr, QStringLiteral("Pomnoz"), {6, 7}, &found), QString());
    EXPECT_FALSE(found);
    // Signals are not methods to call.
    EXPECT_THROW(uRTTI::InvokeMethodByName(&okno, QStringLiteral("destroyed"), {}), ERttiError);
}

TEST(uRTTITest, ArgumentThatDoesNotConvertNamesItsNumber)
{
    TOknoTestowe okno;
    try {
        uRTTI::InvokeMethodByName(&okno, QStringLiteral("Pomnoz"), {6, QStringLiteral("siedem")});
        ADD_FAILURE() << "no error";
    } catch (const ERttiError& e) {
        // Arguments are numbered from 1, so the text "siedem" is argument 2.
        EXPECT_EQ(e.Message(), QStringLiteral("Niezgodność typów argumentów dla argumentu #2"));
    }
}

TEST(uRTTITest, ObjectsTravelAsTheirAddress)
{
    TOknoTestowe okno;
    TOknoTestowe inne;
    inne.setObjectName(QStringLiteral("Inne okno"));
    const QVariant self = uRTTI::InvokeMethodByName(&okno, QStringLiteral("Siebie"), {});
    EXPECT_EQ(self, Address(&okno));
    // The number is turned back into a pointer before the call, and the method reads the name of
    // that very object.
    EXPECT_EQ(uRTTI::InvokeMethodByName(&okno, QStringLiteral("NazwaObiektu"), {Address(&inne)}), "Inne okno");

    EXPECT_TRUE(uRTTI::SetPropertyValueByName(&okno, QStringLiteral("Sasiad"), Address(&inne)));
    EXPECT_EQ(okno.FSasiad, &inne);
    EXPECT_EQ(uRTTI::GetPropertyValueByName(&okno, QStringLiteral("Sasiad")), Address(&inne));
}

TEST(uRTTITest, PropertiesAreWrittenAfterConversion)
{
    TOknoTestowe okno;
    EXPECT_TRUE(uRTTI::SetPropertyValueByName(&okno, QStringLiteral("Licznik"), QStringLiteral("12")));
    EXPECT_EQ(okno.FLicznik, 12);
    // A text that is no number is refused and the property keeps its 12.
    EXPECT_FALSE(uRTTI::SetPropertyValueByName(&okno, QStringLiteral("Licznik"), QStringLiteral("dwanaście")));
    EXPECT_EQ(okno.FLicznik, 12);
    EXPECT_FALSE(uRTTI::SetPropertyValueByName(&okno, QStringLiteral("Brak"), 1));
    EXPECT_FALSE(uRTTI::SetPropertyValueByName(nullptr, QStringLiteral("Licznik"), 1));

    // Conversion works the other way as well: the number 15 is stored as the text "15".
    EXPECT_TRUE(uRTTI::SetPropertyValueByName(&okno, QStringLiteral("Opis"), 15));
    EXPECT_EQ(uRTTI::GetPropertyValueByName(&okno, QStringLiteral("Opis")), "15");
    EXPECT_EQ(uRTTI::GetPropertyValueByName(&okno, QStringLiteral("Brak")), QString());
    // A null object gives false, whereas an unknown property of a real object gives an empty text.
    EXPECT_EQ(uRTTI::GetPropertyValueByName(nullptr, QStringLiteral("Opis")), false);
    okno.setObjectName(QStringLiteral("Okno"));
    // Properties inherited from QObject are found too.
    EXPECT_EQ(uRTTI::GetPropertyValueByName(&okno, QStringLiteral("objectName")), "Okno");
}

TEST(uRTTITest, FieldsAreReadWithoutRaising)
{
    TOknoTestowe okno;
    bool found = false;
    // The field FLicznik is asked for without its leading F.
    EXPECT_EQ(uRTTI::GetFieldValueByName(&okno, QStringLiteral("Licznik"), &found), 5);
    EXPECT_TRUE(found);
    EXPECT_EQ(uRTTI::GetFieldValueByName(&okno, QStringLiteral("Brak"), &found), QString());
    EXPECT_FALSE(found);
    // As with properties, a null object gives false; here the flag is cleared as well.
    EXPECT_EQ(uRTTI::GetFieldValueByName(nullptr, QStringLiteral("Licznik"), &found), false);
    EXPECT_FALSE(found);
}

} // namespace

#include "uRTTITest.moc"

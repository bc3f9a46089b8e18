/*
 * Checks where forms and resource streams find their data when a package file adds to the
 * program's own resources. The fixture installs the redirection and loads the package, then undoes
 * both. InitInheritedComponent fills a form by its class and returns false when there is nothing
 * to read; a getter registered for the class supplies the stream instead. The last tests feed JSON
 * straight to TVHCompReader to show how it numbers taken names and which components go away with
 * it.
 */
#include "windows/forms/ResourceRedirect.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace redirecttest {

// The form classes are empty, so whatever appears on them was read from a resource. Q_OBJECT gives
// each a class name of its own in the meta-object. The namespace is not part of the lookup name:
// the getters below are registered under plain TfFromGetter.
class TfOwnForm : public QDialog {
    Q_OBJECT
};
class TfSharedForm : public QDialog {
    Q_OBJECT
};
// Found only in the package: the same call succeeds with the redirection and returns false without
// it.
class TfPackageForm : public QDialog {
    Q_OBJECT
};
class TfNoResource : public QDialog {
    Q_OBJECT
};
class TfFromGetter : public QDialog {
    Q_OBJECT
};

// The redirection installed with the product package loaded from beside the program, for one test.
class ResourceRedirectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallResourceRedirect();
        // The package must lie beside the test executable. If it does not load, the fatal check
        // skips the test body, but TearDown still runs.
        Package = LoadResourceModule(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vhSolvane.rcc")));
        ASSERT_NE(Package, 0);
    }
    void TearDown() override
    {
        FreeResourceModule(Package);
        RemoveResourceRedirect(true);
    }

    HMODULE Package = 0;
};

TEST_F(ResourceRedirectTest, AFormReadsItsOwnResourceAndThePackageAddsOnlyWhatItLacks)
{
    TfSharedForm form;
    ASSERT_TRUE(InitInheritedComponent(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Okno pakietu"));
    const auto labels = form.findChildren<QLabel*>();
    // The count matters because a second label would get another name, and a search for L_Nazwa
    // alone would not reveal it.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->objectName(), QStringLiteral("L_Nazwa"));
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Nazwa programu"));
    // A component of another class under a taken name is kept under a name of its own.
    ASSERT_NE(form.findChild<QLineEdit*>(QStringLiteral("E_Nazwa")), nullptr);
    auto* other = form.findChild<QPushButton*>(QStringLiteral("E_Nazwa_vhx1"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text(), QStringLiteral("inna klasa"));
    ASSERT_NE(form.findChild<QCheckBox*>(QStringLiteral("CB_Aktywny")), nullptr);
}

TEST_F(ResourceRedirectTest, AClassWithoutAResourceOfItsOwnIsReadFromThePackage)
{
    TfPackageForm form;
    ASSERT_TRUE(InitInheritedComponent(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tylko w pakiecie"));
    auto* panel = form.findChild<QFrame*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 200, 100));
    // Searching from the panel rather than the form proves that the label was created inside the
    // panel.
    auto* label = panel->findChild<QLabel*>(QStringLiteral("L_Opis"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Z pakietu"));

    // A class with no resource anywhere gives a plain false, not an exception.
    TfNoResource none;
    EXPECT_FALSE(InitInheritedComponent(&none));
}

TEST_F(ResourceRedirectTest, WithoutTheRedirectionOnlyTheProgramsOwnResourcesAreRead)
{
    // The package stays loaded here. Without the redirection it is not consulted, which the
    // packaged form and the LOGO stream below both show.
    RemoveResourceRedirect(false);
    TfPackageForm packaged;
    EXPECT_FALSE(InitInheritedComponent(&packaged));
    TfOwnForm own;
    ASSERT_TRUE(InitInheritedComponent(&own));
    EXPECT_EQ(own.windowTitle(), QStringLiteral("Własne okno"));
    EXPECT_THROW(TResourceStream(HInstance, QStringLiteral("LOGO"), QStringLiteral("PNG")), EResNotFound);
    // Puts the redirection back so that TearDown finds the state SetUp left.
    InstallResourceRedirect();
}

TEST_F(ResourceRedirectTest, AResourceStreamFallsBackToThePackageOrNamesTheMissingResource)
{
    // HInstance stands for the program, yet the picture comes from the package: the previous test
    // shows that the same call throws without the redirection.
    const TResourceStream logo(HInstance, QStringLiteral("LOGO"), QStringLiteral("PNG"));
    const QImage image = QImage::fromData(logo.Memory(), "PNG");
    EXPECT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));

    // Wrapping the constructor in a function delays it until the loop calls it inside the try
    // block.
    struct TCase {
        std::function<void()> open;
        QString message;
    };
    const TCase cases[] = {
        {[] { TResourceStream(HInstance, QStringLiteral("BRAK"), RT_RCDATA); },
         QStringLiteral("Zasób o nazwie: BRAK nie został znaleziony !")},
        {[] { TResourceStream(HInstance, 4711, RT_RCDATA); }, QStringLiteral("Zasób o nazwie: 4711 nie został znaleziony !")},
    };
    for (const TCase& c : cases) {
        try {
            c.open();
            // Reached only when nothing was thrown; the expected message tells which case it was.
            ADD_FAILURE() << c.message.toStdString();
        } catch (const EResNotFound& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST_F(ResourceRedirectTest, ARegisteredGetterReplacesEveryResourceOfItsClass)
{
    // The first getter captures this local by reference, so it must not stay registered after the
    // test returns. The later assignments to the same key replace it with getters that capture
    // nothing.
    QObject* asked = nullptr;
    (*ResourceStreamGetters())[QStringLiteral("TfFromGetter")] = [&](QObject* instance) -> std::unique_ptr<QIODevice> {
        asked = instance;
        auto stream = std::make_unique<QBuffer>();
        stream->setData(R"({"properties": {"windowTitle": "Z gettera"}})");
        return stream;
    };
    TfFromGetter form;
    ASSERT_TRUE(InitInheritedComponent(&form));
    // The getter is handed the very form being filled, not just its class.
    EXPECT_EQ(asked, &form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Z gettera"));

    (*ResourceStreamGetters())[QStringLiteral("TfFromGetter")] = [](QObject*) -> std::unique_ptr<QIODevice> {
        auto stream = std::make_unique<QBuffer>();
        // The JSON is well formed but asks for an unknown component class. The error that reaches
        // the caller names the form's class, not TNieznana.
        stream->setData(R"({"components": [{"class": "TNieznana", "name": "X"}]})");
        return stream;
    };
    TfFromGetter broken;
    try {
        InitInheritedComponent(&broken);
        ADD_FAILURE() << "a broken stream was read";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Błąd dynamicznego ładowania zasobów dla klasy: TfFromGetter !"));
    }

    (*ResourceStreamGetters())[QStringLiteral("TfFromGetter")] = [](QObject*) { return std::unique_ptr<QIODevice>(); };
    // A getter that returns a null stream counts as having no resource, so the result is false
    // rather than an error.
    TfFromGetter none;
    EXPECT_FALSE(InitInheritedComponent(&none));
}

TEST(CompReaderTest, TakenNamesGetNumberedAndDuplicatesAreDestroyedWithTheReader)
{
    // The root already holds L_Opis, L_Opis_vhx1 and E_Kod. A new label L_Opis therefore skips the
    // taken number 1 and becomes L_Opis_vhx2, while a button E_Kod becomes E_Kod_vhx1.
    QDialog root;
    auto* label = new QLabel(&root);
    label->setObjectName(QStringLiteral("L_Opis"));
    auto* label1 = new QLabel(&root);
    label1->setObjectName(QStringLiteral("L_Opis_vhx1"));
    auto* edit = new QLineEdit(&root);
    edit->setObjectName(QStringLiteral("E_Kod"));
    {
        // The reader lives in a block of its own because its destructor is part of what is tested.
        TVHCompReader reader(R"({"components": [
            {"class": "QLabel", "name": "L_Opis", "properties": {"text": "nowa"}},
            {"class": "QPushButton", "name": "E_Kod"},
            {"class": "QLabel", "name": "L_Nowa"}]})");
        reader.MainInstance = &root;
        reader.ReadRootComponent(&root);
        // Only the label that repeats an existing name and class is listed for removal. The button
        // shares just a name with the edit, so it is kept.
        EXPECT_EQ(reader.ToCleanUp, QStringList{QStringLiteral("L_Opis_vhx2")});
        EXPECT_NE(root.findChild<QLabel*>(QStringLiteral("L_Opis_vhx2")), nullptr);
    }
    // The duplicate went with the reader, while the two original labels are still the same
    // objects.
    EXPECT_EQ(root.findChild<QLabel*>(QStringLiteral("L_Opis_vhx2")), nullptr);
    EXPECT_EQ(root.findChild<QLabel*>(QStringLiteral("L_Opis")), label);
    EXPECT_EQ(root.findChild<QLabel*>(QStringLiteral("L_Opis_vhx1")), label1);
    EXPECT_NE(root.findChild<QPushButton*>(QStringLiteral("E_Kod_vhx1")), nullptr);
    EXPECT_NE(root.findChild<QLabel*>(QStringLiteral("L_Nowa")), nullptr);
}

TEST(CompReaderTest, ANameOfATopLevelWindowIsTaken)
{
    // A widget without a parent is a top-level window even when it is not shown. Its name blocks
    // fOkno although it lies outside the root being read.
    QWidget window;
    window.setObjectName(QStringLiteral("fOkno"));
    QDialog root;
    TVHCompReader reader(R"({"components": [{"class": "QLabel", "name": "fOkno"}]})");
    reader.MainInstance = &root;
    reader.ReadRootComponent(&root);
    EXPECT_NE(root.findChild<QLabel*>(QStringLiteral("fOkno_vhx1")), nullptr);
    // The window is not a QLabel, so the renamed label is no duplicate and would outlive the
    // reader.
    EXPECT_TRUE(reader.ToCleanUp.isEmpty());
}

} // namespace redirecttest

#include "ResourceRedirectTest.moc"

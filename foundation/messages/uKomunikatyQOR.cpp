#include "foundation/messages/uKomunikatyQOR.h"

#include <QHash>
#include <utility>

QList<TKomButtonType> PresetAnswers;
bool AutoAnswerOn = false;
TKomButtonType AutoAnswer = TKomButtonType::kTak;
bool LargeMessages = false;
TMessageRedirect* MessageRedirect = nullptr;

namespace {

// Held in a function so that a window registering itself during static initialisation finds it built.
QHash<QString, TKomunikatyFormFactory>& FormClasses()
{
    static QHash<QString, TKomunikatyFormFactory> classes;
    return classes;
}

// Touch-screen panels need text and buttons readable with a finger.
const int LargeMessagesSize = 300;
const QString LargeMessagesPrefix = QStringLiteral("<FONT:MS Sans Serif><SIZE:24>");
// The question that ends the program is always asked in a window, even when a host takes the texts.
const QString ExitQuestion = QStringLiteral("Czy na pewno wyjść z programu?");

} // namespace

ITKomunikatyForm::ITKomunikatyForm(QWidget* parent) : QDialog(parent) {}

void RegisterKomunikatyFormClass(const QString& className, TKomunikatyFormFactory factory)
{
    FormClasses().insert(className, std::move(factory));
}

void UnRegisterKomunikatyFormClass(const QString& className)
{
    FormClasses().remove(className);
}

std::unique_ptr<ITKomunikatyForm> CreateKomunikatyForm(const QString& className)
{
    const auto found = FormClasses().constFind(className);
    if (found == FormClasses().constEnd())
        return nullptr;
    return found.value()();
}

bool KomunikatyFormClassRegistered(const QString& className) { return FormClasses().contains(className); }

std::optional<TKomButtonType> KomUnattendedAnswer(QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                                                  TKomButtonType aDomyslnyPrzycisk, int& aRozmiarProc)
{
    if (!PresetAnswers.isEmpty())
        return PresetAnswers.takeFirst();
    if (AutoAnswerOn)
        return AutoAnswer;
    if (LargeMessages) {
        aRozmiarProc = LargeMessagesSize;
        aKomunikat.prepend(LargeMessagesPrefix);
    }
    if (aPrzyciski.isEmpty())
        return TKomButtonType::kAnuluj;
    if (MessageRedirect != nullptr && MessageRedirect->Active && aKomunikat != ExitQuestion) {
        if (MessageRedirect->TextReceiver)
            MessageRedirect->TextReceiver(aKomunikat);
        return aDomyslnyPrzycisk;
    }
    return std::nullopt;
}

/*
 * Stands in for the message window during a test, so that code which asks the user runs without
 * one. Constructing the object registers a form class whose forms pass each message to the living
 * script, and destroying it takes the registration back. The forms find the script through one
 * shared pointer, so only one script may exist at a time and it has to outlive the messages.
 */
#pragma once

#include "foundation/messages/uKomunikatyQOR.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace printtest {

// The message window of a test: writes down every text and answers from a script, then with the
// default button.
class TScriptedMessages {
public:
    TScriptedMessages()
    {
        // Set before the form is registered and cleared after it is unregistered, because Answer
        // uses the pointer without a null check.
        Current() = this;
        RegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"), [] { return std::make_unique<TForm>(); });
    }
    ~TScriptedMessages()
    {
        UnRegisterKomunikatyFormClass(QStringLiteral("TfKomunikat"));
        Current() = nullptr;
    }
    // The shared pointer holds this object's address, so a copy would clear it on destruction
    // while the first is still in use.
    TScriptedMessages(const TScriptedMessages&) = delete;
    TScriptedMessages& operator=(const TScriptedMessages&) = delete;

    QStringList Shown;
    // Used up from the front, one for each message.
    std::deque<TKomButtonType> Answers;
    // Runs while a message is on the screen, before it is answered.
    std::function<void()> OnShow;

private:
    static TScriptedMessages*& Current()
    {
        static TScriptedMessages* current = nullptr;
        return current;
    }

    // Both overloads ignore buttons, icons and captions and keep only the text and the default
    // button.
    class TForm : public ITKomunikatyForm {
    public:
        TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDefault,
                              TKomRodzajOkna, const QString&, const QString&, int, const TArrayKDodIkony&, int,
                              const QString&) override
        {
            return Answer(aKomunikat, aDefault);
        }
        TKomButtonType KomNew(const QString& aKomunikat, const QList<TKomButtonType>&, TKomButtonType aDefault,
                              const QString&, const QList<TKomKDodIkona>&, TKomRodzajOkna, const QString&, int,
                              int) override
        {
            return Answer(aKomunikat, aDefault);
        }

    private:
        static TKomButtonType Answer(const QString& text, TKomButtonType aDefault)
        {
            // The text is recorded before OnShow runs and the answer is taken after it, so the
            // hook can look at the message and still add an answer for it.
            TScriptedMessages* script = Current();
            script->Shown << text;
            if (script->OnShow)
                script->OnShow();
            if (script->Answers.empty())
                return aDefault;
            const TKomButtonType answer = script->Answers.front();
            script->Answers.pop_front();
            return answer;
        }
    };
};

} // namespace printtest

#include "foundation/forms/FromEventKeyDown.h"

#include <utility>

TFromEventKeyDown::TFromEventKeyDown(int key, Qt::KeyboardModifiers shift) : FKey(key), FShift(shift) {}

void TFromEventKeyDownLista::Add(int key, Qt::KeyboardModifiers shift, TMyFEKDKeyEvent aRun)
{
    auto handler = std::make_unique<TFromEventKeyDown>(key, shift);
    handler->FOnRun = std::move(aRun);
    FLista.push_back(std::move(handler));
}

void TFromEventKeyDownLista::KeyDown(int key, Qt::KeyboardModifiers shift) const
{
    // Handlers added by a handler wait for the next key.
    const size_t count = FLista.size();
    for (size_t i = 0; i < count; ++i) {
        const TFromEventKeyDown& handler = *FLista[i];
        if (handler.FKey != key || handler.FShift != shift || !handler.FOnRun)
            continue;
        try {
            handler.FOnRun();
        } catch (...) {
            // Dropped on purpose: one handler's failure must not cost the user the others or the key.
        }
    }
}

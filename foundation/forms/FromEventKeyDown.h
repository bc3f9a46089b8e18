#pragma once

#include <QList>
#include <Qt>
#include <functional>
#include <memory>
#include <vector>

// A routine that a key runs in every base form, whatever form has the focus.
using TMyFEKDKeyEvent = std::function<void()>;

// One key handler: the key (a Qt key code), the modifiers (compared as a whole) and the routine.
class TFromEventKeyDown {
public:
    TFromEventKeyDown(int key, Qt::KeyboardModifiers shift);

    int FKey;
    Qt::KeyboardModifiers FShift;
    TMyFEKDKeyEvent FOnRun;
};

// The process-wide key handlers, in the order they were added.
class TFromEventKeyDownLista {
public:
    void Add(int key, Qt::KeyboardModifiers shift, TMyFEKDKeyEvent aRun);
    // Runs every handler of the key and modifiers. A failing handler does not keep the others from
    // running and does not reach the form: the key goes on to the form's own handling either way.
    void KeyDown(int key, Qt::KeyboardModifiers shift) const;

private:
    std::vector<std::unique_ptr<TFromEventKeyDown>> FLista;
};

#pragma once

// Standard input reads the null device while at least one of these lives, so that an engine in this process
// that asks on the console waits for no one. The process's own standard input comes back when the last one ends,
// whichever thread ends it.
class TNoConsoleInput {
public:
    explicit TNoConsoleInput(bool active);
    ~TNoConsoleInput();
    TNoConsoleInput(const TNoConsoleInput&) = delete;
    TNoConsoleInput& operator=(const TNoConsoleInput&) = delete;

private:
    bool FActive = false;
};

#pragma once

#include <exception>
#include <utility>

// Runs the cleanup when the scope ends, also on failure: the one scope guard of the code. A cleanup that fails
// raises its error, as any other statement does; while an earlier error unwinds, that error is the one the
// caller gets: a failing cleanup then must not raise a second one.
template <typename F>
class TFinally {
public:
    explicit TFinally(F f) : fF(std::move(f)), fUncaught(std::uncaught_exceptions()) {}
    ~TFinally() noexcept(false)
    {
        if (std::uncaught_exceptions() == fUncaught) {
            fF();
            return;
        }
        try {
            fF();
        } catch (...) {
        }
    }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F fF;
    int fUncaught;
};

// Gives the variable `during` for the scope and `after` when the scope ends, also on failure: the flag or value
// that says "inside this step".
template <typename T>
[[nodiscard]] auto ValueForScope(T& variable, T during, T after)
{
    variable = std::move(during);
    return TFinally([&variable, after = std::move(after)] { variable = after; });
}

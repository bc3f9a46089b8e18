#pragma once

// The style object of the controls. Win10Look is the look new speed buttons, separators, menu buttons,
// menu panels and tree views take when they are created; controls that exist keep theirs.
class TvhStyle {
public:
    static TvhStyle& Instance();

    bool Win10Look = false;

private:
    TvhStyle() = default;
};

#pragma once

// The common base of objects that the framework's lists own or hand around by reference,
// so that an owning list can destroy any item it holds.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

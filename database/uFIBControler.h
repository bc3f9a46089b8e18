#pragma once

#include <cstdint>

// The kind of database operation running now; the operation statistics add each timed call to it.
enum TypOperacji : uint8_t { toInne = 0, toOpen = 1, toPost = 2, toLockRow = 3 };

extern TypOperacji CurrentOperationType;

// Marks an operation kind for the life of the object and puts "other" back afterwards, also after a failure.
class TOperationTypeScope {
public:
    explicit TOperationTypeScope(TypOperacji AType) { CurrentOperationType = AType; }
    ~TOperationTypeScope() { CurrentOperationType = toInne; }
    TOperationTypeScope(const TOperationTypeScope&) = delete;
    TOperationTypeScope& operator=(const TOperationTypeScope&) = delete;
};

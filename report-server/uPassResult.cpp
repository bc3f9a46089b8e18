/*
 * Keeps the worst outcome of a pass by ranking the exit codes separately, because their numbers do
 * not follow seriousness: Mail is 5 but ranks 1.
 */
#include "report-server/uPassResult.h"

namespace {

int Seriousness(TExitCode code)
{
    switch (code) {
    case TExitCode::Complete:
        return 0;
    case TExitCode::Mail:
        return 1;
    case TExitCode::Job:
        return 2;
    case TExitCode::Database:
        return 3;
    case TExitCode::CompanyList:
        return 4;
    case TExitCode::Settings:
        return 5;
    case TExitCode::Stopped:
        return 6;
    case TExitCode::AlreadyRunning:
        return 7;
    }
    return 0;
}

} // namespace

void TPassResult::Note(TExitCode code)
{
    // Strictly greater: after Database (rank 3) a later Mail (rank 1) changes nothing.
    if (Seriousness(code) > Seriousness(FCode))
        FCode = code;
}

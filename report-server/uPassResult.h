#pragma once

// How a run of the report server ended, as its exit code tells cron or the service manager.
enum class TExitCode : int {
    Complete = 0,
    // The settings file could not be read (or written on the first start).
    Settings = 1,
    // The company list could not be read from the system database.
    CompanyList = 2,
    // A company database could not be connected, is older than the program, or its connection was lost.
    Database = 3,
    // A due job failed: its procedure, report, export or the record of its execution.
    Job = 4,
    // A report was exported but could not be mailed; the job runs again at the next start.
    Mail = 5,
    // SIGTERM or SIGINT stopped the pass.
    Stopped = 6,
    // Another pass of the same installation was still running.
    AlreadyRunning = 7,
};

// The outcome of one pass: the most serious of the failures noted (Stopped, Settings, CompanyList,
// Database, Job, Mail in this order), or Complete when nothing failed.
class TPassResult {
public:
    void Note(TExitCode code);
    TExitCode Code() const { return FCode; }

private:
    TExitCode FCode = TExitCode::Complete;
};

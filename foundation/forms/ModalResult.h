#pragma once

// The results a framework window closes with; callers compare them with the numbers the windows have
// always used.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3 };

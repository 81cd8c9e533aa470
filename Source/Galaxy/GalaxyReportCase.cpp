// Which status report comes next, and the first-time reports remembered for the run.
#include "Galaxy/Galaxy.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/StatusReportFlags.h"

namespace {
// The year of the first turn; before a first report in it only the standing report is drawn.
constexpr int32_t kReportCaseFirstYear = 2227;
constexpr int32_t kReportCases = 10;
constexpr int32_t kStandardReportCase = 100;
} // namespace

StatusReportFlags& ReportFlags() {
    static StatusReportFlags flags;
    return flags;
}

void ResetStatusReportFlags() {
    ReportFlags() = StatusReportFlags{};
}

int32_t classGalaxy::DrawReportCase() const {
    StatusReportFlags& flags = ReportFlags();
    int32_t drawn = flags.standing != 0 || year > kReportCaseFirstYear ? RuntimeRand() % kReportCases : 0;
    if (drawn == flags.lastCase) {
        drawn = kStandardReportCase;
    }
    flags.lastCase = drawn;
    return drawn;
}

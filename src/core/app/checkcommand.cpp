/*
 * Applies the edits in memory, checks the resulting bytes and appends one report line a finding;
 * when reading or editing fails, it returns that code and leaves the report untouched.
 */
#include "core/app/checkcommand.h"

#include "core/ini/servercheck.h"

namespace brindle {

int RunCheckCommand(const std::string& file, const std::vector<EditStep>& steps,
                    std::string& report, std::string& errorLine) {
    std::string bytes;
    if (const int code = EditedBytes(file, steps, bytes, errorLine); code != 0)
        return code;
    const std::vector<CheckFinding> findings = CheckServerIni(bytes);
    for (const CheckFinding& finding : findings)
        report += FormatFinding(file, finding) + "\n";
    return HasError(findings) ? 1 : 0;
}

} // namespace brindle

#pragma once

// The headless check behind `brindle --check FILE.ini`: what the server makes of the file (as
// the edits among the arguments leave it; nothing is written), one finding a line in the form
// compilers use.

#include "core/app/editcommand.h"

#include <string>
#include <vector>

namespace brindle {

// The exit code: 0 when nothing stops the server (warnings and notes may be there), 1 with an
// error, 2 when the file cannot be read or an edit is refused (one line in `errorLine`, no
// program name, no line end). `report` gets the findings, each line ended with "\n".
int RunCheckCommand(const std::string& file, const std::vector<EditStep>& steps,
                    std::string& report, std::string& errorLine);

} // namespace brindle

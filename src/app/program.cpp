#include "app/program.h"

#include "gamelink/gamelink.h"
#include "map/qtgamelinkhost.h"

namespace brindle {

Program::Program(const ProgramSeams& seams) {
    if (seams.gameOs) {
        m_host = std::make_unique<QtGameLinkHost>(map, seams.dialogs, seams.clock);
        m_link = std::make_unique<GameLink>(*seams.gameOs, *m_host, seams.programFolder);
        map.setGameLink(*m_link);
    }
    m_window = std::make_unique<MainWindow>(MainWindowContext{
        model, tree, seams.dialogs, seams.clock, seams.programFolder, map, form1, seams.gameDir,
        m_link.get(), seams.editable ? &document : nullptr, seams.settings});
}

// The main window first: it holds references to everything else.
Program::~Program() {
    m_window.reset();
}

} // namespace brindle

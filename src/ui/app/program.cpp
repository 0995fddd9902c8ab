#include "ui/app/program.h"

#include "core/gamelink/gamelink.h"
#include "ui/map/qtgamelinkhost.h"
#include "ui/widgets/afterpaint.h"

#include <utility>

namespace brindle {

Program::Program(const ProgramSeams& seams)
    : map(nullptr, !seams.mapAfterMainWindow), m_mapAfterMainWindow(seams.mapAfterMainWindow) {
    if (seams.gameOs) {
        m_host = std::make_unique<QtGameLinkHost>(map, seams.dialogs, seams.clock);
        m_link = std::make_unique<GameLink>(*seams.gameOs, *m_host, seams.programFolder);
        map.setGameLink(*m_link);
    }
    m_window = std::make_unique<MainWindow>(MainWindowContext{
        model, tree, seams.dialogs, seams.clock, seams.programFolder, map, showMe, seams.gameDir,
        m_link.get(), seams.editable ? &document : nullptr, seams.settings, seams.noGame});
}

void Program::startUp(std::optional<std::string> file) {
    // The map window's controls and its first paint (the world map picture) are the largest
    // pieces of start-up work. It still shows when and where it did, and makes its controls
    // and draws once the main window has been drawn.
    if (m_mapAfterMainWindow)
        map.setUpdatesEnabled(false);
    m_window->startUp(std::move(file));
    if (m_mapAfterMainWindow)
        AfterNextPaint(*m_window, [this] {
            map.buildControls();
            map.setUpdatesEnabled(true);
            // Not update(): the request that came while held was dropped and is not sent again.
            map.repaint();
        });
}

// The main window first: it holds references to everything else.
Program::~Program() {
    m_window.reset();
}

} // namespace brindle

// The file changed on disk while it is open: a bar at the top of the window offers Reload or
// Keep mine, when the change is seen (a watch on the file) or when the window is next used.

#include "ui/app/mainwindow.h"

#include "core/edit/safesave.h"
#include "core/edit/serverdocument.h"
#include "core/platform/dialogs.h"
#include "core/text/textutil.h"
#include "ui/widgets/qtext.h"

#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brindle {

// Compares the stamp the open document carries with a fresh stamp of its file, and shows a bar
// over the window when the two differ. checkFileOnDisk makes that decision; the file watcher, a
// newly watched document and the window being activated all lead to it. Two stamps hold the state:
// m_seenDiskStamp is the change the bar is showing, m_keptDiskStamp the one the user turned down.
// Keep mine copies the first into the second, so the same change is not offered again while a
// later one is. Reload goes through reloadFromDisk and parses the file anew.
void MainWindow::buildDiskBar() {
    m_diskBar = new QFrame(centralWidget());
    m_diskBar->setObjectName("diskChangedBar");
    m_diskBar->setFrameShape(QFrame::StyledPanel);
    m_diskBar->setAutoFillBackground(true);
    m_diskBar->setStyleSheet("#diskChangedBar { background: #fff4ce; border: 1px solid #c9a800; "
                             "border-radius: 3px; } QLabel { color: black; }");
    auto* row = new QHBoxLayout(m_diskBar);
    row->setContentsMargins(8, 2, 4, 2);
    m_diskText = new QLabel(m_diskBar);
    m_diskText->setObjectName("diskChangedText");
    row->addWidget(m_diskText, 1);
    m_diskReload = new QPushButton("&Reload", m_diskBar);
    m_diskReload->setObjectName("diskReload");
    auto* keep = new QPushButton("&Keep mine", m_diskBar);
    keep->setObjectName("diskKeepMine");
    keep->setToolTip("Keep your copy; Save asks before it overwrites the file on disk");
    row->addWidget(m_diskReload);
    row->addWidget(keep);
    m_diskBar->hide();
    connect(m_diskReload, &QPushButton::clicked, this, &MainWindow::reloadFromDisk);
    connect(keep, &QPushButton::clicked, this, [this] {
        m_keptDiskStamp = m_seenDiskStamp;
        m_diskBar->hide();
    });

    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { checkFileOnDisk(); });
    centralWidget()->installEventFilter(this); // the bar follows the window's width
}

// The bar lies over the central widget outside its layout, so it is placed by hand: 4 pixels free
// on each side, 792 wide in an 800 wide window. The max keeps the width from going negative in a
// window narrower than 8.
void MainWindow::placeDiskBar() {
    if (m_diskBar)
        m_diskBar->setGeometry(4, 2, std::max(0, centralWidget()->width() - 8),
                               m_diskBar->sizeHint().height());
}

void MainWindow::watchDocumentFile() {
    if (!m_watcher)
        return;
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    // A choice to keep was made about the previous document or stamp, so it must not silence a
    // change to this one.
    m_keptDiskStamp.reset();
    if (m_ctx.document && m_ctx.document->isOpen() && !m_untitled &&
        !m_ctx.document->path().empty())
        m_watcher->addPath(PathQ(m_ctx.document->path()));
    checkFileOnDisk();
}

// isHidden, not isVisible: a bar already shown inside a window that is itself not on screen still
// counts and gets placed.
bool MainWindow::diskBarShown() const {
    return m_diskBar && !m_diskBar->isHidden();
}

void MainWindow::checkFileOnDisk() {
    if (!m_diskBar)
        return;
    if (!m_ctx.document || !m_ctx.document->isOpen() || m_untitled ||
        !m_ctx.document->stamp().known) {
        m_diskBar->hide();
        return;
    }
    const std::string path = m_ctx.document->path();
    // An editor that saves by replacing the file ends the watch on the old one.
    if (m_watcher && !m_watcher->files().contains(PathQ(path)))
        m_watcher->addPath(PathQ(path));
    FileStamp now;
    std::string error;
    const bool there = StampFile(path, now, error);
    // The file matches the document again, for instance after its old content and stamp were put
    // back, so an open offer is withdrawn.
    if (there && now == m_ctx.document->stamp()) {
        m_diskBar->hide();
        return;
    }
    // The empty stamp lets Keep mine work for a missing file too: the next check finds the same
    // empty stamp and stays quiet.
    if (!there)
        now = {}; // gone: one state, however it went
    if (m_keptDiskStamp && now == *m_keptDiskStamp)
        return; // the user chose to keep theirs over this very change
    m_seenDiskStamp = now;
    const QString name = PathQ(FileNameFromPath(path));
    m_diskText->setText(there ? name + " was changed on disk since it was read." +
                                    (m_ctx.document->isModified()
                                         ? " Reload it and lose your edits, or keep yours?"
                                         : "")
                              : name + " is no longer on disk. Save As writes your copy.");
    // With no file there is nothing to reload, so only Keep mine remains.
    m_diskReload->setVisible(there);
    placeDiskBar();
    m_diskBar->show();
    m_diskBar->raise();
}

void MainWindow::reloadFromDisk() {
    if (!m_ctx.document || !m_ctx.document->isOpen())
        return;
    if (m_ctx.document->isModified() &&
        m_ctx.dialogs.messageBox("Reload " + ShownPath(documentName()) +
                                     " from disk? Your unsaved edits are lost.",
                                 std::string(AppTitle), MessageIcon::Exclamation,
                                 MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    m_diskBar->hide();
    const std::string path = m_ctx.document->path();
    ParseINI(path);
}

} // namespace brindle

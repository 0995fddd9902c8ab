// The main window's working view: the tree, the tool bar, the five panels, the log and the
// edits they make, built at their first use.

#include "ui/app/mainwindow.h"

#include "core/edit/classline.h"
#include "core/edit/serverdocument.h"
#include "core/edit/structureedits.h"
#include "core/gamelink/gamelink.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "ui/app/debuglog.h"
#include "ui/app/windowplacer.h"
#include "ui/app/worklayout.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/showmewindow.h"
#include "ui/classes/spawnpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/general/generaledits.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/general/otherlinespanel.h"
#include "ui/map/boundspanel.h"
#include "ui/map/mapwindow.h"
#include "ui/tree/imagelist.h"
#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"
#include "ui/vehicles/vehiclepanel.h"
#include "ui/widgets/panellook.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>
#include <cstdlib>

namespace brindle {

void MainWindow::buildWidgets() {
    SubstituteArial();
    auto* central = new QWidget(this);
    setCentralWidget(central);

    QFont helpFont("Arial");
    helpFont.setPointSizeF(8.25);
    helpFont.setBold(true);
    m_picHelp = new QLabel(central);
    m_picHelp->setObjectName("picHelp");
    m_picHelp->setGeometry(TwRect(240, 120, 480, 480));
    m_picHelp->setPixmap(HelpPicture());
    m_lblHelp =
        new QLabel("Please load your Server INI by clicking File and selecting Load.", central);
    m_lblHelp->setObjectName("lblHelp");
    m_lblHelp->setGeometry(TwRect(1080, 120, 8655, 615));
    m_lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblHelp->setFont(helpFont);
    m_lblHelp2 = new QLabel(
        "Additionally, you may create an INI from scratch by clicking File and selecting New.",
        central);
    m_lblHelp2->setObjectName("lblHelp2");
    m_lblHelp2->setGeometry(TwRect(1080, 360, 6975, 495));
    m_lblHelp2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblHelp2->setFont(helpFont);
}

const MainWindow::WorkView& MainWindow::work() const {
    if (!workViewBuilt())
        const_cast<MainWindow*>(this)->buildWorkView();
    return m_work;
}

void MainWindow::buildWorkView() {
    QWidget* central = centralWidget();
    auto* tree = new TreeView(m_ctx.tree, central);
    tree->setGeometry(TwRect(120, 120, 3735, 7215));
    tree->setContextMenu(m_mnuNewItem);
    tree->hide();
    connect(tree, &TreeView::nodeClicked, this, [this](const QString&) {
        m_work.toolbar->show();
        ShowNodePanel(m_work.tree->selectedKey());
    });

    auto* log = new DebugLog(central);
    log->setGeometry(TwRect(120, 7320, 150, 1215));
    // The panels sit at the top-left of a scroll area that ends where the log begins: a panel
    // taller than its room (the model panel, or any in a small maximised window) scrolls
    // rather than covering the log.
    auto* panelArea = new QScrollArea(central);
    panelArea->setObjectName("panelArea");
    panelArea->setFrameShape(QFrame::NoFrame);
    panelArea->setFocusPolicy(Qt::NoFocus);
    panelArea->setWidgetResizable(false);
    panelArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panelArea->setBackgroundRole(QPalette::Window);
    panelArea->viewport()->setAutoFillBackground(false);
    auto* stage = new QWidget;
    stage->setObjectName("panelStage");
    panelArea->setWidget(stage);
    stage->setAutoFillBackground(false); // the panels draw themselves; around them the window
    auto* general = new GeneralPanel(stage);
    auto* options = new OptionsPanel(stage);
    auto* modelPanel = new ModelPanel(m_ctx.programFolder, stage);
    auto* spawnPanel = new SpawnPanel(m_ctx.showMe, stage);
    auto* weaponPanel = new WeaponPanel(m_ctx.programFolder, stage);
    // The class panels' user edits go to the document; undo shows the class anew.
    auto* classEdits = new ClassEdits(m_ctx.model, m_ctx.document, this);
    modelPanel->setClassEdits(classEdits);
    spawnPanel->setClassEdits(classEdits);
    weaponPanel->setClassEdits(classEdits);
    connect(classEdits, &ClassEdits::logLine, this, &MainWindow::debugLog);
    if (m_structure)
        m_structure->setSelection(&classEdits->selection());
    connect(classEdits, &ClassEdits::currentClassChanged, this, [this] {
        for (int panel = 2; panel <= 4; ++panel)
            if (!m_work.display[static_cast<std::size_t>(panel)]->isHidden())
                ShowNodePanel(ClassPanelKey(panel, m_work.classEdits->selection().team,
                                            m_work.classEdits->selection().cls));
    });
    const std::array<QWidget*, 5> display = {general, options, modelPanel, spawnPanel, weaponPanel};
    for (int i = 0; i < 5; ++i) {
        QWidget* panel = display[static_cast<std::size_t>(i)];
        panel->setGeometry(TwRect(0, 0, 5295, i == 2 ? 7935 : 6615));
        panel->hide();
    }
    auto* vehicles = new VehiclePanel(m_ctx.document, m_ctx.programFolder, stage);
    vehicles->setGeometry(TwRect(0, 0, 5295, 6615));
    vehicles->hide();
    // Beside the other panels in their area, so a maximised window places it as it places them.
    m_otherLines = new OtherLinesPanel(m_ctx.document, stage);
    m_otherLines->setGeometry(TwRect(0, 0, 5295, 6615));
    m_otherLines->hide();
    connect(m_otherLines, &OtherLinesPanel::refreshed, this, [this] {
        if (m_otherLines->isVisible())
            showOtherLinesHeading();
    });
    auto* bounds = new BoundsPanel(m_ctx.map, stage);
    bounds->setGeometry(TwRect(0, 0, 5295, 6615));
    bounds->hide();

    auto* toolbar = new ToolBar(central);
    toolbar->setGeometry(TwRect(3840, 120, 5295, 615));
    toolbar->hide();
    auto* layout =
        new WorkLayout(*this, *central, *tree, *toolbar, *panelArea, *log, m_ctx.settings);
    // Guarded: the timers go before the window's children do, which may still lay out.
    layout->setSettled(
        [width = QPointer<QTimer>(&m_expWidth), height = QPointer<QTimer>(&m_expHeight)] {
            return width && height && !width->isActive() && !height->isActive();
        });
    for (QWidget* panel : display)
        layout->addPanel(*panel);
    layout->addPanel(*vehicles);
    layout->addPanel(*bounds);
    layout->addPanel(*m_otherLines);
    connect(modelPanel, &ModelPanel::modifyingChanged, toolbar, &ToolBar::SetModifying);
    connect(modelPanel, &ModelPanel::pictureShown, toolbar, &ToolBar::setPedPicture);

    // Their own face and colours: a desktop's font or dark scheme set later changes neither.
    for (QWidget* panel : display)
        UsePanelLook(*panel);
    UsePanelLook(*vehicles);
    UsePanelLook(*bounds);
    QPalette strip = PanelPalette();
    strip.setColor(QPalette::Window, Qt::white);
    toolbar->setPalette(strip);
    toolbar->setFont(PanelFont());
    tree->setFont(PanelFont());
    m_work = WorkView{tree,     toolbar,    general, options, modelPanel, spawnPanel, weaponPanel,
                      vehicles, classEdits, log,     display, layout,     bounds};
    layout->apply();
    // Made after the window was shown, a child shows only when told (the log unless hidden),
    // and is styled only when shown: styled now, a hidden control reads as it would at once.
    log->setVisible(debugOutputShown());
    panelArea->show();
    stage->show();
    for (QWidget* part : std::initializer_list<QWidget*>{tree, log, toolbar})
        part->ensurePolished();
    for (QWidget* part : display)
        part->ensurePolished();
    vehicles->ensurePolished();
    m_otherLines->ensurePolished();
    bounds->ensurePolished();
    new GeneralEdits(
        *general, *options, m_ctx.document,
        [this](const std::string& message) { debugLog(message); }, this);
    // The six camera boxes place the in-game camera while "ShowMe virtual camera" is ticked.
    for (const auto* row : {&general->camPos, &general->camLook})
        for (QLineEdit* box : *row)
            connect(box, &QLineEdit::textChanged, this, [this] {
                if (!m_ctx.gameLink)
                    return;
                std::array<std::string, 6> texts;
                for (std::size_t i = 0; i < 3; ++i) {
                    texts[i] = S(m_work.general->camPos[i]->text());
                    texts[i + 3] = S(m_work.general->camLook[i]->text());
                }
                m_ctx.gameLink->CameraBoxesChanged(m_work.general->ShowMeCam->isChecked(), texts);
            });

    if (m_startedUp)
        lookAsStartedUp();
    if (!m_pedList.empty())
        modelPanel->setEntries(m_pedList);
    if (!m_weaponLists[0].empty())
        weaponPanel->setEntries(m_weaponLists[0]);
    showGameAvailability();
    wireEditorTree();
    addFieldTips();
    for (const auto& [time, message] : m_earlyLog)
        log->append(time, message);
    m_earlyLog.clear();
}

void MainWindow::lookAsStartedUp() {
    m_work.general->Locked->setPixmap(LockPicture(false));
    m_work.layout->setDesignLog(TwRect(120, 7320, 9015, 1215));
    m_work.toolbar->raise();
    m_work.toolbar->SetToolBar("General", Picture::Gear, "Configuration");
}

} // namespace brindle

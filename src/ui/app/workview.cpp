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
#include <QRadioButton>
#include <QScrollArea>
#include <algorithm>
#include <cstdlib>
#include <utility>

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

namespace {

// Where each panel stands on the stage; the model panel is the tall one.
QRect PanelRect(int heightTwips = 6615) {
    return TwRect(0, 0, 5295, heightTwips);
}
constexpr int ModelPanelHeight = 7935;

} // namespace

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
    // The panel a read shows; the others are made when first shown or asked for.
    auto* general = new GeneralPanel(stage);
    // The class panels' user edits go to the document; undo shows the class anew.
    auto* classEdits = new ClassEdits(m_ctx.model, m_ctx.document, this);
    connect(classEdits, &ClassEdits::logLine, this, &MainWindow::debugLog);
    if (m_structure)
        m_structure->setSelection(&classEdits->selection());
    connect(classEdits, &ClassEdits::currentClassChanged, this, [this] {
        for (int panel = 2; panel <= 4; ++panel)
            if (const QWidget* shown = madePanel(panel); shown && !shown->isHidden())
                ShowNodePanel(ClassPanelKey(panel, m_work.classEdits->selection().team,
                                            m_work.classEdits->selection().cls));
    });

    auto* toolbar = new ToolBar(central);
    toolbar->setGeometry(TwRect(3840, 120, 5295, 615));
    toolbar->hide();
    auto* layout = new WorkLayout(*this, *central, *tree, *toolbar, *panelArea,
                                  TwRect(120, 7320, 150, 1215), m_ctx.settings);
    // Guarded: the timers go before the window's children do, which may still lay out.
    layout->setSettled(
        [width = QPointer<QTimer>(&m_expWidth), height = QPointer<QTimer>(&m_expHeight)] {
            return width && height && !width->isActive() && !height->isActive();
        });
    // The panel area is laid out for the tallest panel, made or not.
    layout->reservePanelHeight(PanelRect(ModelPanelHeight).height());

    QPalette strip = PanelPalette();
    strip.setColor(QPalette::Window, Qt::white);
    toolbar->setPalette(strip);
    toolbar->setFont(PanelFont());
    tree->setFont(PanelFont());
    m_work.tree = tree;
    m_work.toolbar = toolbar;
    m_work.general = general;
    m_work.classEdits = classEdits;
    m_work.layout = layout;
    m_work.stage = stage;
    m_work.panelArea = panelArea;
    adoptPanel(*general, PanelRect());
    layout->apply();
    // Made after the window was shown, a child shows only when told, and is styled only when
    // shown: styled now, a hidden control reads as it would at once.
    panelArea->show();
    stage->show();
    for (QWidget* part : std::initializer_list<QWidget*>{tree, toolbar})
        part->ensurePolished();
    // Below a compact window the log is out of sight at start-up's first paint: made after it.
    if (!m_holdUntilShown)
        buildLog();
    m_generalEdits = new GeneralEdits(
        *general, m_ctx.document, [this](const std::string& message) { debugLog(message); }, this);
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
    showGameAvailability();
    wireEditorTree();
    addFieldTips();
}

void MainWindow::buildLog() {
    auto* log = new DebugLog(centralWidget());
    // Where it stood when it was made with the tree: under the panels, over the tree's edge.
    log->stackUnder(m_work.panelArea);
    QWidget::setTabOrder(m_work.tree, log);
    m_work.log = log;
    m_work.layout->setLog(*log);
    log->setVisible(debugOutputShown());
    log->ensurePolished();
    for (const auto& [time, message] : m_earlyLog)
        log->append(time, message);
    m_earlyLog.clear();
}

void MainWindow::adoptPanel(QWidget& panel, const QRect& place, Look look) {
    panel.setGeometry(place);
    panel.hide();
    m_work.layout->addPanel(panel);
    // Their own face and colours: a desktop's font or dark scheme set later changes neither.
    if (look == Look::Panel)
        UsePanelLook(panel);
    // Styled now, a hidden control reads as it would once shown.
    panel.ensurePolished();
    m_work.layout->apply();
}

void MainWindow::buildOptionsPanel() {
    auto* panel = new OptionsPanel(m_work.stage);
    m_work.options = panel;
    adoptPanel(*panel, PanelRect());
    addOptionsTips(*panel);
    // As a read starts it, then filled as the reads since did, then edited.
    panel->startFromDesign();
    for (const HeldFill& fill : std::exchange(m_optionsFills, {}))
        fillControl(fill.control, fill.text);
    m_generalEdits->attachOptions(*panel);
}

void MainWindow::fillControl(PanelControl control, const std::optional<std::string>& text) {
    if (OnOptionsPanel(control) && !m_work.options) {
        m_optionsFills.push_back({control, text});
        return;
    }
    if (text) {
        if (QLineEdit* box = PanelTextBox(generalPanel(), m_work.options, control))
            box->setText(Q(*text));
    } else if (QRadioButton* option = PanelOption(generalPanel(), m_work.options, control)) {
        option->setChecked(true);
    }
}

void MainWindow::buildModelPanel() {
    auto* panel = new ModelPanel(m_ctx.programFolder, m_work.stage);
    panel->setClassEdits(m_work.classEdits);
    connect(panel, &ModelPanel::modifyingChanged, m_work.toolbar, &ToolBar::SetModifying);
    connect(panel, &ModelPanel::pictureShown, m_work.toolbar, &ToolBar::setPedPicture);
    m_work.model = panel;
    adoptPanel(*panel, PanelRect(ModelPanelHeight));
    if (!m_pedList.empty())
        panel->setEntries(m_pedList);
    addModelTips(*panel);
}

void MainWindow::buildSpawnPanel() {
    addCoordTips(); // before the panel keeps each box's tip
    auto* panel = new SpawnPanel(m_ctx.showMe, m_work.stage);
    panel->setClassEdits(m_work.classEdits);
    m_work.spawn = panel;
    adoptPanel(*panel, PanelRect());
}

void MainWindow::buildWeaponPanel() {
    auto* panel = new WeaponPanel(m_ctx.programFolder, m_work.stage);
    panel->setClassEdits(m_work.classEdits);
    m_work.weapons = panel;
    adoptPanel(*panel, PanelRect());
    if (!m_weaponLists[0].empty())
        panel->setEntries(m_weaponLists[0]);
    addWeaponTips(*panel);
}

void MainWindow::buildVehiclePanel() {
    m_work.vehicles = new VehiclePanel(m_ctx.document, m_ctx.programFolder, m_work.stage);
    adoptPanel(*m_work.vehicles, PanelRect());
}

void MainWindow::buildOtherLinesPanel() {
    m_work.otherLines = new OtherLinesPanel(m_ctx.document, m_work.stage);
    connect(m_work.otherLines, &OtherLinesPanel::refreshed, this, [this] {
        if (m_work.otherLines->isVisible())
            showOtherLinesHeading();
    });
    adoptPanel(*m_work.otherLines, PanelRect(), Look::Desktop); // a table, as the tree is
}

void MainWindow::buildBoundsPanel() {
    m_work.bounds = new BoundsPanel(m_ctx.map, m_work.stage);
    adoptPanel(*m_work.bounds, PanelRect());
}

QWidget* MainWindow::madePanel(int index) const {
    const std::array<QWidget*, 5> made = {m_work.general, m_work.options, m_work.model,
                                          m_work.spawn, m_work.weapons};
    return index >= 0 && index < 5 ? made[static_cast<std::size_t>(index)] : nullptr;
}

QWidget& MainWindow::panel(int index) const {
    switch (index) {
    case 0:
        return generalPanel();
    case 1:
        return optionsPanel();
    case 2:
        return modelPanel();
    case 3:
        return spawnPanel();
    default:
        return weaponPanel();
    }
}

void MainWindow::lookAsStartedUp() {
    m_work.general->Locked->setPixmap(LockPicture(false));
    m_work.layout->setDesignLog(TwRect(120, 7320, 9015, 1215));
    m_work.toolbar->raise();
    m_work.toolbar->SetToolBar("General", Picture::Gear, "Configuration");
}

} // namespace brindle

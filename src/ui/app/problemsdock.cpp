// The main window's part of the Problems list: the dock, its menu item, the count in the
// status bar, where a finding leads, and the question before a save the server would refuse.

#include "ui/app/mainwindow.h"

#include "core/ini/generalcontrols.h"
#include "core/ini/servercheck.h"
#include "core/platform/dialogs.h"
#include "ui/app/problemslist.h"
#include "ui/general/generaledits.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/map/mapwindow.h"
#include "ui/tree/treeview.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <functional>
#include <utility>

namespace brindle {

namespace {

// A click on the count in the status bar opens the list, as in other editors.
class OpenOnClick final : public QObject {
  public:
    OpenOnClick(std::function<QDockWidget&()> dock, QObject* parent)
        : QObject(parent), m_dock(std::move(dock)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            QDockWidget& dock = m_dock();
            dock.show();
            dock.raise();
            if (QWidget* list = dock.widget())
                list->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<QDockWidget&()> m_dock;
};

// The control that shows a general key: its box, the first of an x y z row, or the chosen
// button of an option pair (the first when neither is chosen); null when no panel shows it.
QWidget* ControlOfKey(GeneralPanel& general, OptionsPanel& options, std::string_view key) {
    QWidget* first = nullptr;
    for (std::size_t c = 0; c < PanelControlCount; ++c) {
        const auto control = static_cast<PanelControl>(c);
        if (GeneralKeyOf(control) != key)
            continue;
        if (QLineEdit* box = PanelTextBox(general, &options, control))
            return box;
        if (QRadioButton* option = PanelOption(general, &options, control)) {
            if (option->isChecked())
                return option;
            if (!first)
                first = option;
        }
    }
    return first;
}

} // namespace

void MainWindow::buildProblems() {
    m_problemsCheck = new ProblemsCheck(m_ctx.document, this);
    // Not the dock's own toggle: with the list open elsewhere than under the keyboard, the
    // item takes the keyboard there rather than closing it.
    auto* toggle = new QAction("&Problems", this);
    toggle->setObjectName("mnuProblems");
    toggle->setCheckable(true);
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    toggle->setToolTip("What the server would make of this file: errors stop it at start");
    if (QMenu* file = barMenu("&File")) {
        const QList<QAction*> items = file->actions();
        const qsizetype debug = items.indexOf(&action("mnuDebug"));
        file->insertAction(items.value(debug + 1), toggle);
    }
    connect(toggle, &QAction::triggered, this, [this, toggle] {
        QDockWidget& dock = problemsDock();
        const bool focused = m_problems->hasFocus();
        if (dock.isHidden() || !focused) {
            dock.show();
            dock.raise();
            dock.activateWindow();
            m_problems->setFocus(Qt::ShortcutFocusReason);
        } else {
            dock.hide();
        }
        toggle->setChecked(!dock.isHidden());
    });
    connect(m_problemsCheck, &ProblemsCheck::checked, this, [this](const QString& counts) {
        m_problemCount->setText(counts);
        m_problemCount->setVisible(!counts.isEmpty());
    });
    m_problemCount->setToolTip("Show the Problems list (Ctrl+Shift+M)");
    m_problemCount->setCursor(Qt::PointingHandCursor);
    m_problemCount->installEventFilter(
        new OpenOnClick([this]() -> QDockWidget& { return problemsDock(); }, m_problemCount));
}

// Made when first asked for: most starts never open it.
void MainWindow::buildProblemsDock() {
    m_problems = new ProblemsList(*m_problemsCheck);
    m_problemsDock = new QDockWidget("Problems", this);
    m_problemsDock->setObjectName("problemsDock");
    m_problemsDock->setWidget(m_problems);
    m_problemsDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, m_problemsDock);
    // Shown when asked: at the first window's size it would lie over the panels.
    m_problemsDock->hide();
    // Not through the window: the dock is hidden while the window is being destroyed.
    connect(m_problemsDock, &QDockWidget::visibilityChanged, &action("mnuProblems"),
            [dock = m_problemsDock, toggle = &action("mnuProblems")] {
                toggle->setChecked(!dock->isHidden());
            });
    connect(m_problems, &ProblemsList::findingActivated, this, &MainWindow::goToFinding);
}

ProblemsList& MainWindow::problemsList() const {
    if (!m_problems)
        const_cast<MainWindow*>(this)->buildProblemsDock();
    return *m_problems;
}

QDockWidget& MainWindow::problemsDock() const {
    problemsList();
    return *m_problemsDock;
}

void MainWindow::goToFinding(const CheckFinding& finding) {
    if (finding.node.empty() || !m_ctx.document || !m_ctx.document->isOpen())
        return;
    TreeView& tree = treeView();
    // Tree keys first: "teams" and "worldbounds" are general keys too, shown by their nodes.
    if (tree.indexForKey(finding.node).isValid()) {
        selectNode(finding.node);
        if (finding.node == "worldbounds") {
            m_ctx.map.raise();
            m_ctx.map.activateWindow();
        } else {
            activateWindow();
            tree.setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    QWidget* control = ControlOfKey(generalPanel(), optionsPanel(), finding.node);
    // A key no box shows (one the server never reads) leads to General Config.
    selectNode(control && optionsPanel().isAncestorOf(control) ? "general2" : "general");
    activateWindow();
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

std::optional<bool> MainWindow::mayWriteServerErrors() {
    for (const CheckFinding& f : m_problemsCheck->current()) {
        if (f.severity != CheckSeverity::Error)
            continue;
        std::string text = "The server will not start with this file: " + std::to_string(f.line) +
                           ": " + f.message;
        text += text.back() == '.' ? " " : ". ";
        text += "Save anyway?";
        return m_ctx.dialogs.messageBox(text, std::string(AppTitle), MessageIcon::Exclamation,
                                        MessageButtons::SaveCancel) == MessageAnswer::Save;
    }
    return std::nullopt;
}

} // namespace brindle

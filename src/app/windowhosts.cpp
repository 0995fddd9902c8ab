// The main window as the read's host (ParseHost) and the tree dispatch's host (PanelHost):
// what the core asks of the window, done on its controls.

#include "app/mainwindow.h"

#include "app/debuglog.h"
#include "app/windowplacer.h"
#include "catalogue/classedits.h"
#include "catalogue/modelpanel.h"
#include "catalogue/structureedits.h"
#include "catalogue/vehiclepanel.h"
#include "catalogue/weaponpanel.h"
#include "config/recordinghost.h"
#include "config/textutil.h"
#include "config/treebuild.h"
#include "gamelink/gamelink.h"
#include "map/boundspanel.h"
#include "map/form1.h"
#include "map/mapwindow.h"
#include "map/spawnpanel.h"
#include "platform/dialogs.h"
#include "platform/qtext.h"
#include "tree/generaledits.h"
#include "tree/generalpanel.h"
#include "tree/optionspanel.h"
#include "tree/toolbar.h"
#include "tree/treeview.h"

#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

namespace brindle {

void MainWindow::ExpandForm() {
    // Every read starts as the first one does: the heading start-up sets, no class's model,
    // the general panels as before the first read and passwords masked whatever was revealed
    // in the file before.
    const WorkView& view = work();
    view.toolbar->SetToolBar("General", Picture::Gear, "Configuration");
    view.toolbar->setPedPicture({});
    view.general->startFromDesign();
    view.options->startFromDesign();
    view.toolbar->show();
    m_picHelp->hide();
    m_lblHelp->hide();
    m_lblHelp2->hide();
    view.tree->show();
    m_expHeight.start();
    m_expWidth.start();
    view.tree->expand(view.tree->indexOf(1));
    view.tree->selectPosition(2);
    ShowPanel(0);
}

void MainWindow::ShowPanel(int index) {
    const WorkView& view = work();
    for (std::size_t i = 0; i < view.display.size(); ++i)
        view.display[i]->setVisible(static_cast<int>(i) == index);
    view.vehicles->hide();
    view.bounds->hide();
}

void MainWindow::ShowNodePanel(const std::string& key) {
    brindle::ShowNodePanel(key, m_ctx.model, *this);
    const WorkView& view = work();
    view.classEdits->showCurrentLine();
    // A vehicle node shows no panel of the five; its own panel takes their place, under a
    // heading of its own rather than the one of the node shown before.
    if (const std::optional<std::size_t> vehicle = VehicleOfKey(key)) {
        view.toolbar->SetToolBar("Vehicle", Picture::Aeroplane,
                                 "Vehicle " +
                                     FormatZeroHash(static_cast<std::int64_t>(*vehicle + 1)));
        view.vehicles->showVehicle(*vehicle);
        view.vehicles->show();
    }
    // The World Boundaries node: its own panel beside the tree, the map as well.
    if (ClassifyNodeKey(key).Tag == "worldbounds")
        view.bounds->show();
}

std::string MainWindow::timeOfDay() {
    return m_ctx.clock.timeOfDay();
}

void MainWindow::debugLog(const std::string& message) {
    if (workViewBuilt())
        m_work.log->append(m_ctx.clock.timeOfDay(), message);
    else
        m_earlyLog.emplace_back(m_ctx.clock.timeOfDay(), message);
}

void MainWindow::arrangeTests(const std::string& worldBounds) {
    m_ctx.map.ArrangeTests(worldBounds);
}

void MainWindow::setPanelText(PanelControl control, const std::string& text) {
    if (QLineEdit* box = PanelTextBox(*work().general, *m_work.options, control))
        box->setText(Q(text));
}

void MainWindow::selectOption(PanelControl control) {
    if (QRadioButton* option = PanelOption(*work().general, *m_work.options, control))
        option->setChecked(true);
}

void MainWindow::messageBox(const std::string& text, const std::string& title, MessageIcon icon) {
    m_ctx.dialogs.messageBox(text, title, icon, MessageButtons::Ok);
}

void MainWindow::letEventsRun() {
    QCoreApplication::processEvents();
}

void MainWindow::setModifying(std::int32_t team, std::int32_t cls) {
    work().toolbar->SetModifying(team, cls);
}

bool MainWindow::loadModelPicture(std::int32_t modelNumber) {
    // A picture that cannot be loaded clears both places rather than showing another model.
    QPixmap picture(PathQ(ModelPicturePath(m_ctx.programFolder, modelNumber)));
    work().toolbar->setPedPicture(picture);
    work().spawn->setPinPicture(picture);
    return !picture.isNull();
}

void MainWindow::setToolBar(const std::string& caption, int image, const std::string& secondary) {
    work().toolbar->SetToolBar(caption, image, secondary);
}

void MainWindow::arrangeTestsAndShowMap(const std::string& worldBounds) {
    m_ctx.map.ArrangeTests(worldBounds);
    const bool walking = work().tree->walkingByKeyboard();
    BringBack(m_ctx.map, !walking);
    // Walking the tree by keyboard past this node brings the map up; the keys stay with the
    // tree, also when a window manager focuses the map it restored from an icon.
    if (walking) {
        activateWindow();
        work().tree->setFocus();
    }
}

void MainWindow::selectModelEntry(std::optional<std::int32_t> modelNumber) {
    work().model->SelectModelEntry(modelNumber);
}

void MainWindow::selectWeapon(std::optional<std::int32_t> weaponNumber, int slot) {
    work().weapons->SelectWeapon(weaponNumber, slot);
}

void MainWindow::setRoundsText(int slot, const std::optional<std::string>& text) {
    work().weapons->setRoundsText(slot, text);
}

void MainWindow::setCoordText(int index, const std::optional<std::string>& text) {
    work().spawn->setCoordText(index, text);
}

} // namespace brindle

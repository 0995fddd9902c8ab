// The read's and the tree dispatch's hosts on the main window's controls, and the window's
// own steps they call (ExpandForm, ShowPanel, the node dispatch).

#include "ui/app/windowhosts.h"

#include "ui/app/mainwindow.h"

#include "core/edit/classline.h"
#include "core/edit/serverdocument.h"
#include "core/edit/structureedits.h"
#include "core/gamelink/gamelink.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "core/platform/dialogs.h"
#include "core/text/textutil.h"
#include "ui/app/debuglog.h"
#include "ui/app/windowplacer.h"
#include "ui/app/worklayout.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/modelpanel.h"
#include "ui/classes/showmewindow.h"
#include "ui/classes/spawnpanel.h"
#include "ui/classes/summarypanel.h"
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
#include "ui/widgets/picture.h"
#include "ui/widgets/qtext.h"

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
    if (view.options)
        view.options->startFromDesign();
    else
        m_optionsFills.clear(); // made later, it starts from its design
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
    for (int i = 0; i < 5; ++i)
        if (QWidget* made = madePanel(i); made && i != index)
            made->hide();
    if (index >= 0 && index < 5)
        panel(index).show();
    for (QWidget* other :
         {static_cast<QWidget*>(view.vehicles), static_cast<QWidget*>(m_summary),
          static_cast<QWidget*>(view.otherLines), static_cast<QWidget*>(view.bounds)})
        if (other)
            other->hide();
}

void MainWindow::ShowNodePanel(const std::string& key) {
    const bool open = m_ctx.document && m_ctx.document->isOpen();
    brindle::ShowNodePanel(key, m_ctx.model, open ? &m_ctx.document->ini() : nullptr, *m_panelHost);
    const WorkView& view = work();
    view.classEdits->showCurrentLine();
    // A vehicle node shows no panel of the five; its own panel takes their place, under a
    // heading of its own rather than the one of the node shown before.
    if (const std::optional<std::size_t> vehicle = VehicleOfKey(key)) {
        view.toolbar->SetToolBar("Vehicle", Picture::Aeroplane,
                                 "Vehicle " +
                                     FormatZeroHash(static_cast<std::int64_t>(*vehicle + 1)));
        vehiclePanel().showVehicle(*vehicle);
        vehiclePanel().show();
    }
    showSummary(key);
    // The class or vehicle shown is the marker the map's Shift+arrows move.
    if (VehicleOfKey(key))
        m_ctx.map.selectMarker(key);
    else if (ClassifyNodeKey(key).Kind == 1)
        m_ctx.map.selectMarker(ClassPanelKey(3, work().classEdits->selection().team,
                                             work().classEdits->selection().cls));
    if (key == "otherlines") {
        otherLinesPanel().show(); // reads the file anew if it changed while hidden
        showOtherLinesHeading();
    }
    // The World Boundaries node: its own panel beside the tree, the map as well.
    if (ClassifyNodeKey(key).Tag == "worldbounds")
        boundsPanel().show();
}

void MainWindow::showOtherLinesHeading() {
    const std::size_t count = otherLinesPanel().model().rows().size();
    work().toolbar->SetToolBar("Other lines", Picture::Gear,
                               std::to_string(count) + (count == 1 ? " line" : " lines") +
                                   " no panel shows");
}

void MainWindow::showSummary(const std::string& key) {
    const WorkView& view = work();
    if (!m_summary) {
        // In the panels' area beside the vehicle panel, placed as the other panels are.
        m_summary = new SummaryPanel(view.stage);
        m_summary->setGeometry(view.general->geometry());
        view.layout->addPanel(*m_summary);
        m_summary->setPedList(&m_pedList);
    }
    m_summary->setDocument(m_ctx.document && m_ctx.document->isOpen() ? &m_ctx.document->ini()
                                                                      : nullptr);
    const NodeKeyInfo info = ClassifyNodeKey(key);
    const std::optional<int> team = TeamOfKey(key);
    // The heading takes the node's own picture.
    const int position = m_ctx.tree.positionOf(key);
    const int picture = position > 0 ? m_ctx.tree.node(position).image : Picture::People;
    if (key == "teams") {
        m_summary->showTeams(m_ctx.model);
        view.toolbar->SetToolBar("Teams", Picture::People, "Every class");
    } else if (team) {
        m_summary->showTeam(m_ctx.model, *team);
        view.toolbar->SetToolBar(
            "Team " + FormatZeroHash(*team), picture,
            std::to_string(ClassesOfTeam(m_ctx.model, *team)) +
                (ClassesOfTeam(m_ctx.model, *team) == 1 ? " class" : " classes"));
    } else if (info.Tag == "class") {
        const std::optional<ClassRef> ref = DecodeClassSuffix(RemoveAll(key, info.Tag));
        if (!ref)
            return;
        m_summary->showClass(m_ctx.model, ref->team, ref->cls);
        view.toolbar->SetToolBar("Class #" + FormatZeroHash(ref->cls), picture,
                                 "Team " + FormatZeroHash(ref->team));
    } else {
        return;
    }
    m_summary->setGeometry(view.general->geometry());
    m_summary->show();
    m_summary->raise();
}

void MainWindow::debugLog(const std::string& message) {
    if (m_work.log)
        m_work.log->append(m_ctx.clock.timeOfDay(), message);
    else
        m_earlyLog.emplace_back(m_ctx.clock.timeOfDay(), message);
}

std::string WindowParseHost::timeOfDay() {
    return m_clock.timeOfDay();
}

void WindowParseHost::debugLog(const std::string& message) {
    m_window.debugLog(message);
}

void WindowParseHost::ExpandForm() {
    m_window.ExpandForm();
}

void WindowParseHost::ArrangeTests(const std::string& worldBounds) {
    m_map.ArrangeTests(worldBounds);
}

void WindowParseHost::setPanelText(PanelControl control, const std::string& text) {
    m_window.fillControl(control, text);
}

void WindowParseHost::selectOption(PanelControl control) {
    m_window.fillControl(control, std::nullopt);
}

void WindowParseHost::messageBox(const std::string& text, const std::string& title,
                                 MessageIcon icon) {
    m_dialogs.messageBox(text, title, icon, MessageButtons::Ok);
}

void WindowPanelHost::selectClass(std::int32_t team, std::int32_t cls) {
    m_window.classEdits().select(team, cls);
}

void WindowPanelHost::SetModifying(std::int32_t team, std::int32_t cls) {
    m_window.toolBar().SetModifying(team, cls);
}

bool WindowPanelHost::loadModelPicture(std::int32_t modelNumber) {
    // A picture that cannot be loaded clears both places rather than showing another model.
    const QPixmap picture = LoadCataloguePicture(
        PathQ(ModelPicturePath(m_programFolder, modelNumber)), m_window.devicePixelRatioF());
    m_window.toolBar().setPedPicture(picture);
    m_window.spawnPanel().setPinPicture(picture);
    return !picture.isNull();
}

void WindowPanelHost::ShowPanel(int index) {
    m_window.ShowPanel(index);
}

void WindowPanelHost::SetToolBar(const std::string& caption, int image,
                                 const std::string& secondary) {
    m_window.toolBar().SetToolBar(caption, image, secondary);
}

void WindowPanelHost::arrangeTestsAndShowMap(const std::string& worldBounds) {
    m_map.ArrangeTests(worldBounds);
    TreeView& tree = m_window.treeView();
    const bool walking = tree.walkingByKeyboard();
    BringBack(m_map, !walking);
    // Walking the tree by keyboard past this node brings the map up; the keys stay with the
    // tree, also when a window manager focuses the map it restored from an icon.
    if (walking) {
        m_window.activateWindow();
        tree.setFocus();
    }
}

void WindowPanelHost::SelectModelEntry(std::optional<std::int32_t> modelNumber) {
    m_window.modelPanel().SelectModelEntry(modelNumber);
}

void WindowPanelHost::SelectWeapon(std::optional<std::int32_t> weaponNumber, int slot) {
    m_window.weaponPanel().SelectWeapon(weaponNumber, slot);
}

void WindowPanelHost::setRoundsText(int slot, const std::optional<std::string>& text) {
    m_window.weaponPanel().setRoundsText(slot, text);
}

void WindowPanelHost::setCoordText(int index, const std::optional<std::string>& text) {
    m_window.spawnPanel().setCoordText(index, text);
}

} // namespace brindle

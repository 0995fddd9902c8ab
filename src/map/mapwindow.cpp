/*
 * Shows the world map with a box on it and joins three parties: the mouse, the open server
 * document and the running game. Mouse events go to m_editor, which holds the box and its texts,
 * and showState then copies that state into the widgets and repaints the outline. A finished drag
 * is written to the document, and changes made to the document elsewhere come back through
 * documentChanged. The game is reached through m_link, which stays null until setGameLink; the
 * code that uses it checks for that.
 */
#include "map/mapwindow.h"

#include "config/serverdocument.h"
#include "config/textutil.h"
#include "config/treebuild.h"
#include "map/mapart.h"
#include "platform/qtext.h"
#include "tree/imagelist.h"
#include "world/maptransform.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace brindle {

namespace {

QFont Arial(double points, bool bold = false) {
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The parent owns the label, so callers that never change the text can drop the pointer.
QLabel* MakeLabel(QWidget* parent, const QString& text, QRect rect, const char* name,
                  const char* style) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // the map below takes the clicks
    return label;
}

} // namespace

// The editor starts out on m_noGame and is moved to the real link by setGameLink.
MapWindow::MapWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_editor(m_noGame) {
    setObjectName("Map");
    setWindowTitle("World Boundaries");
    setWindowIcon(QIcon(ImageListPicture(Picture::Globe)));
    // The controls sit at fixed positions in the strip below the square map, so the window must
    // not be resized.
    setFixedSize(MapRegion::LargePicture, 673);
    setFont(Arial(6.75));
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the world position under the mouse follows it

    m_lblCoordinates = MakeLabel(this, Q(m_editor.lblCoordinates), QRect(8, 528, 329, 17),
                                 "lblCoordinates", "color: #ff0000; background: transparent;");
    m_lblStatus = MakeLabel(this, Q(m_editor.lblStatus), QRect(0, 544, 561, 25), "lblStatus",
                            "color: white; background: rgba(0, 0, 0, 150);");
    m_lblStatus->setFont(Arial(9.75, true)); // on a dark band: it crosses the map's edge
    m_lblStatus->setAlignment(Qt::AlignCenter);

    const char* heads[] = {"#upper_x:", "#lower_x:", "#upper_y:", "#lower_y:"};
    const char* names[] = {"txtUpperX", "txtLowerX", "txtUpperY", "txtLowerY"};
    // The order upper x, lower x, upper y, lower y is the one showState fills m_values by. Rows
    // are 16 pixels apart but 19 high, so neighbouring borders overlap.
    for (int i = 0; i < 4; ++i) {
        MakeLabel(this, heads[i], QRect(24, 568 + 16 * i, 57, 19), "Label1",
                  "color: white; border: 1px solid #808080; background: black;");
        auto* box = new QLineEdit("0.0", this);
        box->setObjectName(names[i]);
        box->setGeometry(80, 568 + 16 * i, 113, 19);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(Arial(8.25, true));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        m_values[static_cast<std::size_t>(i)] = box;
    }

    // Multi-line, so the whole composed line shows in the narrow box.
    m_worldBounds = new QPlainTextEdit(Q(m_editor.WorldBounds), this);
    m_worldBounds->setObjectName("WorldBounds");
    m_worldBounds->setGeometry(8, 638, 185, 35);
    m_worldBounds->setReadOnly(true);
    m_worldBounds->setFrameShape(QFrame::NoFrame);
    m_worldBounds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_worldBounds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_worldBounds->document()->setDocumentMargin(1);
    m_worldBounds->setStyleSheet("background: black; color: #ff9933;");
    m_copy = new QPushButton("Copy", this);
    m_copy->setObjectName("copyWorldBounds");
    m_copy->setToolTip("Put the WorldBounds line on the clipboard");
    m_copy->setGeometry(195, 645, 34, 22);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_worldBounds->toPlainText()); });

    auto* picture = new QLabel(this);
    picture->setObjectName("Picture1");
    picture->setPixmap(ImageListPicture(Picture::Globe));
    picture->setGeometry(248, 568, 32, 32);
    MakeLabel(this, "show ingame", QRect(284, 576, 72, 17), "Picture1Label", "color: white;");
    m_mouseWorld = MakeLabel(this, "", QRect(248, 620, 110, 17), "mouseWorld",
                             "color: #a0a0a0; background: transparent;");
    m_renderIngame = new QCheckBox("ShowMe Ingame", this);
    m_renderIngame->setObjectName("renderIngame");
    m_renderIngame->setGeometry(248, 648, 109, 17);
    QPalette checkPalette = m_renderIngame->palette();
    checkPalette.setColor(QPalette::WindowText, Qt::white);
    m_renderIngame->setPalette(checkPalette);
    // Qt emits clicked for the user's clicks only, but toggled for every change of state,
    // setChecked included. So the game is asked once per click, while m_editor.renderIngame
    // follows the box in either case. On a click toggled comes first, so the flag is already set
    // when renderIngameClicked runs.
    connect(m_renderIngame, &QCheckBox::clicked, this, &MapWindow::renderIngameClicked);
    connect(m_renderIngame, &QCheckBox::toggled, this,
            [this](bool on) { m_editor.renderIngame = on; });

    // Only set up here, at ten ticks a second; setGameLink starts it, as a tick has nothing to do
    // without a link.
    m_keyTimer.setInterval(100);
    connect(&m_keyTimer, &QTimer::timeout, this, &MapWindow::KeyTimerTick);

    auto* frame = new QGroupBox("showme debug", this);
    frame->setObjectName("Frame1");
    frame->setGeometry(360, 568, 185, 97);
    frame->setStyleSheet("QGroupBox { color: #ff9933; background: black; border: 1px solid "
                         "#606060; margin-top: 6px; } QGroupBox::title { subcontrol-origin: "
                         "margin; left: 6px; padding: 0 2px; }");
    m_debug = new QPlainTextEdit(frame);
    m_debug->setObjectName("Text1");
    m_debug->setReadOnly(true);
    m_debug->setGeometry(4, 12, 177, 81);
    m_debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_debug->setStyleSheet("background: black; color: white; border: none;");
    m_debug->setPlainText("Idle\n");
}

// This QRect constructor counts both corners in: from (10, 20) to (14, 20) the width is 5 and the
// height 1. The result means something only while rectangleShown is true, because a drag up or
// left leaves an older end corner behind.
QRect MapWindow::outlineRect() const {
    const BoundsEditor& e = m_editor;
    // The outline covers both corner pixels, like a box drawn from start to end.
    return QRect(QPoint(e.StartX, e.StartY), QPoint(e.EndX, e.EndY));
}

void MapWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black first, for the strip under the map that the picture does not cover.
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, WorldMapPicture(MapRegion::LargePicture));
    if (m_editor.rectangleShown) {
        // One-pixel lines through both corner pixels, also for a box one pixel wide.
        const QRect r = outlineRect();
        for (const QRect& edge :
             {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
              QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())})
            painter.fillRect(edge, Qt::black);
    }
    painter.setPen(Qt::white);
    painter.drawLine(232, 560, 232, 672);
}

// Has to run after each change to m_editor, which does not know the widgets.
void MapWindow::showState() {
    const BoundsEditor& e = m_editor;
    m_lblStatus->setText(Q(e.lblStatus));
    m_lblCoordinates->setText(Q(e.lblCoordinates));
    // Setting the text again would drop the user's selection in this box, and mouse moves come
    // here constantly, so it is set only when it differs.
    if (m_worldBounds->toPlainText() != Q(e.WorldBounds))
        m_worldBounds->setPlainText(Q(e.WorldBounds));
    m_values[0]->setText(Q(e.txtUpperX));
    m_values[1]->setText(Q(e.txtLowerX));
    m_values[2]->setText(Q(e.txtUpperY));
    m_values[3]->setText(Q(e.txtLowerY));
    // Repaint only where the outline was and is: the map itself comes from a cached picture.
    QRect now = e.rectangleShown ? outlineRect() : QRect();
    // The old outline is marked so that the map is painted back over it, the new one so that it
    // appears. Only the four edges count: a box of 200 by 100 marks at most 600 pixels instead of
    // 20000. A hidden outline is a null rectangle and adds nothing.
    if (now != m_drawnOutline) {
        QRegion dirty;
        for (const QRect& r : {m_drawnOutline, now})
            if (!r.isNull()) {
                dirty += QRect(r.left(), r.top(), r.width(), 1);
                dirty += QRect(r.left(), r.bottom(), r.width(), 1);
                dirty += QRect(r.left(), r.top(), 1, r.height());
                dirty += QRect(r.right(), r.top(), 1, r.height());
            }
        update(dirty);
        m_drawnOutline = now;
    }
}

// Shows the state after a failure too, since the editor has then changed its status line while the
// old box stays.
void MapWindow::ArrangeTests(const std::string& worldBounds) {
    std::string why;
    if (!m_editor.ArrangeTests(worldBounds, why))
        DEBG(why);
    showState();
}

void MapWindow::DEBG(const std::string& what) {
    // Text goes in at the cursor, which a click in the box may have moved, so it is put at the end
    // first.
    m_debug->moveCursor(QTextCursor::End);
    m_debug->insertPlainText(Q(what) + "\n");
    m_debug->verticalScrollBar()->setValue(m_debug->verticalScrollBar()->maximum());
}

QString MapWindow::debugText() const {
    return m_debug->toPlainText();
}
QString MapWindow::worldBoundsText() const {
    return m_worldBounds->toPlainText();
}
QString MapWindow::statusText() const {
    return m_lblStatus->text();
}
QString MapWindow::coordinatesText() const {
    return m_lblCoordinates->text();
}
QString MapWindow::mouseWorldText() const {
    return m_mouseWorld->text();
}

void MapWindow::mousePressEvent(QMouseEvent* event) {
    // These are all the buttons down after this press, so a press while another button is held
    // counts as Other, and the editor ignores it.
    const Qt::MouseButtons held = event->buttons();
    MouseButton button = MouseButton::Other;
    if (held == Qt::LeftButton)
        button = MouseButton::Left;
    else if (held == Qt::RightButton)
        button = MouseButton::Right;
    const QPointF p = event->position();
    // A new left press starts a new gesture; without this, a move from an earlier one could make a
    // plain click count as a drag.
    if (button == MouseButton::Left)
        m_dragDrawn = false;
    m_editor.mousePress(button, p.x(), p.y());
    showState();
}

void MapWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    m_editor.mouseMove(event->buttons() == Qt::LeftButton, p.x(), p.y());
    // Rectangle_Enabled is still true after mouseMove only if this move was part of a drag. Once
    // set, the flag lasts until the release or the next left press.
    m_dragDrawn = m_dragDrawn || m_editor.Rectangle_Enabled;
    float x = 0, y = 0;
    PixelToCoord(RoundToInt32Or0(p.x()), RoundToInt32Or0(p.y()), false, x, y);
    // Below the picture there is no map position, so the label keeps the last one.
    if (p.y() < MapRegion::LargePicture)
        m_mouseWorld->setText(QString("x %1  y %2").arg(Q(FormatFloat(x)), Q(FormatFloat(y))));
    showState();
}

void MapWindow::mouseReleaseEvent(QMouseEvent*) {
    m_editor.mouseRelease();
    showState();
    // Only a drag composes a new line; a click repeats the last one and changes no file.
    const bool composed = m_dragDrawn && m_editor.BoundsValid;
    m_dragDrawn = false;
    if (!composed || !m_document || !m_document->isOpen())
        return;
    // Must match the start of the line that BoundsEditor::mouseRelease composes, as the document
    // takes the numbers alone. Cutting is possible only because composed requires BoundsValid: for
    // an invalid box the line is empty, and substr would throw.
    const std::string prefix = "WorldBounds = ";
    std::string error;
    // While this is set documentChanged returns at once, so the window does not place its box
    // again in answer to its own edit.
    m_editing = true;
    const bool done =
        m_document->setWorldBounds(m_editor.WorldBounds.substr(prefix.size()), &error);
    m_editing = false;
    m_document->endTyping(); // one drag, one step
    if (!done)
        DEBG("The world bounds could not be set in the file: " + error + ".");
}

// The window keeps a plain pointer and does not own the document, which must therefore live as
// long as the window uses it.
void MapWindow::setDocument(ServerDocument& document) {
    m_document = &document;
    // The document may outlive the window: a change after it is gone reaches nobody.
    document.addObserver([self = QPointer<MapWindow>(this)](const DocumentChange& change) {
        if (self)
            self->documentChanged(change);
    });
}

// Reacts to the one key this window shows. A missing and an empty value both clear the box; a
// value that cannot be read goes to ArrangeTests, which keeps the old box and logs the reason.
void MapWindow::documentChanged(const DocumentChange& change) {
    if (m_editing || change.kind != DocumentChange::Kind::General || change.key != "worldbounds")
        return;
    const std::optional<std::string> value = m_document->ini().general("worldbounds");
    if (value && !value->empty()) {
        ArrangeTests(*value);
        return;
    }
    // Back to a file without the key: no box, as before any was placed.
    m_editor.clearBox();
    showState();
}

// The link is shared with the editor and not owned, so it must outlive the timer's ticks and the
// window's closing.
void MapWindow::setGameLink(GameLink& link) {
    m_link = &link;
    m_editor.setGameLink(link);
    m_keyTimer.start();
}

void MapWindow::KeyTimerTick() {
    // A camera moved by the keys restarts the count to the next one the mouse moves.
    if (m_link && m_link->KeyTimerTick(m_editor.ScrollX, m_editor.ScrollY))
        m_editor.PixelCount = 0;
}

// The document's value goes before the box last drawn. The editor's box is the fallback when no
// document is open, or when the key is missing, unreadable or has crossed sides; the reason in why
// is dropped, since nothing is reported here.
WorldBox MapWindow::shownBox() const {
    if (m_document && m_document->isOpen()) {
        const std::optional<std::string> value = m_document->ini().general("worldbounds");
        std::string why;
        const std::optional<PixelBox> pixels = value ? PlaceWorldBounds(*value, why) : std::nullopt;
        // A box whose sides cross is not drawn on the map either.
        if (pixels && pixels->west <= pixels->east && pixels->north <= pixels->south)
            return WorldOf(*pixels);
    }
    return m_editor.drawnBox();
}

void MapWindow::renderIngameClicked(bool ticked) {
    if (!m_link)
        return;
    // The link decides whether the tick stays. Taking it back with setChecked emits toggled but
    // not clicked, so the editor's flag follows and this method is not entered again.
    const bool stays = m_link->RenderIngameClicked(ticked, shownBox());
    if (stays != m_renderIngame->isChecked())
        m_renderIngame->setChecked(stays);
}

void MapWindow::closeEvent(QCloseEvent* event) {
    // The guard is optional; if it returns false the window stays open, and neither the link nor
    // the receivers of closed() hear of the attempt.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_link)
        m_link->CloseMapWindow(); // the hook's copy goes before the program ends
    emit closed();
}

} // namespace brindle

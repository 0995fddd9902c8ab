/*
 * Runs the server check on the open document and shows its findings as rows with drawn severity
 * marks. A document change reaches ProblemsCheck through its observer and starts a zero-length
 * timer, or is only noted while checks are held. When the timer fires, refresh() stores the new
 * findings and then emits checked(). ProblemsList answers by copying those findings and rebuilding
 * its rows from the copy. Activating a row goes back through the index stored in it to the copied
 * finding, which is emitted for others to act on.
 */
#include "ui/app/problemslist.h"

#include "ui/widgets/qtext.h"

#include <QHeaderView>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace brindle {

namespace {

// Vector marks, so a 16 px list at 1.5 and a 32 px one at 2 are drawn, not scaled.
class SeverityIconEngine final : public QIconEngine {
  public:
    explicit SeverityIconEngine(CheckSeverity severity) : m_severity(severity) {}

    // The mark is drawn in the largest square that fits, centred in the rectangle: a 20 by 16 rect
    // gives a side of 16 and moves the box 2 to the right. All measures below are multiples of u,
    // so the proportions hold at any size.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2.0,
                         rect.y() + (rect.height() - side) / 2.0, side, side);
        const qreal u = side / 16.0; // drawn on a 16-unit grid
        QColor fill = m_severity == CheckSeverity::Error     ? QColor(0xd0, 0x2a, 0x2a)
                      : m_severity == CheckSeverity::Warning ? QColor(0xf0, 0xa8, 0x1c)
                                                             : QColor(0x2f, 0x74, 0xc8);
        if (mode == QIcon::Disabled)
            fill = QColor(0x9a, 0x9a, 0x9a);
        const QColor mark =
            m_severity == CheckSeverity::Warning ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        const QPointF centre = box.center();
        if (m_severity == CheckSeverity::Warning) {
            QPainterPath triangle;
            triangle.moveTo(centre.x(), box.top() + 1 * u);
            triangle.lineTo(box.right() - 0.5 * u, box.bottom() - 1.5 * u);
            triangle.lineTo(box.left() + 0.5 * u, box.bottom() - 1.5 * u);
            triangle.closeSubpath();
            painter->drawPath(triangle);
            painter->setBrush(mark);
            painter->drawRoundedRect(
                QRectF(centre.x() - 0.9 * u, box.top() + 5 * u, 1.8 * u, 5 * u), 0.6 * u, 0.6 * u);
            painter->drawEllipse(QPointF(centre.x(), box.top() + 12 * u), 1.0 * u, 1.0 * u);
        } else {
            painter->drawEllipse(box.adjusted(0.5 * u, 0.5 * u, -0.5 * u, -0.5 * u));
            // The cross is stroked, so it needs a pen; the other shapes are filled with the pen
            // off, and a pen there would add an outline.
            if (m_severity == CheckSeverity::Error) {
                QPen pen(mark, 2.0 * u, Qt::SolidLine, Qt::RoundCap);
                painter->setPen(pen);
                const qreal d = 3.2 * u;
                painter->drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
                painter->drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
            } else {
                painter->setBrush(mark);
                painter->drawEllipse(QPointF(centre.x(), box.top() + 4.5 * u), 1.1 * u, 1.1 * u);
                painter->drawRoundedRect(
                    QRectF(centre.x() - 1.0 * u, box.top() + 6.8 * u, 2.0 * u, 6 * u), 0.5 * u,
                    0.5 * u);
            }
        }
        painter->restore();
    }

    // A new pixmap's contents are undefined, so it is cleared to transparent first; otherwise the
    // corners around the mark would show garbage.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    // QIcon asks in device pixels already and sets the ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    QIconEngine* clone() const override { return new SeverityIconEngine(m_severity); }

  private:
    CheckSeverity m_severity;
};

// Note leaves the switch by break, so it shares the final return with any value outside the
// enumeration.
QString SeverityCaption(CheckSeverity severity) {
    switch (severity) {
    case CheckSeverity::Error:
        return "Error";
    case CheckSeverity::Warning:
        return "Warning";
    case CheckSeverity::Note:
        break;
    }
    return "Note";
}

// Only a count of exactly 1 stays singular: 1 gives "1 error", 2 gives "2 errors".
QString Counted(int count, const char* one) {
    return QString("%1 %2%3").arg(count).arg(one).arg(count == 1 ? "" : "s");
}

// The item data under this role is the finding's index in m_shown: showFindings() writes it and
// findingAt() reads it back.
constexpr int FindingRole = Qt::UserRole;

} // namespace

// The QIcon takes ownership of the engine.
QIcon SeverityIcon(CheckSeverity severity) {
    return QIcon(new SeverityIconEngine(severity));
}

// The space after the stop is required, so "1.5" does not end a sentence. For example, Bad "a. b"
// here. Fix it. gives Bad "a. b" here. A message with a single sentence, or with a quote left open
// before its first stop, comes back whole.
QString FirstSentence(std::string_view message) {
    bool quoted = false;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '"')
            quoted = !quoted;
        else if (message[i] == '.' && !quoted && i + 1 < message.size() && message[i + 1] == ' ')
            return Q(std::string(message.substr(0, i + 1)));
    }
    return Q(std::string(message));
}

QString ProblemCounts(const std::vector<CheckFinding>& findings) {
    // The severity's numeric value is the index, so this relies on errors being 0, warnings 1 and
    // notes 2; a further severity needs a larger array.
    std::array<int, 3> counts{};
    for (const CheckFinding& f : findings)
        ++counts[static_cast<std::size_t>(f.severity)];
    QStringList parts;
    if (counts[0] > 0)
        parts << Counted(counts[0], "error");
    if (counts[1] > 0)
        parts << Counted(counts[1], "warning");
    // Tested before the notes are added, so two notes alone read "No problems, 2 notes".
    if (parts.isEmpty())
        parts << "No problems";
    if (counts[2] > 0)
        parts << Counted(counts[2], "note");
    return parts.join(", ");
}

ProblemsCheck::ProblemsCheck(ServerDocument* document, QObject* parent)
    : QObject(parent), m_document(document) {
    m_coalesce.setSingleShot(true);
    // Zero fires once control returns to the event loop, and starting a running timer only
    // restarts it, so ten changes in one turn cost one check.
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &ProblemsCheck::refresh);
    if (m_document)
        m_subscription = m_document->addObserver([this](const DocumentChange& change) {
            // Saving and the history's own steps leave the bytes as they were.
            if (change.kind != DocumentChange::Kind::Saved &&
                change.kind != DocumentChange::Kind::History)
                scheduleCheck();
        });
}

void ProblemsCheck::scheduleCheck() {
    if (m_held)
        m_due = true;
    else
        m_coalesce.start();
}

// Letting go starts the timer rather than checking on the spot, and only if a change came while
// held; the exchange clears that mark, so letting go twice does not check twice.
void ProblemsCheck::setHeld(bool held) {
    m_held = held;
    if (!held && std::exchange(m_due, false))
        m_coalesce.start();
}

// A waiting check is dropped first, since this one covers it. The findings are stored before the
// signal because its receivers read them through findings().
void ProblemsCheck::refresh() {
    m_coalesce.stop();
    m_due = false;
    m_findings = checkNow();
    // With no open document the text is empty, which is different from "No problems" for a file
    // that was checked.
    emit checked(m_document && m_document->isOpen() ? ProblemCounts(m_findings) : QString());
}

std::vector<CheckFinding> ProblemsCheck::checkNow() const {
    const bool open = m_document && m_document->isOpen();
    return open ? CheckServerIni(m_document->ini().bytes()) : std::vector<CheckFinding>{};
}

// Stores nothing and leaves the timer running, so the pending refresh() still happens and still
// emits.
std::vector<CheckFinding> ProblemsCheck::current() const {
    return m_due || m_coalesce.isActive() ? checkNow() : m_findings;
}

ProblemsList::ProblemsList(ProblemsCheck& check, QWidget* parent)
    : QTreeWidget(parent), m_check(check) {
    setObjectName("problemsList");
    setColumnCount(3);
    setHeaderLabels({"Severity", "Line", "Problem"});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(SeverityColumn, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(LineColumn, QHeaderView::ResizeToContents);
    setAccessibleName("Problems");

    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (const CheckFinding* finding = findingAt(index.row()))
            emit findingActivated(*finding);
    });
    // The rows are rebuilt before the signal is passed on, so whoever listens to the list finds it
    // up to date.
    connect(&m_check, &ProblemsCheck::checked, this, [this](const QString& counts) {
        showFindings();
        emit checked(counts);
    });
    // The check may have run before this list was made, and its signal is not repeated.
    showFindings();
}

// A row out of range, -1 included, gives null. The pointer leads into m_shown, so it holds only
// until the next showFindings() replaces that vector.
const CheckFinding* ProblemsList::findingAt(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return nullptr;
    const auto at = item->data(SeverityColumn, FindingRole).toULongLong();
    return at < m_shown.size() ? &m_shown[at] : nullptr;
}

QSize ProblemsList::sizeHint() const {
    // An empty list has no row to measure and reports -1, so the font's height plus 4 is the
    // floor: with a font 16 high, five rows take 100.
    const int row = std::max(fontMetrics().height() + 4, sizeHintForRow(0));
    return {QTreeWidget::sizeHint().width(),
            header()->sizeHint().height() + 5 * row + 2 * frameWidth()};
}

void ProblemsList::showFindings() {
    // The row the user is on stays current when its finding is still there.
    std::optional<CheckFinding> current;
    // Read before clear() drops the current row, and the finding is copied because m_shown is
    // about to be overwritten.
    const int currentRow = currentIndex().isValid() ? currentIndex().row() : -1;
    if (const CheckFinding* f = findingAt(currentRow))
        current = *f;

    m_shown = m_check.findings();
    clear();
    QList<QTreeWidgetItem*> rows;
    int keep = -1;
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const CheckFinding& f = m_shown[i];
        auto* item = new QTreeWidgetItem;
        item->setIcon(SeverityColumn, SeverityIcon(f.severity));
        item->setText(SeverityColumn, SeverityCaption(f.severity));
        item->setData(SeverityColumn, FindingRole, static_cast<qulonglong>(i));
        item->setText(LineColumn, QString::number(f.line));
        item->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(MessageColumn, FirstSentence(f.message));
        const QString whole = Q(f.message);
        for (int column = 0; column < 3; ++column)
            item->setToolTip(column, whole);
        rows << item;
        // Matched by code and node, not by line, since an edit higher up shifts line numbers.
        // Among equal findings the first one wins.
        if (current && keep < 0 && f.code == current->code && f.node == current->node)
            keep = static_cast<int>(i);
    }
    addTopLevelItems(rows);
    if (!rows.isEmpty()) {
        // Else the same place in the list, so Enter after a fix goes on to the next one.
        if (keep < 0 && currentRow >= 0)
            keep = std::min(currentRow, static_cast<int>(rows.size()) - 1);
        // If row 4 of five was current and its finding is gone, four rows remain and min(4, 3)
        // picks the last. With no earlier current row, the first becomes current without being
        // selected, so the keyboard has a starting point but nothing is highlighted as chosen.
        if (keep >= 0)
            setCurrentItem(topLevelItem(keep));
        else
            setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    }
}

} // namespace brindle

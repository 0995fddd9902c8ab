/*
 * Shows the program's questions as modal Qt dialogs and turns the results into its own answer
 * types. Each call blocks until the user has answered. Plain text is converted with Q and S, paths
 * with PathQ and PathS, and the two pairs must not be mixed or letters in file names could change.
 */
#include "platform/qtdialogs.h"

#include "platform/qtext.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace brindle {

MessageAnswer QtDialogs::messageBox(const std::string& text, const std::string& title,
                                    MessageIcon icon, MessageButtons buttons) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::Critical:
        qicon = QMessageBox::Critical;
        break;
    case MessageIcon::Information:
        qicon = QMessageBox::Information;
        break;
    case MessageIcon::Question:
        qicon = QMessageBox::Question;
        break;
    case MessageIcon::Exclamation:
        qicon = QMessageBox::Warning;
        break;
    case MessageIcon::None:
        break;
    }
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MessageButtons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == MessageButtons::SaveDiscardCancel)
        standard = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    QMessageBox box(qicon, Q(title), Q(text), standard, m_parent);
    // Makes Enter save, the choice that keeps the edits.
    if (buttons == MessageButtons::SaveDiscardCancel)
        box.setDefaultButton(QMessageBox::Save);
    const int result = box.exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        // Any result but Yes counts as No.
        return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::SaveDiscardCancel:
        break;
    }
    // Closing the box with Escape or its close button is Cancel: nothing is lost.
    if (result == QMessageBox::Save)
        return MessageAnswer::Save;
    return result == QMessageBox::Discard ? MessageAnswer::Discard : MessageAnswer::Cancel;
}

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultAnswer) {
    bool ok = false;
    QString answer = QInputDialog::getText(m_parent, Q(title), Q(prompt), QLineEdit::Normal,
                                           Q(defaultAnswer), &ok);
    // Cancelling and confirming an empty box give the caller the same answer.
    return ok ? S(answer) : std::string();
}

// Builds the prompt without running it; the caller does that. The caller owns the dialog although
// it has a Qt parent, so it must be destroyed before that parent.
std::unique_ptr<QInputDialog> MakePathPrompt(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& path) {
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(path);
    // Qt's box is a fixed 233 pixels or so, which shows a long folder scrolled to its end:
    // wide enough for the whole path and a few letters more, within the screen.
    if (auto* box = dialog->findChild<QLineEdit*>()) {
        const QFontMetrics metrics = box->fontMetrics();
        // A path 600 pixels wide with letters averaging 7 asks for 642. The limit is four fifths
        // of the screen's usable width, 1536 of 1920, and the box's own size hint is the least it
        // gets.
        int wanted = metrics.horizontalAdvance(path) + 6 * metrics.averageCharWidth();
        if (const QScreen* screen = dialog->screen())
            wanted = std::min(wanted, screen->availableGeometry().width() * 4 / 5);
        box->setMinimumWidth(std::max(wanted, box->sizeHint().width()));
    }
    return dialog;
}

std::string QtDialogs::inputPath(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) {
    const auto dialog = MakePathPrompt(m_parent, Q(prompt), Q(title), PathQ(defaultAnswer));
    if (dialog->exec() != QDialog::Accepted)
        return std::string();
    return PathS(dialog->textValue());
}

std::string QtDialogs::openFile(const std::string& title, const std::string& filterName,
                                const std::string& pattern) {
    // A description that already names its pattern in brackets is a complete Qt filter.
    QString filter = Q(filterName);
    // "Maps" with the pattern *.map becomes "Maps (*.map)", while a name already ending that way
    // is not given the pattern twice.
    if (!filter.contains("(" + Q(pattern) + ")"))
        filter += " (" + Q(pattern) + ")";
    return PathS(QFileDialog::getOpenFileName(m_parent, Q(title), QString(), filter));
}

std::string QtDialogs::saveFile(const std::string& title, const std::string& filterName,
                                const std::string& pattern, const std::string& suggested) {
    QString filter = Q(filterName);
    if (!filter.contains("(" + Q(pattern) + ")"))
        filter += " (" + Q(pattern) + ")";
    // The suggested path sets both the folder the dialog opens in and the name it offers.
    return PathS(QFileDialog::getSaveFileName(m_parent, Q(title), PathQ(suggested), filter));
}

} // namespace brindle

#include "platform/qtdialogs.h"

#include "platform/qtext.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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
    if (buttons == MessageButtons::SaveDiscardCancel)
        box.setDefaultButton(QMessageBox::Save);
    const int result = box.exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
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
    return ok ? S(answer) : std::string();
}

std::string QtDialogs::inputPath(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) {
    bool ok = false;
    QString answer = QInputDialog::getText(m_parent, Q(title), Q(prompt), QLineEdit::Normal,
                                           PathQ(defaultAnswer), &ok);
    return ok ? PathS(answer) : std::string();
}

std::string QtDialogs::openFile(const std::string& title, const std::string& filterName,
                                const std::string& pattern) {
    // A description that already names its pattern in brackets is a complete Qt filter.
    QString filter = Q(filterName);
    if (!filter.contains("(" + Q(pattern) + ")"))
        filter += " (" + Q(pattern) + ")";
    return PathS(QFileDialog::getOpenFileName(m_parent, Q(title), QString(), filter));
}

std::string QtDialogs::saveFile(const std::string& title, const std::string& filterName,
                                const std::string& pattern, const std::string& suggested) {
    QString filter = Q(filterName);
    if (!filter.contains("(" + Q(pattern) + ")"))
        filter += " (" + Q(pattern) + ")";
    return PathS(QFileDialog::getSaveFileName(m_parent, Q(title), PathQ(suggested), filter));
}

} // namespace brindle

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
    QMessageBox box(qicon, Q(title), Q(text),
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok,
                    m_parent);
    int result = box.exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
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

} // namespace brindle

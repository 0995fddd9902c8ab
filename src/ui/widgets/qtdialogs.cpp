/*
 * Puts the core's questions to the user in modal Qt dialogs and turns the results into the core's
 * own answer types. Strings are converted on the way in and out: Q and S for captions and typed
 * text, PathQ and PathS for file names, which must not pass through Latin-1. The calls block until
 * the user answers, and a cancelled text or path prompt comes back as an empty string. The folder
 * prompt records its choice before it closes, and that choice is read after exec returns.
 */
#include "ui/widgets/qtdialogs.h"

#include "ui/widgets/qtext.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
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
    // Ok alone is the starting value, so MessageButtons::Ok needs no branch below.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MessageButtons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == MessageButtons::SaveDiscardCancel)
        standard = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    else if (buttons == MessageButtons::SaveCancel)
        standard = QMessageBox::Save | QMessageBox::Cancel;
    QMessageBox box(qicon, Q(title), Q(text), standard, m_parent);
    if (buttons == MessageButtons::SaveDiscardCancel)
        box.setDefaultButton(QMessageBox::Save);
    else if (buttons == MessageButtons::SaveCancel)
        box.setDefaultButton(QMessageBox::Cancel); // a reflexive Enter writes nothing
    const int result = box.exec();
    switch (buttons) {
    // A lone Ok box has one answer, however it was closed.
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        // Only Yes itself counts as consent; any other result is taken as No.
        return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::SaveDiscardCancel:
    case MessageButtons::SaveCancel:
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
    // A cancelled prompt and an empty answer that was accepted both give an empty string, so
    // callers cannot tell them apart.
    return ok ? S(answer) : std::string();
}

std::unique_ptr<QInputDialog> MakePathPrompt(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& path) {
    // The caller owns the dialog, yet Qt also deletes a parent's children, so it must be released
    // before the parent goes.
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(path);
    // Qt's box is a fixed 233 pixels or so, which shows a long folder scrolled to its end:
    // wide enough for the whole path and a few letters more, within the screen.
    if (auto* box = dialog->findChild<QLineEdit*>()) {
        const QFontMetrics metrics = box->fontMetrics();
        // With a path 500 pixels wide and letters averaging 7, this asks for 542; a screen 1920
        // wide caps the width at 1536.
        int wanted = metrics.horizontalAdvance(path) + 6 * metrics.averageCharWidth();
        if (const QScreen* screen = dialog->screen())
            wanted = std::min(wanted, screen->availableGeometry().width() * 4 / 5);
        // The size hint is applied after the screen cap, so it wins if the cap is smaller.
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

GameFolderPrompt::GameFolderPrompt(QWidget* parent, const QString& prompt, const QString& title,
                                   const QString& path)
    : QDialog(parent) {
    setObjectName("gameFolderPrompt");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    m_box = new QLineEdit(path, this);
    m_box->setObjectName("gameFolder");
    label->setBuddy(m_box);
    const QFontMetrics metrics = m_box->fontMetrics();
    int wanted = metrics.horizontalAdvance(path) + 6 * metrics.averageCharWidth();
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 3 / 5);
    // The floor of 320 keeps the box usable for an empty or short path, and is applied after the
    // cap of three fifths of the screen.
    m_box->setMinimumWidth(std::max(wanted, 320));
    row->addWidget(m_box, 1);
    m_browse = new QPushButton(QString::fromUtf8("&Browse\u2026"), this);
    m_browse->setObjectName("browseGameFolder");
    // Qt makes a dialog's push buttons auto-default, which could let Enter press Browse.
    m_browse->setAutoDefault(false);
    row->addWidget(m_browse);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // An ActionRole button sets off neither accepted nor rejected on the button box, so it gets
    // its own connection below.
    m_withoutGame = buttons->addButton("Edit &without the game", QDialogButtonBox::ActionRole);
    m_withoutGame->setObjectName("withoutGame");
    m_withoutGame->setAutoDefault(false);
    m_withoutGame->setToolTip("Edit server INIs now; the map's in-game view and the game "
                              "launch stay off until you choose the folder (File, Game "
                              "Folder...).");
    layout->addWidget(buttons);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // Browsing starts from the folder now in the box; a cancelled browse returns an empty
        // string and leaves the text as it was.
        const QString chosen = QFileDialog::getExistingDirectory(
            this, "The folder that holds gta-vc.exe", m_box->text());
        if (!chosen.isEmpty())
            m_box->setText(chosen);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Set before accept ends exec, since the caller reads the choice as soon as exec returns.
        m_choice = GameFolderChoice::Folder;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_withoutGame, &QPushButton::clicked, this, [this] {
        m_choice = GameFolderChoice::WithoutGame;
        accept();
    });
}

GameFolderAnswer QtDialogs::gameFolder(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer) {
    GameFolderPrompt dialog(m_parent, Q(prompt), Q(title), PathQ(defaultAnswer));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (dialog.choice() == GameFolderChoice::WithoutGame)
        return {GameFolderChoice::WithoutGame, {}};
    // An accepted empty box still answers Folder, with an empty path.
    return {GameFolderChoice::Folder, PathS(dialog.box()->text())};
}

std::string QtDialogs::openFile(const std::string& title, const std::string& filterName,
                                const std::string& pattern, const std::string& folder) {
    // A description that already names its pattern in brackets is a complete Qt filter.
    QString filter = Q(filterName);
    // For the pattern *.ini, "INI files" becomes "INI files (*.ini)", while "INI files (*.ini)"
    // stays as it is.
    if (!filter.contains("(" + Q(pattern) + ")"))
        filter += " (" + Q(pattern) + ")";
    // A cancelled dialog gives an empty name, which PathS passes on as an empty string.
    return PathS(QFileDialog::getOpenFileName(m_parent, Q(title), PathQ(folder), filter));
}

std::string QtDialogs::saveFile(const std::string& title, const std::string& filterName,
                                const std::string& pattern, const std::string& suggested) {
    QString filter = Q(filterName);
    if (!filter.contains("(" + Q(pattern) + ")"))
        filter += " (" + Q(pattern) + ")";
    // Qt asks before an existing file is chosen, so a returned name may be one to overwrite.
    return PathS(QFileDialog::getSaveFileName(m_parent, Q(title), PathQ(suggested), filter));
}

} // namespace brindle

/*
 * Declares the Qt side of the core's Dialogs interface, together with the two path prompts it
 * shows. QtDialogs holds just the parent window and builds a dialog for each call, so no answer
 * carries over from one question to the next. GameFolderPrompt keeps the choice its buttons make,
 * which stays at Cancel until one of them accepts.
 */
#pragma once

#include "core/platform/dialogs.h"

#include <memory>

#include <QDialog>

class QInputDialog;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace brindle {

// The game-folder prompt: the folder typed or browsed to, or a start without the game.
class GameFolderPrompt : public QDialog {
  public:
    GameFolderPrompt(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& path);
    QLineEdit* box() const { return m_box; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* withoutGameButton() const { return m_withoutGame; }
    // After exec: what was chosen.
    GameFolderChoice choice() const { return m_choice; }

  private:
    // Children of the dialog, which deletes them with itself; pointers from the accessors end with
    // it.
    QLineEdit* m_box;
    QPushButton* m_browse;
    QPushButton* m_withoutGame;
    // Starts as Cancel, so a prompt closed without accepting reports just that.
    GameFolderChoice m_choice = GameFolderChoice::Cancel;
};

// The prompt for a folder or file name, its box wide enough to show `path` whole.
std::unique_ptr<QInputDialog> MakePathPrompt(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& path);

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    // Applies to dialogs opened afterwards; one already showing keeps its parent.
    void setParent(QWidget* parent) { m_parent = parent; }

    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string inputPath(const std::string& prompt, const std::string& title,
                          const std::string& defaultAnswer) override;
    GameFolderAnswer gameFolder(const std::string& prompt, const std::string& title,
                                const std::string& defaultAnswer) override;
    std::string openFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern, const std::string& folder) override;
    std::string saveFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern, const std::string& suggested) override;

  private:
    // Not owned, and must outlive its use here; null opens dialogs with no parent window.
    QWidget* m_parent;
};

} // namespace brindle

/*
 * Declares the Qt side of the Dialogs interface: message boxes, prompts and file choosers that
 * take and return std::string, so callers handle no Qt types. The parent window can be set after
 * construction, so the object may exist before any window does.
 */
#pragma once

#include "platform/dialogs.h"

#include <memory>

class QInputDialog;
class QString;
class QWidget;

namespace brindle {

// The prompt for a folder or file name, its box wide enough to show `path` whole.
std::unique_ptr<QInputDialog> MakePathPrompt(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& path);

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string inputPath(const std::string& prompt, const std::string& title,
                          const std::string& defaultAnswer) override;
    std::string openFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern) override;
    std::string saveFile(const std::string& title, const std::string& filterName,
                         const std::string& pattern, const std::string& suggested) override;

  private:
    // A plain pointer that does not follow the widget's lifetime: it must be replaced through
    // setParent before the widget is destroyed.
    QWidget* m_parent;
};

} // namespace brindle

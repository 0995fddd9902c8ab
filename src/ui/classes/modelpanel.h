#pragma once

// The model panel: the model's picture and the catalogue list; the user's choice of an entry is
// an edit of the current class line in the file.

#include "core/ini/servermodel.h"

#include <QFrame>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace brindle {

class ClassEdits;
class ClassLineBox;

class ModelPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ModelPanel(std::string programFolder, QWidget* parent = nullptr);

    void setEntries(const std::vector<std::string>& entries);
    // Selects the first entry with that number and runs the list's click; empty clears the
    // selection without writing.
    void SelectModelEntry(std::optional<std::int32_t> number);
    // The number written, empty when the entry stands for no model.
    std::optional<std::int32_t> lstPedsClick();
    // Where the user's choices go, and whose line the panel shows.
    void setClassEdits(ClassEdits* edits);
    void ShowModel(std::int32_t number);

    QListWidget* lstPeds;
    QLabel* picPed;
    QLabel* pedIDStatus;
    // Over the picture when there is none to show: why ("not in the catalogue", "no picture").
    QLabel* pictureNote;
    ClassLineBox* classLine;

  signals:
    void modifyingChanged(int team, int cls);
    // The picture shown for the model (the tool bar shows it too); null when none.
    void pictureShown(const QPixmap& picture);

  private:
    void showPicture(const QPixmap& picture);
    void showNoPicture(const QString& why);

    ClassEdits* m_edits = nullptr;
    std::string m_programFolder;
    std::vector<std::string> m_entries;
};

// The picture file of a model or weapon number: in the picture folders beside the program,
// else in the installed data folder.
std::string ModelPicturePath(const std::string& programFolder, std::int32_t number);
std::string WeaponPicturePath(const std::string& programFolder, std::int32_t number);

} // namespace brindle

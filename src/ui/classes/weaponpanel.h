#pragma once

// The weapons panel: three slots of weapon and rounds, each change by the user an edit of the
// current class line in the file, and the summary line of all six values as shown.

#include "core/ini/servermodel.h"

#include <QFrame>
#include <array>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace brindle {

class ClassEdits;
class ClassLineBox;

class WeaponPanel : public QFrame {
    Q_OBJECT
  public:
    explicit WeaponPanel(std::string programFolder, QWidget* parent = nullptr);

    void setEntries(const std::vector<std::string>& entries);
    // Chooses the first entry with that number and runs the slot's click; empty shows an
    // empty slot without writing.
    void SelectWeapon(std::optional<std::int32_t> firstNumber, int weapIndex);
    void setRoundsText(int slot, const std::optional<std::string>& text);
    void PickWeapon(int slot);
    void weaponClick(int slot);
    QString summary() const;
    // Where the user's choices and typing go, and whose line the panel shows.
    void setClassEdits(ClassEdits* edits);

    std::array<QComboBox*, 3> weapon{};
    std::array<QLineEdit*, 3> rounds{};
    std::array<QLabel*, 3> weapDisplay{};
    QLineEdit* weapentry;
    ClassLineBox* classLine;

  private:
    void rebuildSummary();
    void showSlotPicture(std::size_t slot, std::int32_t number);
    void showSlotNote(std::size_t slot, const QString& note, const QString& why);

    ClassEdits* m_edits = nullptr;
    std::string m_programFolder;
    std::vector<std::string> m_entries;
    // A slot whose class token is in no entry shows no choice; the summary keeps its number.
    std::array<std::optional<std::int32_t>, 3> m_notInCatalogue{};
};

} // namespace brindle

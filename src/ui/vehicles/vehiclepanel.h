#pragma once

// The vehicle panel: a vehicle line's tokens (model x y z angle colour1 colour2) as a model
// chosen from the vehicle catalogue and six boxes. Each change the user makes is a step of the
// document; undo and redo show the line anew. Showing a vehicle never edits it.

#include "core/edit/serverdocument.h"
#include <QFrame>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;

namespace brindle {

class VehiclePanel : public QFrame {
    Q_OBJECT
  public:
    VehiclePanel(ServerDocument* document, std::string programFolder, QWidget* parent = nullptr);

    // Shows the vehicle line `index` (from 0, in file order); nothing when it has none.
    void showVehicle(std::size_t index);
    std::optional<std::size_t> vehicle() const { return m_index; }

    // x, y, z, angle, colour 1, colour 2: the line's tokens 1 to 6.
    std::array<QLineEdit*, 6> boxes{};
    QListWidget* models = nullptr;
    QLabel* picture = nullptr;
    QLabel* caption = nullptr;
    QLineEdit* line = nullptr;

  private:
    void fill();
    void modelChosen(int row);
    void boxEdited(int box, const QString& text);
    void markBox(int box);
    void documentChanged(const DocumentChange& change);
    void showPicture(std::int32_t model);

    ServerDocument* m_document;
    std::string m_programFolder;
    std::optional<std::size_t> m_index;
    bool m_filling = false;
    bool m_editing = false;
    // Last, so it goes first: no change reaches a half-destroyed object.
    DocumentSubscription m_subscription;
};

// The placeholder or real picture of a vehicle model: images/vehicles/<id>.jpg beside the
// program, else in the installed data folder.
std::string VehiclePicturePath(const std::string& programFolder, std::int32_t model);

} // namespace brindle

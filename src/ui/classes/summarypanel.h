#pragma once

// What the Teams, a team and a class node show: their classes in a table (model, spawn
// point, weapons), and for a class its line as the file holds it.

#include <QFrame>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

namespace brindle {

class IniDocument;
struct ServerModel;

class SummaryPanel : public QFrame {
    Q_OBJECT
  public:
    explicit SummaryPanel(QWidget* parent = nullptr);

    // The pedestrian catalogue, for the models' names.
    void setPedList(const std::vector<std::string>* peds) { m_peds = peds; }
    // The file the lines are read from; without one, the lines as the read placed them.
    void setDocument(const IniDocument* document) { m_document = document; }
    // Every team with its classes.
    void showTeams(const ServerModel& model);
    void showTeam(const ServerModel& model, int team);
    void showClass(const ServerModel& model, int team, int cls);

    QTableWidget* table() const { return m_table; }
    QString heading() const;

  private:
    void addClassRow(const ServerModel& model, int team, int cls, bool teamColumn);
    QString modelName(std::int32_t model) const;

    QLabel* m_heading;
    QTableWidget* m_table;
    const std::vector<std::string>* m_peds = nullptr;
    const IniDocument* m_document = nullptr;
};

// How many classes the team has in the tree.
int ClassesOfTeam(const ServerModel& model, int team);

} // namespace brindle

#pragma once

// The Other lines panel: a table of every line no other panel shows (its key, value, line and
// why it is here), whose key and value cells edit the file, with Add Row and Delete. Each
// edit is one step of the document; the table is read anew from the document after every
// edit, undo, redo and read, so it never shows anything the file does not hold.

#include "core/edit/serverdocument.h"
#include "core/ini/otherlines.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace brindle {

class ServerDocument;
struct DocumentChange;

class OtherLinesModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { KeyColumn, ValueColumn, LineColumn, NoteColumn, ColumnCount };

    explicit OtherLinesModel(ServerDocument* document, QObject* parent = nullptr);

    // Reads the rows anew from the document.
    void reload();
    const std::vector<OtherLine>& rows() const { return m_rows; }
    // True while a cell's text goes to the document: the view's editor is still open then, so
    // the table is read anew only after it closed.
    bool committing() const { return m_committing; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A key or value cell's text written to the file as one step; false, with refused(), when
    // the file cannot hold it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    void refused(const QString& reason);

  private:
    ServerDocument* m_document;
    std::vector<OtherLine> m_rows;
    bool m_committing = false;
};

class OtherLinesPanel : public QFrame {
    Q_OBJECT
  public:
    explicit OtherLinesPanel(ServerDocument* document, QWidget* parent = nullptr);

    // Reads the table anew from the document, keeping the current cell where it was.
    void refresh();
    // Adds the line the Key and Value boxes hold; false (and why, under the table) when
    // refused.
    bool addRow();
    // Takes the selected rows' lines out of the file, as one step.
    bool deleteSelected();

    const OtherLinesModel& model() const { return *m_model; }

    QTableView* table = nullptr;
    QLineEdit* newKey = nullptr;
    QLineEdit* newValue = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QLabel* status = nullptr; // why the last edit was refused; empty after one that was taken

  signals:
    // The table was read anew (its row count may have changed).
    void refreshed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void documentChanged(const DocumentChange& change);
    void showRefusal(const QString& reason);

    ServerDocument* m_document;
    OtherLinesModel* m_model;
    DocumentSubscription m_subscription;
    bool m_stale = true;
    bool m_refreshQueued = false;
};

} // namespace brindle

#pragma once

// Makes what the user does on the General Config and Other options panels edits of the
// document, and shows the document's value again after an undo or redo. Only the user's own
// typing and clicks are edits: a read or an undo fills the controls without one.

#include "core/edit/serverdocument.h"
#include "core/ini/parsehost.h"

#include <QObject>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLineEdit;
class QRadioButton;

namespace brindle {

class GeneralPanel;
class OptionsPanel;

// The box or option button of the two panels a control names; null for none of its kind, or
// for one of the options panel while it is not made (null).
QLineEdit* PanelTextBox(GeneralPanel& general, OptionsPanel* options, PanelControl control);
QRadioButton* PanelOption(GeneralPanel& general, OptionsPanel* options, PanelControl control);
// Whether the control is on the options panel (More options) rather than General Config.
bool OnOptionsPanel(PanelControl control);

class GeneralEdits : public QObject {
    Q_OBJECT
  public:
    using LogFn = std::function<void(const std::string&)>;

    // Without a document the panels only show and check, as they did before. The options
    // panel comes later, when it is made.
    GeneralEdits(GeneralPanel& general, ServerDocument* document, LogFn log,
                 QObject* parent = nullptr);
    // Its controls become edits too; what changed in the document since the read it was filled
    // from shows.
    void attachOptions(OptionsPanel& options);

    // Sets the controls of a general key from the document, as the read fills them.
    void showFromDocument(std::string_view key);

    // Each box's own merge id: typing in one box is one step until another control is used.
    static int boxMergeId(PanelControl box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void boxEdited(PanelControl box);
    void optionPressed(PanelControl option);
    void optionClicked(PanelControl option);
    void documentChanged(const DocumentChange& change);
    void write(std::string_view key, const std::string& value, int mergeId, PanelControl source);
    void refuse(PanelControl source, std::string_view key, const std::string& reason);
    std::optional<PanelControl> checkedOf(PanelControl option);
    void watchControls(bool options);
    void showValue(std::string_view key, const std::string& value);

    GeneralPanel& m_general;
    OptionsPanel* m_options = nullptr;
    // The options panel's values the document showed since the last read while the panel
    // was not made: key and value, in order.
    std::vector<std::pair<std::string, std::string>> m_changedWhileAway;
    ServerDocument* m_document;
    LogFn m_log;
    bool m_writing = false;
    // The last number of 0 or more the file held for teams: what Teams writes after FFA.
    std::string m_teamsNumber = "0";
    // Per option key, the button that showed before its first click since the file was
    // opened: an undo back to a value that names no button shows that again.
    std::map<std::string, PanelControl, std::less<>> m_shownBeforeEdits;
    std::optional<PanelControl> m_checkedAtPress;
    // The reason last logged for each control, so a refusal is told once while it lasts.
    std::array<std::string, PanelControlCount> m_toldRefusal;
    // Last, so it goes first: no change reaches a half-destroyed object.
    DocumentSubscription m_subscription;
};

} // namespace brindle

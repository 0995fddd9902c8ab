/*
 * Shows three weapon slots for one class and turns what the user picks or types into edits of that
 * class's line. A fill from the file comes through setEntries first, then SelectWeapon and
 * setRoundsText; these change the controls without calling m_edits. The user's own actions arrive
 * through the activated and textEdited signals, which Qt sends for user input and not for changes
 * made by code. Both paths lead to rebuildSummary, which composes the summary line from the boxes
 * and from m_notInCatalogue, so that member must be right before it runs.
 */
#include "ui/classes/weaponpanel.h"

#include "core/edit/classline.h"
#include "core/edit/edithistory.h"
#include "core/text/textutil.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/modelpanel.h"
#include "ui/widgets/focusedwheel.h"
#include "ui/widgets/noblanks.h"
#include "ui/widgets/picture.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/uncut.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace brindle {

WeaponPanel::WeaponPanel(std::string programFolder, QWidget* parent)
    : QFrame(parent), m_programFolder(std::move(programFolder)) {
    setObjectName("DISPLAY4");
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet("QGroupBox { font-family: Arial; font-size: 9.75pt; font-weight: bold;"
                  " border: 1px solid #b4b4b4; border-radius: 3px; margin-top: 8px; }"
                  "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 3px; }");
    QFont underlined;
    underlined.setUnderline(true);
    for (int i = 0; i < 3; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        auto* frame = new QGroupBox(QString("Weapon [Slot 0%1]").arg(i + 1), this);
        frame->setObjectName(QString("Frame3_%1").arg(i));
        frame->setGeometry(8, 8 + 128 * i, 337, 105);
        auto* weaponLabel = new QLabel("Weapon:", frame);
        weaponLabel->setGeometry(8, 32, 60, 17);
        weaponLabel->setFont(underlined);
        weapon[slot] = new QComboBox(frame);
        weapon[slot]->setObjectName(QString("weapon%1").arg(i));
        weapon[slot]->setGeometry(72, 32, 209, 21);
        weapon[slot]->setEditable(false);
        TakeWheelOnlyWhenFocused(weapon[slot]);
        auto* roundsLabel = new QLabel("Rounds:", frame);
        roundsLabel->setGeometry(8, 64, 60, 17);
        roundsLabel->setFont(underlined);
        rounds[slot] = new QLineEdit(frame);
        rounds[slot]->setObjectName(QString("rounds%1").arg(i));
        Uncut(rounds[slot]);
        rounds[slot]->setGeometry(72, 64, 209, 19);
        rounds[slot]->setValidator(new NoBlanksValidator(rounds[slot]));
        weapDisplay[slot] = new QLabel(frame);
        weapDisplay[slot]->setObjectName(QString("weapDisplay%1").arg(i));
        weapDisplay[slot]->setGeometry(288, 32, 41, 49);
        weapDisplay[slot]->setFrameShape(QFrame::Box);
        // The label holds either a picture, stretched to its 41 by 49 pixels, or a short note,
        // which needs the word wrap and the 6 point font to fit.
        weapDisplay[slot]->setScaledContents(true);
        weapDisplay[slot]->setAlignment(Qt::AlignCenter);
        weapDisplay[slot]->setWordWrap(true);
        QFont noteFont("Arial");
        noteFont.setPointSizeF(6);
        weapDisplay[slot]->setFont(noteFont);

        // A choice from the list is a click, even of the entry already chosen. Only the
        // user activates an entry and edits a box's text: those reach the file.
        connect(weapon[slot], &QComboBox::activated, this, [this, i, slot] {
            // Picture and summary follow the choice even when no ClassEdits is set. The edit then
            // takes the weapon's number from the entry's text, not from its index in the list.
            weaponClick(i);
            if (m_edits)
                m_edits->edit(ClassField.Weapons[slot].WeaponId,
                              std::to_string(IdFromListEntry(S(weapon[slot]->currentText()))),
                              "Weapon " + std::to_string(i + 1),
                              MergeIdOf(MergeId::ClassWeapon, i));
        });
        // textChanged also comes when code sets the text, so the summary follows a fill;
        // textEdited comes from the user alone, so a fill is not sent back as an edit.
        connect(rounds[slot], &QLineEdit::textChanged, this, &WeaponPanel::rebuildSummary);
        connect(rounds[slot], &QLineEdit::textEdited, this, [this, i, slot](const QString& text) {
            if (m_edits)
                m_edits->edit(ClassField.Weapons[slot].Rounds, S(text),
                              "Rounds " + std::to_string(i + 1),
                              MergeIdOf(MergeId::ClassRounds, i));
        });
    }
    weapentry = new QLineEdit(this);
    weapentry->setObjectName("weapentry");
    Uncut(weapentry);
    weapentry->setGeometry(8, 392, 329, 25);
    weapentry->setAlignment(Qt::AlignCenter);
    weapentry->setReadOnly(true);
    QFont summaryFont("Arial");
    summaryFont.setPointSizeF(9.75);
    summaryFont.setBold(true);
    weapentry->setFont(summaryFont);

    classLine = new ClassLineBox(this);
    classLine->setGeometry(8, 419, 329, 20);
}

// The pointer is kept but not owned, and the handlers test it when they run, so it can be set
// after construction. With null the panel still shows choices and rebuilds its summary.
void WeaponPanel::setClassEdits(ClassEdits* edits) {
    m_edits = edits;
    if (edits)
        connect(edits, &ClassEdits::lineChanged, classLine, &ClassLineBox::setLine);
}

void WeaponPanel::setEntries(const std::vector<std::string>& entries) {
    // The copy keeps the order of the combo boxes' items, so an index found in m_entries is also
    // the index in each box.
    m_entries = entries;
    for (QComboBox* box : weapon) {
        QSignalBlocker block(box);
        box->clear();
        for (const std::string& entry : entries)
            box->addItem(Q(entry));
        // Qt selects the first item added to an empty box; -1 takes that back, so a slot shows no
        // weapon until SelectWeapon chooses one.
        box->setCurrentIndex(-1);
    }
}

void WeaponPanel::SelectWeapon(std::optional<std::int32_t> firstNumber, int weapIndex) {
    const auto slot = static_cast<std::size_t>(weapIndex);
    QComboBox* box = weapon[slot];
    // An unknown number left from the class shown before would otherwise override the box in the
    // summary.
    m_notInCatalogue[slot].reset();
    if (!firstNumber) {
        QSignalBlocker block(box);
        box->setCurrentIndex(-1);
        weapDisplay[slot]->clear();
        weapDisplay[slot]->setToolTip({});
        rebuildSummary();
        return;
    }
    auto index = FindWeaponEntry(m_entries, *firstNumber);
    if (!index) {
        // Another weapon's entry and picture would pass for this class's.
        m_notInCatalogue[slot] = *firstNumber;
        {
            QSignalBlocker block(box);
            box->setCurrentIndex(-1);
        }
        showSlotNote(slot, "not in the catalogue",
                     QString("Weapon %1 is not in the catalogue").arg(*firstNumber));
        rebuildSummary();
        return;
    }
    {
        QSignalBlocker block(box);
        box->setCurrentIndex(static_cast<int>(*index));
    }
    // The index change above is silenced, so the click is run by hand for picture and summary. It
    // does not go through activated, so nothing is written.
    weaponClick(weapIndex);
}

void WeaponPanel::setRoundsText(int slot, const std::optional<std::string>& text) {
    QLineEdit* box = rounds[static_cast<std::size_t>(slot)];
    if (!text) {
        // The clearing is silenced and the summary rebuilt once by hand. The setText below leaves
        // that to textChanged, which stays quiet when the text is the same and the summary already
        // fits.
        QSignalBlocker block(box);
        box->clear();
        rebuildSummary();
        return;
    }
    box->setText(Q(*text));
}

void WeaponPanel::weaponClick(int slot) {
    PickWeapon(slot);
    rebuildSummary();
}

void WeaponPanel::PickWeapon(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    const std::int32_t number = IdFromListEntry(S(weapon[i]->currentText()));
    m_notInCatalogue[i].reset();
    showSlotPicture(i, number);
}

void WeaponPanel::showSlotPicture(std::size_t slot, std::int32_t number) {
    const QPixmap picture = LoadCataloguePicture(PathQ(WeaponPicturePath(m_programFolder, number)),
                                                 weapDisplay[slot]->devicePixelRatioF());
    if (picture.isNull()) {
        showSlotNote(slot, "no picture", QString("Weapon %1: no picture").arg(number));
        return;
    }
    weapDisplay[slot]->setPixmap(picture);
    weapDisplay[slot]->setToolTip({});
}

void WeaponPanel::showSlotNote(std::size_t slot, const QString& note, const QString& why) {
    weapDisplay[slot]->setText(note);
    weapDisplay[slot]->setToolTip(why);
}

void WeaponPanel::rebuildSummary() {
    std::array<std::int32_t, 3> weapons{};
    std::array<std::string, 3> roundsTexts;
    for (std::size_t i = 0; i < 3; ++i) {
        // The number kept for an unknown weapon wins over the box: for a class weapon 99 in no
        // entry the box is empty, yet the summary still gets 99.
        weapons[i] = m_notInCatalogue[i].value_or(IdFromListEntry(S(weapon[i]->currentText())));
        roundsTexts[i] = S(rounds[i]->text());
    }
    weapentry->setText(Q(WeaponSummary(weapons, roundsTexts)));
}

QString WeaponPanel::summary() const {
    return weapentry->text();
}

} // namespace brindle

#pragma once

// A ParseHost with no window: it keeps what a read shows (panel values, message boxes, log
// lines) so the dump and the tests can look at it.

#include "core/ini/parsehost.h"

#include <array>
#include <string>
#include <vector>

namespace brindle {

struct RecordedMessage {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::None;
};

struct PanelValue {
    std::string text;
    bool checked = false;
};

class RecordingHost : public ParseHost {
  public:
    RecordingHost();

    std::string timeOfDay() override { return time; }
    void debugLog(const std::string& message) override { log.push_back(message); }
    void ExpandForm() override { ++expandFormCalls; }
    void ArrangeTests(const std::string& worldBounds) override {
        arrangeTestsCalls.push_back(worldBounds);
    }
    void setPanelText(PanelControl control, const std::string& text) override;
    void selectOption(PanelControl control) override;
    void messageBox(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }

    const PanelValue& panel(PanelControl control) const {
        return panels[static_cast<std::size_t>(control)];
    }

    std::string time = "00:00:00";
    std::vector<std::string> log;
    std::vector<RecordedMessage> messages;
    std::vector<std::string> arrangeTestsCalls;
    std::array<PanelValue, PanelControlCount> panels{};
    int expandFormCalls = 0;
};

} // namespace brindle

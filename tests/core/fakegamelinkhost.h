#pragma once

// The windows around the game link, for tests: debug lines and message boxes are recorded,
// questions get queued answers, and waiting moves a fake clock and runs the "pending events"
// the test scripted, so no test sleeps.

#include "core/gamelink/gamelink.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brindle {

// Thrown when the fake clock passes the host's limit: a wait that would never end.
struct RunawayWait : std::runtime_error {
    RunawayWait() : std::runtime_error("a wait ran past the test's time limit") {}
};

class FakeGameLinkHost : public GameLinkHost {
  public:
    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
        MessageButtons buttons;
        double at; // fake seconds when it was shown
    };

    void DEBG(const std::string& what) override {
        lines.push_back(what);
        if (stamp)
            lineStamps.push_back(stamp());
    }
    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override {
        messages.push_back({text, title, icon, buttons, m_now});
        if (onMessage)
            onMessage(messages.back());
        if (!answers.empty()) {
            MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void letEventsRun() override { ++eventRuns; }
    void waitForEvents(int milliseconds) override {
        ++waits;
        m_now += milliseconds / 1000.0;
        if (m_now > timeLimit)
            throw RunawayWait();
        if (pending)
            pending();
    }
    double seconds() override { return m_now; }

    void advance(double seconds) { m_now += seconds; }

    std::vector<std::string> lines;
    // With `stamp` set, what it returned when each line was written (for example the number
    // of game writes so far), to see lines and writes in one order.
    std::function<std::size_t()> stamp;
    std::vector<std::size_t> lineStamps;
    std::vector<Message> messages;
    std::deque<MessageAnswer> answers; // then Yes to questions, Ok to the rest
    std::function<void(const Message&)> onMessage;
    std::function<void()> pending;
    double timeLimit = 3600; // no wait of the link may come near an hour
    int eventRuns = 0;
    int waits = 0;

  private:
    double m_now = 1000; // not 0, so a start time of 0 is not taken for "never"
};

} // namespace brindle

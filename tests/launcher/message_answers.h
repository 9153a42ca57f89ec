#pragma once
// Answers the launcher's coded message dialogs as a user would, and hands back what they said.
#include "framework/core/msg_dialog.h"
#include "modal_driver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace kx::test {

struct SeenMessage {
    QString line1, line2, solution; // solution: the solution lines joined by line breaks
    bool solutionReadable = true; // every solution line fits its panel or carries it as a tip
    bool seen = false;
};

// Answers the next message dialog with Escape or its first shown button (Qt::Key_Return; OK for
// "001" and "012"). Other modal windows on the way (the download dialog) are left alone.
// then runs once the dialog has been answered.
inline void AnswerMessage(std::shared_ptr<SeenMessage> seen, int key, int timeoutMs = 5000,
                          std::function<void()> then = {})
{
    WhenModalShown(
        [seen, key, timeoutMs, then](QWidget* w) {
            auto* msg = qobject_cast<TMsg_f*>(w);
            if (!msg) {
                AnswerMessage(seen, key, timeoutMs, then);
                return;
            }
            seen->seen = true;
            seen->line1 = msg->lbMsg1->text();
            seen->line2 = msg->lbMsg2->text();
            QStringList solution;
            for (const QLabel* label : {msg->lbSol1, msg->lbSol2, msg->lbSol3})
                if (!label->text().isEmpty()) {
                    solution << label->text();
                    const bool fits = label->geometry().right() < msg->plSol->width();
                    seen->solutionReadable = seen->solutionReadable
                        && (fits || label->toolTip() == label->text());
                }
            seen->solution = solution.join(u'\n');
            if (key == Qt::Key_Return) {
                for (QPushButton* b : {msg->bt1, msg->bt2, msg->bt3})
                    if (!b->isHidden()) {
                        b->click();
                        break;
                    }
            } else
                QTest::keyClick(msg, Qt::Key_Escape);
            if (then)
                then();
        },
        timeoutMs);
}

inline std::shared_ptr<SeenMessage> AnswerNextMessage(int key = Qt::Key_Escape, int timeoutMs = 5000)
{
    auto seen = std::make_shared<SeenMessage>();
    AnswerMessage(seen, key, timeoutMs);
    return seen;
}

// Answers the next two message dialogs in turn, both with key.
inline std::pair<std::shared_ptr<SeenMessage>, std::shared_ptr<SeenMessage>> AnswerNextTwoMessages(int key)
{
    auto first = std::make_shared<SeenMessage>();
    auto second = std::make_shared<SeenMessage>();
    AnswerMessage(first, key, 5000, [second, key] { AnswerMessage(second, key); });
    return {first, second};
}

} // namespace kx::test

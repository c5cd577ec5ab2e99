/*
 * Shows how far the guide has come as a one-line strip, and lists its steps in a dialog. Both read
 * the steps from the game on each call, so the only progress kept here is the text in the two
 * labels. The constructor makes those labels empty and fills them through the same refresh that
 * later calls use. The dialog's button is the one place that writes to the guide, flipping its
 * hidden flag.
 */
#include "screens/guide_card.h"

#include <QBoxLayout>
#include <vector>

#include "kit/shell.h"
#include "kit/ui.h"
#include "model/game.h"

namespace {

int done_count(const std::vector<Guide::Step>& steps) {
    int n = 0;
    for (const Guide::Step& st : steps) n += st.done ? 1 : 0;
    return n;
}

}  // namespace

GuideCard::GuideCard(Game& game, Shell& shell, QWidget* parent)
    : QWidget(parent), _game(game), _shell(shell) {
    setObjectName(QStringLiteral("guide_card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // One line of text and one button, so that the map keeps its room: how far the player has
    // come and the next step; the button opens every step (and hides the card).
    Panel* card = new Panel;
    BoxStyle box =
        UI::_box(UI::with_alpha(UI::PANEL, 0.9), UI::lightened(UI::GREEN, 0.15), 10, 12, 1);
    box.border_left = UI::px(5);
    card->set_box(box);
    outer->addWidget(card);
    QWidget* top = UI::hbox(card, 8);
    _head = UI::add(top, UI::lbl({}, UI::TINY, UI::GREEN));
    _head->setObjectName(QStringLiteral("guide_head"));
    _next = UI::add(top, UI::lbl({}, UI::TINY, UI::TEXT, true), 1);
    _next->setObjectName(QStringLiteral("guide_next"));
    Button* all = UI::add(
        top, UI::btn(
                 QStringLiteral("Steps"), [this] { open_steps(_game, _shell); }, UI::TINY, 40));
    all->setObjectName(QStringLiteral("guide_steps"));
    update_text();
}

bool GuideCard::wanted(const Game& game) {
    return !game.guide.hidden() && !game.guide.finished();
}

// Includes the "Next: " prefix, and is empty once the label is gone.
QString GuideCard::next_text() const {
    return _next ? _next->text() : QString();
}

// The count takes in every finished step, while the step named is the first unfinished one in list
// order. With steps 1 and 3 of 5 done it reads "2/5" and names step 2.
bool GuideCard::update_text() {
    const std::vector<Guide::Step> steps = _game.guide.steps();
    QString next;
    for (const Guide::Step& st : steps)
        if (!st.done) {
            next = QString::fromUtf8(st.text);
            break;
        }
    const QString head = QStringLiteral("%1/%2").arg(done_count(steps)).arg(steps.size());
    next = QStringLiteral("Next: ") + next;
    // The labels themselves hold the last state shown, so an unchanged guide costs no repaint and
    // returns false.
    if (_head->text() == head && _next->text() == next) return false;
    _head->setText(head);
    _next->setText(next);
    return true;
}

void GuideCard::open_steps(Game& game, Shell& shell) {
    const std::vector<Guide::Step> steps = game.guide.steps();
    QString body;
    for (const Guide::Step& st : steps) {
        // A mark beside each step says done or not without the colour.
        body += st.done ? QString::fromUtf8("[color=#6fd082]✓ DONE[/color]  ")
                        : QString::fromUtf8("[b]TO DO[/b]  ");
        body += QString::fromUtf8(st.text) + u'\n';
    }
    body += QStringLiteral(
        "\nNothing here is forced: each step ticks itself off when you have done it. The guide "
        "shows its next step at the top of Survey, and this list is in the menu too.");
    // Read once at opening, so the button does what its label says even if the flag changes
    // meanwhile.
    const bool hidden = game.guide.hidden();
    shell.dialog(QStringLiteral("First steps"), body,
                 {{hidden ? QStringLiteral("Show on Survey") : QStringLiteral("Hide from Survey"),
                   [&game, hidden] { game.guide.set_hidden(!hidden); }}});
}

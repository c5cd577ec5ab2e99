// The Hunt tab on the offscreen platform: the list in town and in the wilds, the level-gap colours,
// engaging and the "badly hurt" question, a fight that pauses whenever it cannot be seen or
// answered, its end and the loot view, the pickers, and the fight scene's rules. One test plays a
// whole hunt through the buttons, as a player would.

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "kit/stat_bar.h"
#include "kit/ui.h"
#include "screens/arena.h"
#include "screens/creature_art.h"
#include "screens/hunt_tab.h"
#include "ui_fixture.h"

namespace {

// Tests reach the Hunt tab in two ways: by clicking its named widgets, as a player would, or by
// calling its pages directly when the click is not the point. open() has to come first, since
// wilds(), find() and fight_out() all go through the tab pointer it sets. Time in a fight is fed
// in by hand through screen->frame(), so a test decides how many seconds pass.
class HuntTabTest : public UiFixture {
  protected:
    // Makes a screen of the given size and takes the tab from it. Called again, it points tab at
    // the new screen's tab, and pointers taken from the earlier one must be dropped.
    HuntTab* open(QSize size = {720, 1280}) {
        make_screen(size, false);
        screen->show_tab("hunt");
        settle();
        tab = dynamic_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
        EXPECT_NE(tab, nullptr);
        return tab;
    }

    // A writable reference, used to set up states by hand such as low Health, Hunter XP or the
    // creature list.
    GameState& st() { return state_of(*game); }

    // Out of town, with the planet's list replaced by the given creatures (kept fresh).
    void wilds(const std::vector<Creature>& list = {}) {
        game->hunting.head_out();
        // The result is dropped on purpose. The call brings the planet's list up to date first, so
        // that the creatures put in below are not replaced by a fresh roll when the tab next asks.
        game->hunting.creatures_here();
        if (!list.empty()) {
            auto& mine = st().creatures[game->world.planet()];
            mine = list;
            const Vec2 p = game->world.pos();
            for (std::size_t i = 0; i < mine.size(); ++i) {
                // The creatures stand in a row 40 apart on the player's x axis: from x = 500 they
                // are at 540, 580 and 620. Whatever position they were given is overwritten.
                mine[i].x = p.x + 40.0 * double(i + 1);
                mine[i].y = p.y;
            }
        }
        // The state was changed behind the tab's back, so it has to be told to draw its list
        // again.
        tab->refresh();
        end_frame();
    }

    // The position is left at 0, 0 because wilds() places the creatures itself.
    Creature beast(const std::string& id, const std::string& species, int lvl) {
        return Creature{id, species, lvl, 0, 0};
    }

    // Frames of the main screen, `seconds` long in all.
    void frames(double seconds, double dt = 1.0 / 60.0) {
        // The screen is told how much time has passed, so a second here is about 60 calls and does
        // not depend on the speed of the machine.
        for (double t = 0; t < seconds; t += dt) screen->frame(dt);
        end_frame();
    }

    // Runs the fight until it ends (or `limit` seconds of frames pass).
    void fight_out(double limit = 240.0) {
        // The fight is looked up again on each step, since a frame may end it or take it away. The
        // limit of 240 s, or about 4,800 steps, keeps a fight that never ends from hanging the
        // run; callers check the state afterwards.
        for (double t = 0; t < limit && tab->fight() && tab->fight()->on(); t += 0.05)
            screen->frame(0.05);
        end_frame();
    }

    // Finds by object name, hidden widgets included, and gives null if there is none. The default
    // type serves checks for mere presence, while a named type opens up its own methods.
    template <class W = QWidget>
    W* find(const QString& name) const {
        return tab->findChild<W*>(name);
    }
    Button* modal_button(const QString& caption) const {
        if (!screen->modal()) return nullptr;
        for (Button* b : screen->modal()->findChildren<Button*>())
            if (b->text() == caption && b->isVisible()) return b;
        return nullptr;
    }
    QString modal_title() const {
        if (!screen->modal()) return {};
        auto* l = screen->modal()->findChild<Label*>(QStringLiteral("modal_title"));
        return l ? l->text() : QString();
    }
    // Titles only, without subtitles, in the order findChildren() gives.
    std::vector<QString> pick_titles() const {
        std::vector<QString> out;
        if (!screen->modal()) return out;
        for (RowButton* r : screen->modal()->findChildren<RowButton*>())
            if (r->isVisible()) out.push_back(r->title());
        return out;
    }
    QStringList toasts() const {
        QStringList out;
        for (Panel* p : screen->notices())
            if (auto* l = p->findChild<Label*>()) out << l->text();
        return out;
    }
    bool toasted(const QString& part) const {
        const QStringList t = toasts();
        return std::any_of(t.begin(), t.end(), [&](const QString& s) { return s.contains(part); });
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        // Qt drops a mouse click on a disabled widget. Without this check the test would fail
        // later, where the missing effect shows, and not here.
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton);
        end_frame();
    }
    // Waits out the pause after the fight's end, until the tab has left the fight.
    void after_end() {
        // Waits for the change of mode and not for a set time, so the length of the pause is not
        // repeated here.
        ASSERT_TRUE(wait_until([&] { return tab->mode() != HuntTab::Mode::fight; }));
        settle();
    }

    // Borrowed from the screen, which owns it. It is null until open() has run and stale once that
    // screen is reset.
    HuntTab* tab = nullptr;
};

TEST_F(HuntTabTest, InTownTheListShowsTheTownAndTheGroundsButNoCreatures) {
    open();
    ASSERT_NE(game->world.settlement_here(), nullptr);
    EXPECT_NE(find(QStringLiteral("town_card")), nullptr);
    EXPECT_NE(find(QStringLiteral("grounds_card")), nullptr);
    EXPECT_EQ(find(QStringLiteral("go_deeper")), nullptr);
    // Creature cards are named "creature_" plus the id, so searching for the prefix covers ids
    // this test cannot know.
    for (QWidget* w : tab->findChildren<QWidget*>())
        EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("creature_")))
            << w->objectName().toStdString();

    click(find(QStringLiteral("head_out")));
    EXPECT_EQ(game->world.settlement_here(), nullptr);
    EXPECT_EQ(find(QStringLiteral("town_card")), nullptr);
    // The list is read after the click, when the tab has already built its cards from it; one card
    // is then asked for by the id of each creature.
    const auto& here = game->hunting.creatures_here();
    ASSERT_FALSE(here.empty());
    for (const Creature& c : here)
        EXPECT_NE(find(QStringLiteral("creature_") + QString::fromStdString(c.id)), nullptr);
}

TEST_F(HuntTabTest, CreatureCardsAndGroundsTakeTheColourOfTheLevelGap) {
    make_game();
    // Set before the tab is opened, so the first list is already coloured for level 3.
    st().hunt_xp = 400;  // Hunter level 3
    open();
    ASSERT_EQ(game->hunt_level(), 3);
    struct Case {
        const char* species;
        int lvl;
        QColor colour;
    };
    const Case cases[] = {
        {"dune_skitter", 5, UI::ACCENT},  // d = 2: gold
        {"behemoth", 5, UI::RED},         // an elite counts three levels more: d = 5
        {"dune_skitter", 1, UI::DIM},     // d = -2
        {"sandback", 3, UI::GREEN},       // d = 0
        {"scorch_jackal", 6, UI::RED},    // d = 3
    };
    std::vector<Creature> list;
    // The ids run c900, c901 and so on, and the title labels are named after them, which ties each
    // case to its own card below.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        list.push_back(beast("c" + std::to_string(900 + i), cases[i].species, cases[i].lvl));
    wilds(list);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* title = find<Label>(QStringLiteral("title_c%1").arg(900 + i));
        ASSERT_NE(title, nullptr) << i;
        EXPECT_EQ(title->color(), cases[i].colour) << cases[i].species << " L" << cases[i].lvl;
    }
    // With the table this pins down the edge between dim and green: a gap of -2 is dim, -1 is
    // already green. The other edge is in the table, with 2 gold and 3 red.
    EXPECT_EQ(HuntWidgets::gap_color(-3), UI::DIM);
    EXPECT_EQ(HuntWidgets::gap_color(-1), UI::GREEN);
}

TEST_F(HuntTabTest, LowHealthAsksFirstAndFightAnywayFightsThatCreature) {
    open();
    wilds({beast("c901", "dune_skitter", 1), beast("c902", "sandback", 2)});
    const double max_hp = game->gear.max_hp();
    struct Case {
        double share;
        bool asks;
    };
    // The question comes strictly below a quarter: of 100 Health, 24 asks and 25 does not.
    for (const Case c : {Case{0.24, true}, Case{0.25, false}}) {
        st().player.hp = c.share * max_hp;
        // The second creature is engaged, so an answer that forgot the id and took the first in
        // the list would be caught.
        tab->list().engage("c902");
        end_frame();
        if (c.asks) {
            EXPECT_EQ(modal_title(), QStringLiteral("You're badly hurt"));
            // The fight must not begin while the question is open; the mode changes only with the
            // answer.
            EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
            click(modal_button(QStringLiteral("Fight anyway")));
        }
        ASSERT_EQ(tab->mode(), HuntTab::Mode::fight) << c.share;
        EXPECT_EQ(tab->fight()->creature().id, "c902");
        // Ends the fight and returns the tab to the list, so the next case starts where this one
        // did.
        tab->fight()->abort();
        tab->loot().leave();
        end_frame();
    }
}

TEST_F(HuntTabTest, FightAnywayToastsWhenTheListWasRolledAnewMeanwhile) {
    open();
    wilds({beast("c901", "dune_skitter", 1)});
    st().player.hp = 0.1 * game->gear.max_hp();
    tab->list().engage("c901");
    end_frame();
    ASSERT_EQ(modal_title(), QStringLiteral("You're badly hurt"));
    // The clock runs while the question stands: the list goes stale and is rolled anew.
    game->hunting.roll_creatures();
    // Makes sure the roll really dropped the id. If it had survived, the answer would start an
    // ordinary fight and prove nothing.
    ASSERT_EQ(game->hunting.find_creature("c901"), nullptr);
    click(modal_button(QStringLiteral("Fight anyway")));
    EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
    EXPECT_EQ(tab->fight(), nullptr);
    // The refusal must leave no half-started fight: neither the tab nor the game may hold one.
    EXPECT_FALSE(game->hunting.in_combat());
    EXPECT_TRUE(toasted(QStringLiteral("That creature has moved on.")));
}

TEST_F(HuntTabTest, AFightPausesWhenItCannotBeSeenOrAnsweredAndResumesWhereItStood) {
    open();
    // Each cause is a pair of steps, one that hides or blocks the fight and one that undoes it, so
    // a single loop body can test them all.
    struct Cause {
        const char* name;
        std::function<void()> on, off;
    };
    const Cause causes[] = {
        {"another tab", [&] { screen->show_tab("ops"); }, [&] { screen->show_tab("hunt"); }},
        {"a modal", [&] { screen->open_modal(QStringLiteral("Menu")); },
         [&] { screen->close_modal(); }},
        {"the window inactive", [&] { screen->app_state_changed(Qt::ApplicationInactive); },
         [&] { screen->app_state_changed(Qt::ApplicationActive); }},
        {"the window hidden", [&] { screen->hide(); }, [&] { screen->show(); }},
    };
    for (const Cause& cause : causes) {
        // Each cause gets a fight of its own with a creature in full Health, whatever the blows of
        // the pass before have done.
        wilds({beast("c901", "sandback", 2)});
        tab->list().engage("c901");
        end_frame();
        ASSERT_TRUE(tab->fight()) << cause.name;
        // A second of fighting first, so the clocks have left their starting values and a restart
        // could not pass for a pause.
        frames(1.0);
        // A reference into the tab's fight, good through the pause but not after the fight is left
        // at the end of the pass.
        const Combat& f = *tab->fight();
        const double c_swing = f.c_swing_t(), swing = f.swing_t(), hp = f.hp();
        const double php = game->state().player.hp;
        cause.on();
        end_frame();
        // Frames still reach the screen while the cause is on, so it is the tab that has to hold
        // the fight back. The values are compared exactly, because a paused fight takes no step at
        // all, not even a small one.
        frames(3.0);
        EXPECT_EQ(f.c_swing_t(), c_swing) << cause.name;
        EXPECT_EQ(f.swing_t(), swing) << cause.name;
        EXPECT_EQ(f.hp(), hp) << cause.name;
        EXPECT_EQ(game->state().player.hp, php) << cause.name;
        cause.off();
        settle();
        frames(0.5);
        // Only a change is asked for and no direction, as the swing clock may have run out and
        // started over in that half second.
        EXPECT_NE(f.c_swing_t(), c_swing) << cause.name;
        tab->fight()->abort();
        tab->loot().leave();
        end_frame();
    }
}

TEST_F(HuntTabTest, ALongFrameIsSteppedInTenthsAndAStallIsNoFightTime) {
    open();
    wilds({beast("c901", "sandback", 2)});
    tab->list().engage("c901");
    end_frame();
    const Combat& f = *tab->fight();
    // A passive creature waits over two seconds before its first swing.
    const double before = f.c_swing_t();
    // More than a second must be left, or the frame of 0.35 s could run into the swing, which
    // restarts the clock and spoils the subtraction.
    ASSERT_GT(before, 1.0);
    // Stepped in tenths this is 0.1 + 0.1 + 0.1 + 0.05, and the steps together must take the full
    // 0.35 s off the clock.
    screen->frame(0.35);
    EXPECT_NEAR(f.c_swing_t(), before - 0.35, 1e-9);
    // Half a minute frozen (a stall, a debugger) is not half a minute of blows.
    const int attacks = f.c_attacks();
    const double mid = f.c_swing_t();
    screen->frame(30.0);
    // Of the 30 s no more than MAX_STEP counts, which leaves room for one blow at the most.
    EXPECT_LE(f.c_attacks(), attacks + 1);
    // The clock may have dropped by MAX_STEP and no further. If a blow fell meanwhile the clock
    // was set up again, and the bound is meant to hold for that as well; the tiny term is for
    // rounding.
    EXPECT_GE(f.c_swing_t(), mid - HuntFightPage::MAX_STEP - 1e-9);
}

TEST_F(HuntTabTest, TheBackActionDuringAFightOnlyToasts) {
    open();
    wilds({beast("c901", "dune_skitter", 1)});
    tab->list().engage("c901");
    end_frame();
    // The back action leaves the corpse in the loot view, but in a fight it must change neither
    // the tab, the mode nor the fight.
    screen->step_back(false);
    end_frame();
    EXPECT_EQ(screen->current, "hunt");
    EXPECT_EQ(tab->mode(), HuntTab::Mode::fight);
    EXPECT_TRUE(tab->fight()->on());
    EXPECT_TRUE(toasted(QStringLiteral("Use Flee to escape the fight.")));
}

TEST_F(HuntTabTest, AMoveAwayAbortsARunningFight) {
    open();
    wilds({beast("c901", "dune_skitter", 1)});
    tab->list().engage("c901");
    end_frame();
    // Shows that there is a fight to abort, so its absence at the end is the work of the move.
    ASSERT_TRUE(game->hunting.in_combat());
    // A walk on the survey map while the fight stands paused behind another tab.
    screen->show_tab("survey");
    game->world.walk_to({game->world.pos().x + 30, game->world.pos().y});
    end_frame();
    EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
    EXPECT_EQ(tab->fight(), nullptr);
    EXPECT_FALSE(game->hunting.in_combat());
    // An aborted fight is no kill: the creature is still in the list and can be engaged again.
    EXPECT_NE(game->hunting.find_creature("c901"), nullptr);
}

TEST_F(HuntTabTest, ALossToastsTheMedevacAfterAPauseAndListsTheTown) {
    open();
    wilds({beast("c901", "scorch_jackal", 12)});
    tab->list().engage("c901");
    end_frame();
    // With 5 Health against a level 12 creature the fight is soon lost, well inside the limit of
    // fight_out().
    st().player.hp = 5;
    fight_out();
    // The tab still holds the finished fight during the pause, which is what lets its state be
    // read here.
    ASSERT_EQ(tab->fight()->state(), CombatState::lost);
    save_shot(screen.get(), QStringLiteral("hunt_fight_lost_720x1280"));
    // The medevac has moved the player already, but the fight was over: the view stays.
    EXPECT_EQ(tab->mode(), HuntTab::Mode::fight);
    // The message belongs to the end of the pause, together with the change to the list. It is
    // asked for twice before that, once right after the fight and once after settle().
    EXPECT_FALSE(toasted(QStringLiteral("medevac")));
    settle();
    EXPECT_FALSE(toasted(QStringLiteral("medevac"))) << "not at the next frame";
    EXPECT_TRUE(wait_until([&] { return toasted(QStringLiteral("medevac")); }));
    EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
    EXPECT_NE(game->world.settlement_here(), nullptr);
    EXPECT_NE(find(QStringLiteral("town_card")), nullptr);
}

TEST_F(HuntTabTest, ALostFightShowsTheLossUntilTheListShowsTheMedevacsHealth) {
    open();
    wilds({beast("c901", "scorch_jackal", 12)});
    tab->list().engage("c901");
    end_frame();
    st().player.hp = 5;
    fight_out();
    ASSERT_EQ(tab->fight()->state(), CombatState::lost);
    end_frame();
    // Cut to a whole number, the way the label writes it, so the texts below can be compared
    // exactly.
    const int max_hp = static_cast<int>(game->gear.max_hp());
    // By now the state holds the Health given by the medevac, while the fight page must still show
    // 0. The value is kept to compare with the list later.
    const double medevac = game->state().player.hp;
    ASSERT_GT(medevac, 0.0) << "the medevac has given the player Health already";
    // The fight page and the list both write Health this way, so the same search serves for both.
    // Call it again after the view changes, as the label it found belongs to the old view.
    auto health = [&]() -> Label* {
        for (Label* l : tab->findChildren<Label*>())
            if (l->isVisible() && l->text().startsWith(QStringLiteral("Health "))) return l;
        return nullptr;
    };
    // The 1.1 s before the list: the fight's bar shows the loss.
    Label* text = health();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().toStdString(), "Health 0 / " + std::to_string(max_hp));
    // The bar is looked for beside the label, under the same parent, which keeps the creature's
    // bar out of it.
    auto* bar = text->parentWidget()->findChild<StatBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 0.0);
    ASSERT_TRUE(wait_until([&] { return tab->mode() == HuntTab::Mode::list; }));
    text = health();
    ASSERT_NE(text, nullptr);
    // The same number as the one read during the pause, so the list shows what the medevac gave
    // and no 0 is left over from the fight.
    EXPECT_EQ(text->text().toStdString(), "Health " + std::to_string(static_cast<int>(medevac)) +
                                              " / " + std::to_string(max_hp));
}

TEST_F(HuntTabTest, AFightFrozenBehindOtherWindowsSaysPausedOverItsScene) {
    for (const QSize size :
         {QSize(540, 960), QSize(720, 1280), QSize(1080, 1920), QSize(1280, 800)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        open(size);
        wilds({beast("c901", "sandback", 2)});
        tab->list().engage("c901");
        end_frame();
        ASSERT_TRUE(tab->fight());
        // Fetched anew at each use, because a change of size makes the page again and the sign
        // with it.
        auto sign = [&] { return tab->fight_page().paused_sign(); };
        ASSERT_NE(sign(), nullptr);
        EXPECT_FALSE(sign()->isVisible()) << "a running fight is not paused";
        screen->app_state_changed(Qt::ApplicationInactive);
        end_frame();
        // Made again at another size while frozen, it still says so.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_NE(sign(), nullptr);
            EXPECT_TRUE(sign()->isVisible());
            // Being visible is not enough: the word has to be there in full and, as checked next,
            // lie wholly inside the arena.
            EXPECT_FALSE(sign()->elided());
            Arena* arena = tab->fight_page().arena();
            EXPECT_TRUE(
                arena->rect().contains(QRect(sign()->mapTo(arena, QPoint(0, 0)), sign()->size())));
            save_shot(screen.get(), QStringLiteral("hunt_fight_paused_%1x%2")
                                        .arg(screen->width())
                                        .arg(screen->height()));
            // Upright windows grow 60 wider and the wide one gets 60 lower: 540 x 960 becomes 600
            // x 960, and 1280 x 800 becomes 1280 x 740. The first pass checks the sign as made,
            // the second after this change.
            screen->resize(size.height() > size.width() ? size + QSize(60, 0)
                                                        : size - QSize(0, 60));
            end_frame();
        }
        screen->app_state_changed(Qt::ApplicationActive);
        end_frame();
        EXPECT_FALSE(sign()->isVisible());
        // A fight that has ended is not paused, whatever the window does.
        tab->fight()->abort();
        screen->app_state_changed(Qt::ApplicationInactive);
        end_frame();
        // After the abort there may be no sign left at all, which is as good as a hidden one, so
        // null is allowed here.
        EXPECT_FALSE(sign() && sign()->isVisible());
        screen->app_state_changed(Qt::ApplicationActive);
        tab->loot().leave();
        end_frame();
    }
}

TEST_F(HuntTabTest, TheLootViewOffersWhatTheSpeciesDropsAndKeepsARefusedCorpse) {
    make_game();
    // Set before the fight starts, so that it ends in a win quickly and the test can go on to the
    // loot.
    game->dev_set(DevKey::one_hit, true);
    open();
    wilds({beast("c901", "glasswing", 3)});
    tab->list().engage("c901");
    end_frame();
    fight_out();
    ASSERT_EQ(tab->fight()->state(), CombatState::won);
    EXPECT_TRUE(tab->fight_page().arena()->dead());
    after_end();
    ASSERT_EQ(tab->mode(), HuntTab::Mode::loot);
    EXPECT_NE(find(QStringLiteral("harvest_meat")), nullptr);
    // The buttons follow the drops of the species: this one gives meat and bone but no hide, so
    // that button is missing altogether and not merely disabled.
    EXPECT_EQ(find(QStringLiteral("harvest_hide")), nullptr);
    EXPECT_NE(find(QStringLiteral("harvest_bone")), nullptr);
    auto* art = find<CreatureArt>(QStringLiteral("loot_art"));
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->dead());

    // Off every planet that holds avian meat (a state the tables cannot make on their own, so it
    // is set by hand) there is nothing to take the harvest into: it is refused.
    const std::string home = st().planet;
    // The screen is not told of the change. The harvest looks the planet up when it is pressed,
    // and finds no spawn there to take the meat into.
    st().planet = "nowhere";
    click(find(QStringLiteral("harvest_meat")));
    EXPECT_TRUE(toasted(QStringLiteral("can be harvested on this planet")));
    EXPECT_EQ(tab->mode(), HuntTab::Mode::loot);
    ASSERT_TRUE(tab->loot().corpse());
    // A refusal must not use the corpse up: it stays unharvested, which is why the bone can be
    // taken once the planet is put back.
    EXPECT_FALSE(tab->loot().corpse()->harvested);

    st().planet = home;
    click(find(QStringLiteral("harvest_bone")));
    // One harvest finishes the corpse, so the tab goes back to the list and the meat is no longer
    // on offer.
    EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
    EXPECT_TRUE(toasted(QStringLiteral("Harvested")));
}

TEST_F(HuntTabTest, ASubduedCreatureStaysUprightAndOnlyAKillIsDrawnDead) {
    make_game();
    game->dev_set(DevKey::one_hit, true);
    Item baton;
    baton.name = "Shock Baton";
    baton.kind = ItemKind::weapon;
    baton.wmin = 20;
    baton.wmax = 30;
    baton.speed = 1.5;
    // The damage type is what makes this fight end with the creature subdued; the other values
    // only make the baton a usable weapon.
    baton.dtype = Damage::stun;
    // add_item() hands back the stored item, whose uid is what equip() wants. The local baton is
    // only the pattern for it.
    game->gear.equip(game->items.add_item(baton).uid);
    open();
    wilds({beast("c901", "dune_skitter", 1)});
    tab->list().engage("c901");
    end_frame();
    EXPECT_NE(find(QStringLiteral("stun_bar")), nullptr);
    fight_out();
    ASSERT_EQ(tab->fight()->state(), CombatState::won);
    // A subdued creature counts as a win just like a kill, so the state alone cannot tell them
    // apart; subdued() does, and the drawing follows it.
    ASSERT_TRUE(tab->fight()->subdued());
    EXPECT_FALSE(tab->fight_page().arena()->dead());
    after_end();
    ASSERT_EQ(tab->mode(), HuntTab::Mode::loot);
    EXPECT_FALSE(find<CreatureArt>(QStringLiteral("loot_art"))->dead());
    EXPECT_EQ(find<Button>(QStringLiteral("leave_corpse"))->text(), QStringLiteral("Let it go"));
    // The back action leaves the corpse.
    screen->step_back(false);
    end_frame();
    EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
}

TEST_F(HuntTabTest, TheWeaponPickerNeverUnequipsAndTheVehiclePickerDoes) {
    make_game();
    Item rover;
    rover.name = "Dune Runner";
    rover.kind = ItemKind::vehicle;
    rover.speed_mult = 1.4;
    // The uid is kept to recognise the vehicle once it is equipped, without relying on its name.
    const std::string uid = game->items.add_item(rover).uid;
    open();
    tab->list().open_gear_picker("weapon");
    end_frame();
    EXPECT_EQ(modal_title(), QStringLiteral("Equip weapon"));
    auto titles = pick_titles();
    EXPECT_FALSE(titles.empty());
    // Weapons can only be swapped for one another, so the row that takes the item off must be
    // missing here.
    for (const QString& t : titles) EXPECT_FALSE(t.startsWith(QStringLiteral("Unequip")));
    screen->close_modal();

    tab->list().open_gear_picker("vehicle");
    end_frame();
    titles = pick_titles();
    // No vehicle is equipped yet, so there is nothing to take off. After the press below the same
    // picker has exactly one such row.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), QStringLiteral("Unequip vehicle")), 0);
    ASSERT_FALSE(titles.empty());
    for (RowButton* r : screen->modal()->findChildren<RowButton*>())
        if (r->title().startsWith(QStringLiteral("Dune Runner"))) click(r);
    EXPECT_EQ(game->gear.vehicle().uid, uid);

    tab->list().open_gear_picker("vehicle");
    end_frame();
    titles = pick_titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), QStringLiteral("Unequip vehicle")), 1);
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](const QString& t) {
        // The equipped vehicle stays in the list and is marked there, so the title has to match
        // from end to end.
        return t == QStringLiteral("Dune Runner  (equipped)  Q30");
    }));
}

// ---------------------------------------------------------------- the fight scene

TEST(ArenaScene, NoticesFlashTheStruckSideAndLungeTheStriker) {
    // The side is the one the text appears over, that is the one struck; the expected lunge
    // belongs to the other.
    struct Case {
        Arena::Side side;
        const char* text;
        bool struck_flashes, other_lunges;
    };
    // Three groups of texts: a miss or a dodge moves the striker but hurts nobody, a gain with a
    // plus sign does neither, and a number or a lasting effect does both.
    const Case cases[] = {
        {Arena::creature, "miss", false, true},   {Arena::creature, "dodge", false, true},
        {Arena::player, "+110", false, false},    {Arena::creature, "bleed", true, true},
        {Arena::creature, "burn", true, true},    {Arena::creature, "chill", true, true},
        {Arena::creature, "stagger", true, true}, {Arena::player, "-14", true, true},
        {Arena::creature, "31!", true, true},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no flash or text of the case before is still fading.
        Arena a(ui_db());
        a.resize(700, 470);
        a.hit(c.side, QString::fromLatin1(c.text), UI::RED);
        const Arena::Side other = c.side == Arena::player ? Arena::creature : Arena::player;
        EXPECT_EQ(a.flash(c.side), c.struck_flashes ? 1.0 : 0.0) << c.text;
        EXPECT_EQ(a.flash(other), 0.0) << c.text;
        EXPECT_EQ(a.lunge(other), c.other_lunges ? 1.0 : 0.0) << c.text;
        EXPECT_EQ(a.lunge(c.side), 0.0) << c.text;
        ASSERT_EQ(a.floating().size(), 1u);
        // Texts are set off to the side by an amount the test does not know, so only its bound of
        // 30 is checked.
        EXPECT_LE(std::abs(a.floating()[0].offset), 30.0);
        // Flashes fade at 4 a second, lunges at 5, texts go after 1.1 s.
        a.advance(0.2);
        // The flash is at 1 - 4 x 0.2 = 0.2 and the lunge at 1 - 5 x 0.2 = 0, so one step tells
        // the two rates apart.
        EXPECT_NEAR(a.flash(c.side), c.struck_flashes ? 0.2 : 0.0, 1e-9);
        EXPECT_NEAR(a.lunge(other), 0.0, 1e-9);
        // The text is now 0.2 + 0.89 = 1.09 s old, just short of its 1.1 s. The next 0.02 s takes
        // it to 1.11 and it is gone.
        a.advance(0.89);
        EXPECT_EQ(a.floating().size(), 1u);
        a.advance(0.02);
        EXPECT_TRUE(a.floating().empty());
    }
}

// A blow, its critical number and the effect it left arrive in one step; drawn at one start they
// would sit on top of each other.
TEST(ArenaScene, TextsOverOneSideNeverOverlap) {
    Arena a(ui_db());
    a.resize(700, 470);
    const double line = a.text_line();
    // Compares each pair over the same side: their heights must differ by at least one line, in
    // whichever order they stand. Texts over different sides are far apart and may share a height.
    const auto clear_of_each_other = [&](const char* when) {
        const auto& t = a.floating();
        for (size_t i = 0; i < t.size(); ++i)
            for (size_t j = i + 1; j < t.size(); ++j)
                if (t[i].side == t[j].side) {
                    EXPECT_GE(std::abs(a.rise_of(t[i]) - a.rise_of(t[j])), line - 1e-9)
                        << when << ": texts " << i << " and " << j;
                }
    };
    a.hit(Arena::creature, QStringLiteral("27"), UI::RED);
    EXPECT_EQ(a.floating()[0].lift, 0.0);  // a lone text starts where it always did
    // The second text over the same side at the same moment is the one that has to be lifted. The
    // third, "bleed", must clear both of them.
    a.hit(Arena::creature, QStringLiteral("31!"), UI::RED);
    a.hit(Arena::player, QStringLiteral("-9"), UI::RED);
    EXPECT_EQ(a.floating()[2].lift, 0.0);  // the other side keeps its own heights
    a.hit(Arena::creature, QStringLiteral("bleed"), UI::RED);
    clear_of_each_other("one step");
    // A step later the first texts have risen part of a line: the next ones fit around them.
    a.advance(0.3);
    a.hit(Arena::creature, QStringLiteral("12"), UI::RED);
    a.hit(Arena::creature, QStringLiteral("burn"), UI::RED);
    clear_of_each_other("the next step");
    // Once every text has risen clear, a new one starts at the bottom again.
    a.advance(1.0);
    // "12" and "burn" are 1.0 s old here and so still on the scene. The new text starts at the
    // bottom because they have climbed out of its way, not because the scene is empty.
    a.hit(Arena::creature, QStringLiteral("8"), UI::RED);
    EXPECT_EQ(a.floating().back().lift, 0.0);
}

TEST(ArenaScene, TheFigureScaleFollowsTheHeightWithinItsBounds) {
    // A height of 470 is the scale of 1. In proportion 300 would give about 0.64 and 1000 about
    // 2.13, so these two show the bounds of 0.8 and 1.7 taking over. A height of 0, before any
    // layout, also gets the lower bound.
    EXPECT_DOUBLE_EQ(Arena::k_for(470), 1.0);
    EXPECT_DOUBLE_EQ(Arena::k_for(300), 0.8);
    EXPECT_DOUBLE_EQ(Arena::k_for(1000), 1.7);
    EXPECT_DOUBLE_EQ(Arena::k_for(0), 0.8);
}

TEST(ArenaScene, GroundStrokesWrapIntoTheSceneHoweverLongTheFightRuns) {
    for (double t : {0.0, 1.0, 17.3, 500.0, 12345.6})
        for (int i = 0; i < 9; ++i) {
            // A stroke wraps over the width plus 30 on each side, which is 760 for a scene 700
            // wide, so it slips in and out beyond the edges. For the first stroke at t = 1000,
            // 6000 mod 760 is 680, which puts it at 760 - 680 - 30 = 50.
            const double x = Arena::stroke_x(i, t, 700);
            EXPECT_GE(x, -30.0) << i << " at " << t;
            EXPECT_LT(x, 730.0) << i << " at " << t;
        }
    // At t = 1000 the first stroke has drifted 6000 px: 6000 mod 760 from the right, not past
    // the left edge.
    EXPECT_NEAR(Arena::stroke_x(0, 1000, 700), 760.0 - std::fmod(6000.0, 760.0) - 30.0, 1e-6);
}

// ---------------------------------------------------------------- creature drawing

// The centre of the drawn figure's coverage.
QPointF centroid(const QImage& img) {
    // Each pixel counts by its opacity, so a half covered edge pixel has half the weight. An empty
    // picture gives 0, 0 instead of a division by zero.
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (const double a = qAlpha(img.pixel(x, y)) / 255.0; a > 0) {
                sx += a * x;
                sy += a * y;
                n += a;
            }
    return n > 0 ? QPointF(sx / n, sy / n) : QPointF();
}

double brightness(const QImage& img) {
    // The mean of red, green and blue added up, so it runs from 0 to 765 and is only good for
    // comparing two pictures.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Thinly covered pixels are left out, so the soft outline does not sway the average of
            // the body.
            if (qAlpha(p) < 200) continue;
            sum += qRed(p) + qGreen(p) + qBlue(p);
            ++n;
        }
    return n ? sum / n : 0;
}

QImage figure(const std::string& species, bool dead, double t = 0.0) {
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Cleared to transparent, whatever has any opacity
    // afterwards belongs to the figure.
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Drawn at scale 1 round the middle of the picture, the same point the test below measures
    // from.
    CreatureArt::draw_creature(p, {200, 150}, 1.0, ui_db().SPECIES.at(species), t, 0.0, dead);
    return img;
}

TEST(CreatureDrawing, AKilledBeastLiesDarkAndUpsideDownButADeadSerpentLiesUnturned) {
    const QPointF m(200, 150);
    // Turned half round the centre, the figure's mass lands on the opposite side in both axes.
    for (const char* sp : {"sandback", "glasswing", "dune_skitter"}) {
        const QPointF alive = centroid(figure(sp, false)) - m,
                      dead = centroid(figure(sp, true)) - m;
        // A figure with its mass right on the centre would pass the mirror checks turned or not,
        // so it has to lie off centre first. With an offset of 5, -3 alive, the dead one is looked
        // for near -5, 3.
        EXPECT_GT(std::abs(alive.x()) + std::abs(alive.y()), 2.0) << sp;
        EXPECT_NEAR(dead.x(), -alive.x(), 2.0) << sp;
        EXPECT_NEAR(dead.y(), -alive.y(), 2.0) << sp;
        EXPECT_LT(brightness(figure(sp, true)), 0.6 * brightness(figure(sp, false))) << sp;
    }
    std::string serpent;
    // Found by its shape and not by name, so the test does not depend on which species are
    // serpents.
    for (const auto& [id, s] : ui_db().SPECIES)
        if (s.shape == "serpent") serpent = id;
    ASSERT_FALSE(serpent.empty());
    const QPointF alive = centroid(figure(serpent, false)) - m;
    const QPointF dead = centroid(figure(serpent, true)) - m;
    // Alive or dead the mass lies to the left of the centre. The half turn given to other species
    // would bring it over to the right.
    EXPECT_LT(alive.x(), -2.0);
    EXPECT_LT(dead.x(), -2.0) << "a serpent is not turned";
    EXPECT_NE(figure(serpent, true, 0.0), figure(serpent, true, 0.4)) << "still swaying";
}

TEST(CreatureDrawing, StillPicturesShareOneFigureScaleFromThreeQuartersUp) {
    for (auto [w, h] : {std::pair{220.0, 150.0}, {150.0, 104.0}, {600.0, 200.0}}) {
        // The tighter side decides: a picture of 600 x 200 allows 2.73 by width and 1.33 by
        // height, so 1.33 is taken.
        const double base = std::min(w / 220.0, h / 150.0);
        for (double size : {0.75, 1.0, 1.35})
            EXPECT_DOUBLE_EQ(CreatureArt::still_scale(w, h, size) * size, base) << size;
        // Below three quarters a species does look smaller: size 0.5 comes out at 0.5 / 0.75, or
        // two thirds, of the common figure. At 0.75 both rules give the same, so there is no jump
        // between them.
        EXPECT_DOUBLE_EQ(CreatureArt::still_scale(w, h, 0.5) * 0.5, base * 0.5 / 0.75);
    }
}

TEST(CreatureDrawing, EllipsesAreClosedRingsOfTwentyFourPoints) {
    const QPolygonF e = CreatureArt::ellipse({10, 20}, 5, 3, 0.5);
    // Twenty-four points and the first one again, which closes the ring.
    ASSERT_EQ(e.size(), 25);
    EXPECT_EQ(e.front(), e.back());
    for (const QPointF& p : e) {
        const double dx = p.x() - 10, dy = p.y() - 20;
        // The offset is turned back by the tilt of 0.5 so that u and v run along the axes of the
        // ellipse. There the points must satisfy u²/25 + v²/9 = 1, from the half axes 5 and 3.
        const double u = dx * std::cos(0.5) + dy * std::sin(0.5),
                     v = -dx * std::sin(0.5) + dy * std::cos(0.5);
        EXPECT_NEAR(u * u / 25 + v * v / 9, 1.0, 1e-9);
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- played through

TEST_F(HuntTabTest, AHuntPlayedThroughFromPortHalvekToTheStores) {
    open();
    ASSERT_NE(game->world.settlement_here(), nullptr);
    ASSERT_EQ(game->world.settlement_here()->name, "Port Halvek");
    click(find(QStringLiteral("head_out")));

    // The weakest creature around, as a new Hunter would pick it.
    const auto& here = game->hunting.creatures_here();
    ASSERT_FALSE(here.empty());
    // Copied out of the list, because its id and species are still needed after the fight, when
    // the list may have changed.
    const Creature prey =
        *std::min_element(here.begin(), here.end(), [](auto& a, auto& b) { return a.lvl < b.lvl; });
    click(find(QStringLiteral("engage_") + QString::fromStdString(prey.id)));
    ASSERT_EQ(tab->mode(), HuntTab::Mode::fight);

    bool struck = false, healed = false;
    for (double t = 0; t < 240 && tab->fight()->on(); t += 0.05) {
        screen->frame(0.05);
        // The buttons are looked at only after the frame is finished, so each sees its state as of
        // this step and is pressed while it is enabled.
        end_frame();
        if (!struck && tab->fight_page().power_button()->isEnabled()) {
            click(tab->fight_page().power_button());
            struck = true;
        }
        // Pressed once, at the first step that finds it enabled. The win expected below therefore
        // has to be reached with a single stimpack and a single power attack.
        if (!healed && tab->fight_page().stim_button()->isEnabled()) {
            click(tab->fight_page().stim_button());
            healed = true;
        }
    }
    EXPECT_TRUE(struck);
    EXPECT_TRUE(healed);
    ASSERT_EQ(tab->fight()->state(), CombatState::won);
    after_end();
    ASSERT_EQ(tab->mode(), HuntTab::Mode::loot);

    // The units are counted for the first drop of the species, while the button pressed is the one
    // for meat, so the prey's drop list has to begin with its meat.
    const std::string cls = game->db.SPECIES.at(prey.species).drops.front().cls;
    const ResourceSpawn* spawn = game->hunting.creature_spawn_for(cls);
    ASSERT_NE(spawn, nullptr);
    // The id is copied, so nothing after the harvest has to go through the spawn pointer.
    const std::string spawn_id = spawn->id;
    const int before = game->world.units_of(spawn_id);
    click(find(QStringLiteral("harvest_meat")));
    EXPECT_TRUE(toasted(QStringLiteral("Harvested")));
    EXPECT_EQ(tab->mode(), HuntTab::Mode::list);
    // Only a gain is asked for, as the yield of a harvest is not fixed here.
    EXPECT_GT(game->world.units_of(spawn_id), before);
    EXPECT_EQ(game->state().kills, 1);
    screen->show_tab("stores");
    end_frame();
    EXPECT_EQ(screen->current, "stores");
    // The stores are keyed by the id of the spawn, so this is the very resource that was harvested
    // and not just one of its class.
    EXPECT_TRUE(game->state().inventory.count(spawn_id));
}

// ---------------------------------------------------------------- window sizes and pictures

// Every Hunt view at the sizes the window takes, with the kit scaled as the window fits it:
// nothing spills out of the tab, and the pictures are saved when FERROVANE_SHOTS names a folder.
TEST_F(HuntTabTest, EveryViewFitsTheWindowAtEachSize) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{720, 1280}, Size{540, 960}, Size{1080, 1920}, Size{1280, 720}}) {
        // The tighter side sets the scale: 0.75 for 540 x 960, 1.5 for 1080 x 1920, and 0.5625 for
        // the wide window, where the height of 720 decides.
        const double scale = std::min(sz.w / 720.0, sz.h / 1280.0);
        // The scale is global to the kit, so it is set before any widget of this round is made and
        // put back to 1 after the loop for the tests that follow.
        UI::set_scale(scale);
        fresh_dir();
        make_game();
        open({sz.w, sz.h});
        const QString tag = QStringLiteral("_%1x%2").arg(sz.w).arg(sz.h);
        // The rectangle is moved into the tab's coordinates first, since a widget's own geometry
        // is relative to its parent. A null widget ends only this lambda, and the test goes on.
        auto inside = [&](QWidget* w, const char* what) {
            ASSERT_NE(w, nullptr) << what;
            const QRect r(w->mapTo(tab, QPoint(0, 0)), w->size());
            EXPECT_TRUE(tab->rect().contains(r)) << what << " at " << sz.w << "x" << sz.h;
        };
        save_shot(screen.get(), QStringLiteral("hunt_list_town") + tag);

        click(find(QStringLiteral("head_out")));
        settle();
        save_shot(screen.get(), QStringLiteral("hunt_list_wilds") + tag);

        // A copy and not a reference, so the list stands still while the weakest creature is
        // picked and engaged.
        const auto here = game->hunting.creatures_here();
        ASSERT_FALSE(here.empty());
        tab->list().engage(std::min_element(here.begin(), here.end(), [](auto& a, auto& b) {
                               return a.lvl < b.lvl;
                           })->id);
        settle();
        ASSERT_EQ(tab->mode(), HuntTab::Mode::fight);
        frames(0.9);
        // Up to 40 more tenths, 4 s in all, for the first real text to appear; the loop stops as
        // soon as one is up.
        for (int i = 0; i < 40 && tab->fight_page().arena()->floating().empty(); ++i) frames(0.1);
        // A hit of each kind in the air at once, to see them all.
        if (tab->fight()->on()) {
            tab->fight_page().arena()->hit(Arena::creature, QStringLiteral("24!"), UI::ACCENT);
            tab->fight_page().arena()->hit(Arena::player, QStringLiteral("-9"), UI::RED);
            tab->fight_page().arena()->hit(Arena::creature, QStringLiteral("bleed"), UI::RED);
        }
        // Short of the 1.1 s a text lives, so the texts just added are in the picture, already
        // risen a little.
        frames(0.15);
        // The least heights of the arena and the log, at the current scale; the one pixel allows
        // for rounding in the layout.
        EXPECT_GE(tab->fight_page().arena()->height(), UI::px(420) - 1);
        EXPECT_GE(tab->fight_page().log_box()->parentWidget()->height(), UI::px(150) - 1);
        inside(tab->fight_page().arena(), "arena");
        inside(tab->fight_page().flee_button(), "flee button");
        inside(tab->fight_page().power_button(), "power button");
        save_shot(screen.get(), QStringLiteral("hunt_fight") + tag);

        fight_out();
        frames(0.3);
        save_shot(screen.get(), QStringLiteral("hunt_fight_won") + tag);
        after_end();
        ASSERT_EQ(tab->mode(), HuntTab::Mode::loot);
        inside(find(QStringLiteral("leave_corpse")), "leave button");
        save_shot(screen.get(), QStringLiteral("hunt_loot") + tag);
        tab->loot().leave();
        end_frame();
        // The screen owns the tab, so from here the tab pointer is stale until open() sets it
        // again on the next round.
        screen.reset();
        end_frame();
    }
    UI::set_scale(1.0);
}

// Every species' card picture on one sheet, alive and (for a kill) dead.
TEST_F(HuntTabTest, EverySpeciesHasACardPicture) {
    for (const double scale : {1.0, 0.75}) {
        UI::set_scale(scale);
        QWidget sheet;
        sheet.resize(UI::px(720), UI::px(1280));
        QPalette pal;
        pal.setColor(QPalette::Window, UI::BG);
        sheet.setPalette(pal);
        sheet.setAutoFillBackground(true);
        const int cols = 4, w = UI::px(170), h = UI::px(118);
        int i = 0;
        for (const auto& [id, sp] : ui_db().SPECIES) {
            for (bool dead : {false, true}) {
                // The sheet is the parent and deletes the picture, so nothing has to be freed
                // here.
                auto* art = new CreatureArt(ui_db(), &sheet);
                art->setFixedSize(w, h);
                // Four to a row, filled from the left: at scale 1 picture 5 is in column 1 of row
                // 1, at x = 8 + 176 = 184 and y = 8 + 124 = 132.
                art->move(UI::px(8) + (i % cols) * (w + UI::px(6)),
                          UI::px(8) + (i / cols) * (h + UI::px(6)));
                art->set_species(id);
                art->set_dead(dead);
                ++i;
            }
            // Nothing of the figure lies outside the card (the background fills it whole).
            QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            const double S = CreatureArt::still_scale(w, h, sp.size);
            // The figure is drawn apart from the card, at the scale for still pictures and 8 units
            // below the middle, because the card's own background would cover its edge and hide an
            // overflow.
            CreatureArt::draw_creature(p, {w / 2.0, h / 2.0 + 8 * S}, S, sp, 0, 0, false, 0.0);
            // Painting has to be finished before the pixels are read.
            p.end();
            // A faint antialiased fringe does not count as drawn.
            auto drawn = [&](int x, int y) { return qAlpha(img.pixel(x, y)) > 64 ? 1 : 0; };
            int edge = 0;
            // Walks the outermost ring of pixels. A figure too large for the card is clipped by
            // the picture and so must touch this ring. Corners are counted twice, which does not
            // matter as only zero passes.
            for (int x = 0; x < w; ++x) edge += drawn(x, 0) + drawn(x, h - 1);
            for (int y = 0; y < h; ++y) edge += drawn(0, y) + drawn(w - 1, y);
            EXPECT_EQ(edge, 0) << id << " overflows its card";
        }
        sheet.show();
        end_frame();
        save_shot(&sheet, QStringLiteral("hunt_species_sheet_%1").arg(UI::px(720)));
    }
    UI::set_scale(1.0);
}

}  // namespace

// A frame repaints only what moves: the sky above the hills, the figures and the texts is left as
// the last frame drew it, and its still layers are drawn once for the whole fight. What the window
// holds after many such frames is what one whole paint of the scene draws.
TEST(ArenaScene, FramesRepaintWhatMovesAndLeaveTheSceneAsAWholePaintWould) {
    for (const char* species : {"behemoth", "glasswing", "glacier_wyrm"}) {
        ASSERT_TRUE(ui_db().SPECIES.count(species)) << species;
        Arena a(ui_db());
        a.resize(700, 470);
        a.set_species(species);
        a.show();
        // The first full paint needs an exposed window; the partial ones that follow build on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
        QCoreApplication::processEvents();
        // Something must lie above the moving part, or there would be no region left alone and the
        // comparison would prove little.
        EXPECT_GT(a.moving_top(), 0.0) << species;
        for (int i = 0; i < 90; ++i) {
            // Over 90 frames, 1.5 s, texts start on the creature at frames 0, 20, 40, 60 and 80,
            // and on the player at 0, 35 and 70. The first ones reach their 1.1 s before the end,
            // so the ground they leave behind has to be repainted as well.
            if (i % 20 == 0) a.hit(Arena::creature, QStringLiteral("23!"), UI::RED);
            if (i % 35 == 0) a.hit(Arena::player, QStringLiteral("-4"), UI::TEXT);
            a.advance(1.0 / 60.0);
            // Delivers the pending repaint at once, so each step is painted by itself. Left in the
            // queue, the requests would merge into fewer, larger paints.
            QCoreApplication::sendPostedEvents(&a, QEvent::UpdateRequest);
        }
        EXPECT_EQ(a.stills_made(), 1) << species;
        // Read back from the window, so it holds what the 90 partial paints have left there.
        // grab() next has the widget draw itself whole into a new picture.
        const QImage shown =
            a.screen()->grabWindow(a.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = a.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The loop reads both pictures at the same coordinates, so the sizes must agree first.
        ASSERT_EQ(shown.size(), whole.size());
        int differ = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y)) ++differ;
        // Not one pixel may differ: a trail left by a figure or a text, or a piece of ground
        // missed by a partial paint, would show up in this count.
        EXPECT_EQ(differ, 0) << species;
    }
}

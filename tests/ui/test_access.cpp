// What a screen reader and a keyboard find in the window: every control of every screen named and
// given a role, cards that read what they show, notices announced as they appear, Tab walking the
// controls in the order of the screen and staying inside an open modal; and the view settings
// (text size, reduced motion, the colour-blind palette) taking hold at once from the menu.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>
#include <functional>
#include <vector>

#include "app/menu.h"
#include "kit/access.h"
#include "kit/backdrop.h"
#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/motion.h"
#include "kit/nav_button.h"
#include "kit/ui.h"
#include "screens/ops_tab.h"
#include "screens/survey_map.h"
#include "screens/survey_tab.h"
#include "ui_fixture.h"

namespace {

// Walks the accessibility tree from the window down, as a screen reader does, and lists every
// visible control that would be read without a name or a role: kit widgets and the screens' own
// widgets (Qt's scrolling machinery and plain layout boxes are not controls).
QStringList nameless(QWidget* root) {
    QStringList out;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        if (!iface || iface->state().invisible) return;
        auto* w = qobject_cast<QWidget*>(iface->object());
        if (w && !w->isVisible()) return;
        const int n = iface->childCount();
        const QString cls = w ? QString::fromLatin1(w->metaObject()->className()) : QString();
        const bool qt_own = cls.startsWith(u'Q') && !qobject_cast<QAbstractButton*>(w);
        const bool control = iface->role() == QAccessible::Button ||
                             (w && !qt_own && cls != QStringLiteral("QWidget") && n == 0);
        if (control) {
            const QString name = iface->text(QAccessible::Name).trimmed();
            const QAccessible::Role role = iface->role();
            if (name.isEmpty() || role == QAccessible::NoRole || role == QAccessible::Client)
                out << QStringLiteral("%1 '%2' role %3")
                           .arg(cls, w ? w->objectName() : QString())
                           .arg(int(role));
        }
        for (int i = 0; i < n; ++i) walk(iface->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(root));
    return out;
}

class AccessTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // What a screen reader would hear announced.
        Access::listen([this](QWidget* w, const QString& text) { heard.push_back({w, text}); });
    }
    void TearDown() override {
        Access::listen({});
        UiFixture::TearDown();
    }

    // A game with harvesters of several kinds, standing in the wilds among creatures.
    void furnish() {
        make_game();
        for (const char* t : {"mineral", "chemical", "flora"}) place(t);
        ASSERT_FALSE(state_of(*game).harvesters.empty());
        game->hunting.head_out();
        game->hunting.creatures_here();
    }
    bool place(const std::string& tool) {
        for (const ResourceSpawn& sp : game->world.active_spawns(game->world.planet(), tool))
            for (const auto& b : sp.blobs) {
                if (game->world.civ_factor(sp.planet, b[0], b[1]) < 1.0) continue;
                game->world.set_pos({b[0], b[1]});
                if (game->world.concentration(sp, b[0], b[1]) < 10) continue;
                const Item it = game->items.add_item(game->harvesting.make_basic_harvester(tool));
                const std::size_t before = state_of(*game).harvesters.size();
                game->harvesting.deploy_harvester(it.uid, sp.id);
                if (state_of(*game).harvesters.size() > before) return true;
            }
        return false;
    }
    void show(const char* id) {
        screen->show_tab(id);
        end_frame();
        settle();
    }
    void set_view(const std::function<void(ViewSettings&)>& change) {
        ViewSettings v = game->view_settings();
        change(v);
        game->set_view_settings(v);
        end_frame();
        settle();
    }
    Button* find_button(const QString& name) {
        QWidget* in = screen->modal() ? screen->modal() : screen.get();
        return in->findChild<Button*>(name);
    }

    std::vector<std::pair<QWidget*, QString>> heard;
};

}  // namespace

TEST_F(AccessTest, EveryScreenNamesEveryControlAtTwoSizes) {
    furnish();
    for (const QSize size : {QSize(540, 960), QSize(1280, 800)}) {
        make_screen(size, false);
        settle();
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        for (const auto& def : MainScreen::TABS) {
            show(def.id);
            EXPECT_EQ(nameless(screen.get()).join(QStringLiteral("; ")).toStdString(), "")
                << def.id;
        }
        // The modals: the menu, a picker, a dialog and the map.
        screen->menu_button()->click();
        settle();
        EXPECT_EQ(nameless(screen.get()).join(QStringLiteral("; ")).toStdString(), "") << "menu";
        screen->pick_planet();
        settle();
        EXPECT_EQ(nameless(screen.get()).join(QStringLiteral("; ")).toStdString(), "") << "picker";
        screen->open_map();
        settle();
        EXPECT_EQ(nameless(screen.get()).join(QStringLiteral("; ")).toStdString(), "") << "map";
        screen->open_statistics();
        settle();
        EXPECT_EQ(nameless(screen.get()).join(QStringLiteral("; ")).toStdString(), "")
            << "statistics";
        screen->close_modal();
        screen.reset();
        end_frame();
    }
}

TEST_F(AccessTest, CardsAndGaugesReadWhatTheyShow) {
    furnish();
    make_screen({720, 1280}, false);
    show("ops");
    const Harvester& h = state_of(*game).harvesters.front();
    auto* card = screen->findChild<Panel*>(QStringLiteral("card_") + QString::fromStdString(h.uid));
    ASSERT_NE(card, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromStdString(h.name));
    // Its status and its hopper gauge, as the card shows them.
    auto* status =
        card->findChild<Label*>(QStringLiteral("status_") + QString::fromStdString(h.uid));
    ASSERT_NE(status, nullptr);
    const QString about = iface->text(QAccessible::Description);
    EXPECT_TRUE(about.contains(status->text())) << about.toStdString();
    StatBar* bar = card->findChild<StatBar*>();
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
    auto* hopper =
        card->findChild<Label*>(QStringLiteral("hopper_") + QString::fromStdString(h.uid));
    ASSERT_NE(hopper, nullptr);
    EXPECT_EQ(gauge->text(QAccessible::Name), hopper->text());
    ASSERT_NE(gauge->valueInterface(), nullptr);
    EXPECT_EQ(gauge->valueInterface()->currentValue().toInt(),
              int(std::lround(std::clamp(bar->value(), 0.0, 1.0) * 100)));
    EXPECT_TRUE(about.contains(gauge->text(QAccessible::Name))) << about.toStdString();

    // A creature card reads the creature's name and level, and its danger in words.
    show("hunt");
    const auto& here = game->hunting.creatures_here();
    ASSERT_FALSE(here.empty());
    const Creature& c = here.front();
    auto* ccard =
        screen->findChild<Panel*>(QStringLiteral("creature_") + QString::fromStdString(c.id));
    ASSERT_NE(ccard, nullptr);
    QAccessibleInterface* ci = QAccessible::queryAccessibleInterface(ccard);
    const CreatureStats cs = game->hunting.creature_stats(c);
    EXPECT_TRUE(ci->text(QAccessible::Name).contains(QString::fromStdString(cs.name)));
    EXPECT_TRUE(ci->text(QAccessible::Name).contains(QStringLiteral("L%1").arg(c.lvl)));
    const QString danger = GameLook::gap_word(c.lvl + (cs.elite ? 3 : 0) - game->hunt_level());
    EXPECT_TRUE(ci->text(QAccessible::Description).contains(danger))
        << ci->text(QAccessible::Description).toStdString();

    // An icon-only button says what it does; a chosen option reads as checked.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(screen->menu_button());
    EXPECT_EQ(menu->text(QAccessible::Name), QStringLiteral("Menu"));
    EXPECT_TRUE(
        menu->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    screen->menu_button()->click();
    settle();
    Button* standard = nullptr;
    for (Button* b : screen->modal()->findChildren<Button*>())
        if (b->text() == QStringLiteral("Standard 1x")) standard = b;
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(standard)->state().checked);
}

TEST_F(AccessTest, ANoticeIsAnnouncedWithAMarkOfItsKind) {
    make_screen({720, 1280}, false);
    struct Case {
        const char* text;
        const char* mark;
    };
    const Case cases[] = {{"Not enough credits.", "warn"},
                          {"Surveying level 2 reached!", "star"},
                          {"Harvester deployed.", "info"}};
    for (const Case& c : cases) {
        heard.clear();
        screen->toast(QString::fromUtf8(c.text));
        end_frame();
        Panel* n = screen->notices().back();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(n);
        EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.text));
        ASSERT_EQ(heard.size(), 1u) << c.text;
        EXPECT_EQ(heard[0].first, static_cast<QWidget*>(n));
        EXPECT_EQ(heard[0].second, QString::fromUtf8(c.text));
        // The column that holds the notices names the latest one, as a live region would.
        EXPECT_EQ(screen->notice_column()->accessibleName(), QString::fromUtf8(c.text));
        Icon* mark = n->findChild<Icon*>(QStringLiteral("notice_mark"));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->icon(), QString::fromLatin1(c.mark)) << c.text;
    }
}

TEST_F(AccessTest, TabWalksTheScreenInOrderAndAModalHoldsTheFocus) {
    make_screen({720, 1280}, false);
    show("survey");
    // The walk runs from the top bar down to the navigation bar.
    const std::vector<QWidget*> order = screen->focus_order();
    ASSERT_GT(order.size(), 8u);
    EXPECT_EQ(order.front(), static_cast<QWidget*>(screen->planet_button()));
    EXPECT_EQ(order.back(), static_cast<QWidget*>(screen->tab_buttons.at("market")));
    // The top bar, then the tab, then the navigation bar from left to right.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (order[i - 1]->parentWidget() == order[i]->parentWidget() &&
            order[i - 1]->y() == order[i]->y()) {
            EXPECT_LT(order[i - 1]->x(), order[i]->x());
        }
    }
    const auto nav = std::find(order.begin(), order.end(),
                               static_cast<QWidget*>(screen->tab_buttons.at("survey")));
    ASSERT_NE(nav, order.end());
    EXPECT_EQ(order.end() - nav, 6);
    EXPECT_EQ(order[1], static_cast<QWidget*>(screen->menu_button()));
    screen->activateWindow();
    screen->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(screen->planet_button()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), order[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(screen->planet_button()));

    // Opening the menu from the keyboard puts the focus on its first control, and Tab goes round
    // the menu's controls only.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* before = QApplication::focusWidget();
    screen->menu_button()->click();
    settle();
    QWidget* modal = screen->modal();
    ASSERT_NE(modal, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(modal->isAncestorOf(QApplication::focusWidget()));
    const std::size_t inside = screen->focus_order().size();
    for (std::size_t i = 0; i < inside + 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(modal->isAncestorOf(QApplication::focusWidget()));
    }
    // Closing gives the focus back to where it was.
    screen->close_modal();
    end_frame();
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(AccessTest, TheMenuSetsTextSizeMotionAndColoursAtOnceAndTheyAreKept) {
    make_screen({720, 1280}, false);
    show("survey");
    const int body = UI::px(UI::SMALL);
    screen->menu_button()->click();
    settle();
    Button* big = find_button(QStringLiteral("text_size_150"));
    ASSERT_NE(big, nullptr);
    big->click();
    end_frame();
    settle();
    EXPECT_DOUBLE_EQ(game->view_settings().text_size, 1.5);
    // The menu is made again at the new size and shows the choice; the tab follows.
    ASSERT_NE(screen->modal(), nullptr);
    Button* chosen = find_button(QStringLiteral("text_size_150"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->chosen(), std::optional<bool>(true));
    EXPECT_EQ(chosen->font().pixelSize(), int(std::lround(UI::SMALL * 1.5)));
    auto* survey = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    EXPECT_EQ(survey->position_line()->font().pixelSize(), int(std::lround(body * 1.5)));

    find_button(QStringLiteral("reduced_motion_toggle"))->click();
    end_frame();
    EXPECT_TRUE(game->view_settings().reduced_motion);
    EXPECT_TRUE(Motion::reduced());
    ASSERT_NE(find_button(QStringLiteral("reduced_motion_toggle")), nullptr);
    EXPECT_EQ(find_button(QStringLiteral("reduced_motion_toggle"))->text(), QStringLiteral("ON"));

    find_button(QStringLiteral("palette_toggle"))->click();
    end_frame();
    settle();
    EXPECT_EQ(game->view_settings().palette, "contrast");
    EXPECT_TRUE(Palette::contrast());
    EXPECT_NE(UI::ACCENT, QColor(0xf0, 0xa6, 0x3a));

    // Kept in the save and shown again by the next start; starting over keeps them too.
    screen->close_modal();
    screen.reset();
    end_frame();
    game->save_game();
    start_game();
    EXPECT_DOUBLE_EQ(game->view_settings().text_size, 1.5);
    EXPECT_TRUE(game->view_settings().reduced_motion);
    game->reset_game();
    EXPECT_EQ(game->view_settings().palette, "contrast");
    ViewSettings plain;
    game->set_view_settings(plain);
    make_screen({720, 1280}, false);
    EXPECT_FALSE(Palette::contrast());
    EXPECT_FALSE(Motion::reduced());
    EXPECT_DOUBLE_EQ(Metrics::text_scale(), 1.0);
}

TEST_F(AccessTest, ReducedMotionStillsTheSkyAndTheScopeAndTheGameStillPlays) {
    make_game();
    ViewSettings calm;
    calm.reduced_motion = true;
    game->set_view_settings(calm);
    make_screen({720, 1280}, false);
    show("survey");
    auto* survey = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
    const auto live = game->world.active_spawns(game->world.planet(), survey->tool());
    ASSERT_FALSE(live.empty());
    survey->select_spawn(live.front().id);
    end_frame();
    EXPECT_TRUE(survey->map()->has_survey());
    const int redraws = screen->backdrop()->redraws();
    const double clock = screen->backdrop()->clock();
    for (int i = 0; i < 60; ++i) screen->frame(1.0 / 30);
    settle();
    EXPECT_EQ(screen->backdrop()->redraws(), redraws);
    EXPECT_EQ(screen->backdrop()->clock(), clock);
    save_shot(screen.get(), QStringLiteral("reduced_motion_survey_720x1280"));
    // The tab switch fades in place: the new tab never stands below its place.
    screen->show_tab("ops");
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(20);
        EXPECT_EQ(screen->tab_nodes.at("ops")->pos().y(), 0);
    }
    settle();
    save_shot(screen.get(), QStringLiteral("reduced_motion_ops_720x1280"));
}

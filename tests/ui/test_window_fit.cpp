// The window at the sizes players meet: the scale that follows its width, the portrait column of
// a landscape window, tabs laid out again after a resize, long dialog texts read to their end and
// button captions that stay whole. With FERROVANE_SHOTS naming a folder, a picture of Survey, Ops
// and the help is saved at every size.

#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "app/menu.h"
#include "kit/nav_button.h"
#include "kit/ui.h"
#include "layout_checks.h"
#include "screens/ops_tab.h"
#include "screens/survey_map.h"
#include "screens/survey_tab.h"
#include "ui_fixture.h"

namespace {

QString size_tag(QSize s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The captions under root that are cut with an ellipsis.
std::string elided(QWidget* root) {
    QStringList out;
    for (Button* b : root->findChildren<Button*>())
        if (b->isVisible() && !qobject_cast<RowButton*>(b) && b->elided()) out << b->text();
    return out.join(QStringLiteral("; ")).toStdString();
}

class WindowFit : public UiFixture {
  protected:
    void open(QSize size) {
        make_screen(size, false);
        settle();
    }
    void resize_to(QSize size) {
        screen->resize(size);
        end_frame();
        settle();
    }
    template <class T>
    T* tab(const char* id) {
        return dynamic_cast<T*>(screen->tab_nodes.at(id));
    }
    void show(const char* id) {
        screen->show_tab(id);
        end_frame();
        settle();
    }

    // Places a basic harvester of the tool on rich wild ground; false when there is none.
    bool place(const std::string& tool) {
        for (const ResourceSpawn& sp : game->world.active_spawns(game->world.planet(), tool)) {
            for (const auto& b : sp.blobs) {
                if (game->world.civ_factor(sp.planet, b[0], b[1]) < 1.0) continue;
                game->world.set_pos({b[0], b[1]});
                if (game->world.concentration(sp, b[0], b[1]) < 10) continue;
                const Item it = game->items.add_item(game->harvesting.make_basic_harvester(tool));
                const std::size_t before = state_of(*game).harvesters.size();
                game->harvesting.deploy_harvester(it.uid, sp.id);
                if (state_of(*game).harvesters.size() > before) return true;
            }
        }
        return false;
    }

    // A game with harvesters of several kinds (so the Ops filters show) and a selected survey on
    // the Survey tab, standing in the wilds so the position line reads in full.
    void furnish() {
        make_game();
        // The first-hour guide's card takes a line of Survey's height; the sharing below is
        // that of a player who has put it away (test_newcomer.cpp looks at Survey with it).
        game->guide.set_hidden(true);
        int placed = 0;
        for (const char* t : {"mineral", "chemical", "flora", "gas", "mineral"})
            placed += place(t) ? 1 : 0;
        ASSERT_GE(placed, 3);
    }
    void select_first_spawn() {
        SurveyTab* s = tab<SurveyTab>("survey");
        const auto live = game->world.active_spawns(game->world.planet(), s->tool());
        ASSERT_FALSE(live.empty());
        s->select_spawn(live.front().id);
        end_frame();
    }
};

}  // namespace

TEST_F(WindowFit, TheScaleAndColumnFollowTheWindow) {
    struct Case {
        QSize window;
        double scale;
        QRect column;
    };
    const Case cases[] = {
        {{720, 1280}, 1.0, {0, 0, 720, 1280}},
        {{540, 960}, 0.75, {0, 0, 540, 960}},
        {{1080, 1920}, 1.5, {0, 0, 1080, 1920}},
        {{585, 1040}, 585.0 / 720, {0, 0, 585, 1040}},
        // Landscape but too narrow for the wide layouts: a column as wide as the height allows,
        // centred; the scale keeps to its floor.
        {{900, 800}, Metrics::MIN_SCALE, {225, 0, 450, 800}},
        // Wide: the whole window, at a scale from its height.
        {{1280, 800}, 800.0 / Metrics::WIDE_HEIGHT, {0, 0, 1280, 800}},
        {{1920, 1080}, 1080.0 / Metrics::WIDE_HEIGHT, {0, 0, 1920, 1080}},
        // A very large portrait window stops growing its text at the ceiling.
        {{2160, 3840}, Metrics::MAX_SCALE, {0, 0, 2160, 3840}},
    };
    open({720, 1280});
    for (const Case& c : cases) {
        resize_to(c.window);
        EXPECT_NEAR(UI::scale(), c.scale, 1e-9) << size_tag(c.window).toStdString();
        EXPECT_EQ(screen->column(), c.column) << size_tag(c.window).toStdString();
        // What the window holds follows: the bars are made again at the new scale, inside the
        // column, and text is set at the scaled size.
        EXPECT_EQ(screen->planet_button()->height(), UI::px(72));
        const QRect bar(screen->planet_button()->mapTo(screen.get(), QPoint(0, 0)),
                        screen->planet_button()->size());
        EXPECT_TRUE(c.column.contains(bar)) << size_tag(c.window).toStdString();
        EXPECT_EQ(tab<SurveyTab>("survey")->position_line()->font().pixelSize(), UI::px(UI::SMALL));
    }
}

TEST_F(WindowFit, TabsBuildAgainForANewSizeKeepingTheirPlace) {
    furnish();
    open({720, 1280});
    show("ops");
    OpsTab* ops = tab<OpsTab>("ops");
    const int built = ops->builds();
    QScrollBar* bar = ops->scroll_area()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    resize_to({540, 960});
    EXPECT_GT(ops->builds(), built);
    // The place is kept in design units: 200 pixels at scale 1 are 150 at 0.75.
    EXPECT_NEAR(ops->scroll_area()->verticalScrollBar()->value(), 150, 2);

    // A tab that is not on screen waits until it is shown, then builds once.
    SurveyTab* survey = tab<SurveyTab>("survey");
    const int survey_built = survey->builds();
    resize_to({720, 1280});
    EXPECT_EQ(survey->builds(), survey_built);
    show("survey");
    EXPECT_EQ(survey->builds(), survey_built + 1);
    EXPECT_EQ(survey->position_line()->font().pixelSize(), UI::px(UI::SMALL));
}

TEST_F(WindowFit, AResizedWindowOverlapsNothingAndCutsNoCaption) {
    furnish();
    open({720, 1280});
    select_first_spawn();
    for (const QSize size : {QSize(720, 1280), QSize(540, 960), QSize(1280, 800), QSize(1080, 1920),
                             QSize(585, 1040)}) {
        resize_to(size);
        for (const char* id : {"survey", "ops"}) {
            show(id);
            QWidget* t = screen->tab_nodes.at(id);
            EXPECT_EQ(overlaps(t), "") << id << " at " << size_tag(size).toStdString();
            EXPECT_EQ(elided(t), "") << id << " at " << size_tag(size).toStdString();
            // The bars and the tab area, in the column.
            EXPECT_EQ(overlaps(screen->tab_area()->parentWidget()), "")
                << size_tag(size).toStdString();
        }
        // The Ops cards keep room for the longer caption that emptying may take.
        for (Button* b : tab<OpsTab>("ops")->findChildren<Button*>()) {
            if (!b->objectName().startsWith(QStringLiteral("empty_"))) continue;
            EXPECT_LE(Fonts::text_width(b->font(), OpsTab::EMPTY_PICKUP), b->caption_room() + 1)
                << size_tag(size).toStdString();
        }
        // The navigation captions stay whole too.
        for (auto& [id, nav] : screen->tab_buttons)
            EXPECT_LE(nav->label_widget()->sizeHint().width(), nav->label_widget()->width() + 1);
    }
}

TEST_F(WindowFit, SurveySharesItsHeightBetweenTheListAndTheMap) {
    furnish();
    open({720, 1280});
    select_first_spawn();
    for (const QSize size : {QSize(720, 1280), QSize(540, 960), QSize(1080, 1920), QSize(1280, 800),
                             QSize(585, 1040)}) {
        resize_to(size);
        show("survey");
        SurveyTab* s = tab<SurveyTab>("survey");
        const QWidget* list = s->scroll_area();
        SCOPED_TRACE(size_tag(size).toStdString());
        // Three spawn rows show, and the map takes what is left: a square as large as that.
        EXPECT_GE(list->height(), s->list_rows_height(3));
        EXPECT_GE(s->map()->square().width(), UI::px(300));
        // Nothing is left over under the log (the map is as large as the rest allows, or as wide
        // as the tab).
        int bottom = 0;
        for (QWidget* w : s->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) bottom = std::max(bottom, w->geometry().bottom());
        if (s->map()->height() < s->width()) {
            EXPECT_GE(bottom, s->height() - 2);
        }
    }
}

TEST_F(WindowFit, TheHelpReadsToItsLastLineUnderTheRule) {
    open({720, 1280});
    for (const QSize size :
         {QSize(540, 960), QSize(720, 1280), QSize(1080, 1920), QSize(1280, 800)}) {
        resize_to(size);
        screen->dialog(QStringLiteral("How to play"), QString::fromUtf8(Menu::HELP_TEXT));
        settle();
        SCOPED_TRACE(size_tag(size).toStdString());
        QWidget* body = screen->modal()->findChild<QWidget*>(QStringLiteral("dialog_body"));
        ASSERT_NE(body, nullptr);
        RichText* text = body->findChild<RichText*>();
        ASSERT_NE(text, nullptr);
        QScrollArea* area = UI::scroll_area_of(body);
        ASSERT_NE(area, nullptr);
        // The whole text is laid out inside the label, from its top, with no blank band under it.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_LE(text->height(), text->heightForWidth(text->width()) + 2);
        EXPECT_EQ(text->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
        // The area starts right under the rule.
        Rule* rule = screen->modal()->findChild<Rule*>();
        ASSERT_NE(rule, nullptr);
        const int gap = area->mapTo(screen.get(), QPoint(0, 0)).y() -
                        (rule->mapTo(screen.get(), QPoint(0, 0)).y() + rule->height());
        EXPECT_LE(gap, UI::px(12) + 1);
        EXPECT_GE(gap, 0);
        // Scrolled to the end, the last line is inside the viewport.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        end_frame();
        const int text_bottom =
            text->mapTo(area->viewport(), QPoint(0, text->heightForWidth(text->width()))).y();
        EXPECT_LE(text_bottom, area->viewport()->height());
        EXPECT_GE(text_bottom, area->viewport()->height() - UI::px(30));
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the help is longer than a screen";
        EXPECT_TRUE(text->plain_text().endsWith(QStringLiteral("medal.")));
        screen->close_modal();
        end_frame();
    }
}

TEST_F(WindowFit, AnOpenDialogIsMadeAgainAtTheNewScale) {
    open({720, 1280});
    screen->dialog(QStringLiteral("How to play"), QString::fromUtf8(Menu::HELP_TEXT));
    settle();
    resize_to({1080, 1920});
    ASSERT_NE(screen->modal(), nullptr);
    Label* title = screen->modal()->findChild<Label*>(QStringLiteral("modal_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("How to play"));
    EXPECT_EQ(title->font().pixelSize(), UI::px(28));
    // The panel keeps to the column on a landscape window, the dimming covers it all.
    resize_to({1280, 800});
    ASSERT_NE(screen->modal(), nullptr);
    EXPECT_EQ(screen->modal()->geometry(), screen->rect());
    Panel* panel = screen->modal()->findChild<Panel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(screen->column().contains(
        panel->geometry().adjusted(panel->box().shadow_size, panel->box().shadow_size,
                                   -panel->box().shadow_size, -panel->box().shadow_size)));
}

// The pictures of one view at every size, laid side by side at one height so that they can be
// compared at a glance.
void save_side_by_side(const std::vector<QImage>& shots, const QString& name) {
    if (qgetenv("FERROVANE_SHOTS").isEmpty() || shots.empty()) return;
    const int h = 960;
    int w = 0;
    for (const QImage& i : shots) w += i.width() * h / std::max(1, i.height()) + 16;
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int x = 0;
    for (const QImage& i : shots) {
        const int iw = i.width() * h / std::max(1, i.height());
        p.drawImage(QRect(x, 0, iw, h), i);
        x += iw + 16;
    }
    p.end();
    const QString dir = QString::fromLocal8Bit(qgetenv("FERROVANE_SHOTS"));
    out.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

TEST_F(WindowFit, ShotsOfSurveyOpsAndTheHelpAtEverySize) {
    furnish();
    open({720, 1280});
    select_first_spawn();
    std::map<QString, std::vector<QImage>> sets;
    auto shot = [&](const QString& kind, QSize size) {
        save_shot(screen.get(), QStringLiteral("fit_%1_%2").arg(kind, size_tag(size)));
        sets[kind].push_back(screen->grab().toImage());
    };
    for (const QSize size :
         {QSize(540, 960), QSize(720, 1280), QSize(1080, 1920), QSize(1280, 800)}) {
        resize_to(size);
        show("survey");
        EXPECT_TRUE(tab<SurveyTab>("survey")->map()->has_survey());
        shot(QStringLiteral("survey"), size);
        show("ops");
        EXPECT_GT(tab<OpsTab>("ops")->cards(), 0);
        shot(QStringLiteral("ops"), size);
        screen->dialog(QStringLiteral("How to play"), QString::fromUtf8(Menu::HELP_TEXT));
        settle();
        shot(QStringLiteral("help"), size);
        if (QScrollArea* a = UI::scroll_area_of(
                screen->modal()->findChild<QWidget*>(QStringLiteral("dialog_body")))) {
            a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
            end_frame();
        }
        shot(QStringLiteral("help_end"), size);
        screen->close_modal();
        show("survey");
    }
    for (const auto& [kind, shots] : sets)
        save_side_by_side(shots, QStringLiteral("fit_%1_sizes").arg(kind));
}

TEST_F(WindowFit, EveryTabFitsAtTheLargestTextSize) {
    furnish();
    ViewSettings big;
    big.text_size = ViewSettings::MAX_TEXT;
    game->set_view_settings(big);
    open({720, 1280});
    select_first_spawn();
    for (const QSize size : {QSize(540, 960), QSize(1280, 800)}) {
        resize_to(size);
        SCOPED_TRACE(size_tag(size).toStdString());
        for (const auto& def : MainScreen::TABS) {
            show(def.id);
            QWidget* t = screen->tab_nodes.at(def.id);
            EXPECT_EQ(overlaps(t), "") << def.id;
            EXPECT_EQ(elided(t), "") << def.id;
            EXPECT_EQ(overlaps(screen->tab_area()->parentWidget()), "") << def.id;
            for (Label* l : t->findChildren<Label*>()) {
                if (l->isVisible() && l->wrap()) {
                    EXPECT_GE(l->height(), l->heightForWidth(l->width()))
                        << def.id << ": " << l->text().toStdString();
                }
            }
            save_shot(
                screen.get(),
                QStringLiteral("text150_%1_%2").arg(QString::fromLatin1(def.id), size_tag(size)));
        }
        screen->menu_button()->click();
        settle();
        // The panel's shadow may reach past the window's edge; what it holds may not.
        EXPECT_EQ(overlaps(screen->modal()->findChild<Panel*>()), "") << "menu";
        EXPECT_EQ(elided(screen->modal()), "") << "menu";
        // Every explanation has the lines it needs.
        for (Label* l : screen->modal()->findChildren<Label*>()) {
            if (l->isVisible() && l->wrap()) {
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
            }
        }
        save_shot(screen.get(), QStringLiteral("text150_menu_%1").arg(size_tag(size)));
        screen->close_modal();
        end_frame();
    }
}
